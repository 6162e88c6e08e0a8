#pragma once
// Something a canvas draws: a Text or an Image. A graphic with raycastTarget catches pointers
// (taps, the pointer-over test) over its rectangle, whatever its colour or alpha.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/reflect/ClassInfoFwd.h"

namespace engine {

class Graphic : public Component {
public:
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycastTarget = true;

    /// Declares the fields every graphic shares; called from each graphic's describe().
    template <class T>
    static void describeGraphic(ClassInfo<T>& c) {
        c.field("color", &Graphic::color);
        c.field("raycastTarget", &Graphic::raycastTarget);
    }
};

}  // namespace engine
