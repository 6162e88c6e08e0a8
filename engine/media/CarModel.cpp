/*
 * Binds the car's proportions and its four materials to reflection under their own field names.
 * These strings are the keys by which data reaches the fields, so renaming one means changing the
 * data too; the materials are shared pointers, converted by the codec in Material.h.
 */
#include "engine/media/CarModel.h"

#include "engine/reflect/ClassRegistry.h"

namespace engine {

void CarModel::describe(ClassInfo<CarModel>& c) {
    c.field("length", &CarModel::length);
    c.field("width", &CarModel::width);
    c.field("bodyHeight", &CarModel::bodyHeight);
    c.field("bodyBottom", &CarModel::bodyBottom);
    c.field("noseDrop", &CarModel::noseDrop);
    c.field("tailDrop", &CarModel::tailDrop);
    c.field("cabinLength", &CarModel::cabinLength);
    c.field("cabinHeight", &CarModel::cabinHeight);
    c.field("cabinOffset", &CarModel::cabinOffset);
    c.field("roofLength", &CarModel::roofLength);
    c.field("spoiler", &CarModel::spoiler);
    c.field("bodyMaterial", &CarModel::bodyMaterial);
    c.field("wheelMaterial", &CarModel::wheelMaterial);
    c.field("smokeMaterial", &CarModel::smokeMaterial);
    c.field("tailLightMaterial", &CarModel::tailLightMaterial);
}

}  // namespace engine
