#pragma once
// Draws the widget trees of the world over the 3D view with Dear ImGui as the drawing back end
// (no ImGui windows: shapes and text straight into its draw lists). Every graphic taking part
// is drawn at its canvas rectangle scaled to the window, back to front as EventSystem orders
// them; controls get their look on top of their graphic: a toggle's check, a slider's track
// and knob, a dropdown's choice, a text field's text and caret, the steering wheel's spoke; a
// control that is not interactable is faded, a pressed one darker, the one under the mouse
// lighter. Text is DejaVu Sans (Bold), sized by the canvas scale. The "lock" sprite is drawn as
// a padlock, "arrow" as an arrow turned by the object's rotation; an image with a ScreenFade is left to the scene renderer, which fades it over the
// whole view.
//
// One frame: begin() opens the ImGui frame, drawWidgets() fills the background list, other
// layers (advertisement cards, service panels) may add to the foreground list, end() renders.
// Once a panel has been shown, a frame allocates nothing.
#include <string>

#include <glm/vec2.hpp>

struct ImFont;
struct ImDrawList;

namespace engine {

class Graphic;
struct UiRect;

class WidgetPainter {
public:
    /// Needs the window's GL context current. fontFile: a TrueType font; a missing one falls
    /// back to ImGui's own font with one log line.
    explicit WidgetPainter(const std::string& fontFile = defaultFontFile());
    ~WidgetPainter();
    WidgetPainter(const WidgetPainter&) = delete;
    WidgetPainter& operator=(const WidgetPainter&) = delete;

    static std::string defaultFontFile();

    /// Starts a frame for a drawable of size pixels; dt in real seconds.
    void begin(glm::vec2 size, float dt);
    /// Draws the widgets of the current world; pointer: the mouse in screen pixels (origin
    /// bottom-left), for the hover look.
    void drawWidgets(glm::vec2 pointer);
    /// A line of text over everything at the top-left corner (a replay's frame counter).
    void caption(const std::string& text);
    /// Renders what the frame holds.
    void end();

    ImFont* font() const { return font_; }
    /// Glyphs are rasterised at this size; other sizes scale it.
    static constexpr float atlasFontSize = 48.0f;
    /// Top-left-origin ImGui coordinates of a bottom-left-origin screen point.
    glm::vec2 toImGui(glm::vec2 screenPoint) const { return {screenPoint.x, size_.y - screenPoint.y}; }
    glm::vec2 size() const { return size_; }

private:
    void drawGraphic(Graphic& graphic, const UiRect& rect);

    ImFont* font_ = nullptr;
    glm::vec2 size_{0.0f};
    glm::vec2 pointer_{-1.0f};
};

}  // namespace engine
