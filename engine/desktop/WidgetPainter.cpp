/*
 * Paints the game's widgets as ImGui shapes and text, rendered through OpenGL. A frame runs begin,
 * then drawWidgets and caption, then end, which renders what was collected. EventSystem hands over
 * each graphic with its rectangle in pixels from the bottom left; drawGraphic converts it to
 * ImGui's top-left pixels and picks the shapes from the graphic's type, its sprite name and the
 * control on the same object. Widgets go to the background list and the caption to the foreground
 * list, so the caption lies on top.
 */
#include "engine/desktop/WidgetPainter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include "engine/carphysics/CarSteeringWheel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Log.h"
#include "engine/media/ScreenFade.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {
namespace {

// light scales the colour channels and alphaScale the opacity, each result held within 0 to 1: a
// red of 0.9 at light 1.15 would be 1.035 and becomes 1.
ImU32 colorOf(const Color& c, float alphaScale = 1.0f, float light = 1.0f) {
    auto channel = [light](float v) { return std::clamp(v * light, 0.0f, 1.0f); };
    return ImGui::GetColorU32(ImVec4(channel(c.r), channel(c.g), channel(c.b), std::clamp(c.a * alphaScale, 0.0f, 1.0f)));
}

/// The control on a graphic's object, if any.
Selectable* controlOn(const Graphic& g) { return g.gameObject().getComponent<Selectable>(); }

/// A padlock in the middle of the rectangle: a shackle over a body with a keyhole.
void drawLock(ImDrawList& list, ImVec2 a, ImVec2 b, ImU32 color) {
    // The keyhole below has a fixed opaque colour, so without this return a fully transparent lock
    // would still leave a dark dot.
    if ((color >> IM_COL32_A_SHIFT) == 0) return;
    const float size = std::min(b.x - a.x, b.y - a.y) * 0.7f;
    const ImVec2 c((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
    const float w = size * 0.7f, h = size * 0.5f, top = c.y - size * 0.05f;
    // The ring is centred on the body's upper edge and the body is painted after it, which hides
    // the lower half and leaves a shackle.
    list.AddCircle(ImVec2(c.x, top), w * 0.3f, color, 24, size * 0.1f);
    list.AddRectFilled(ImVec2(c.x - w * 0.5f, top), ImVec2(c.x + w * 0.5f, top + h), color, size * 0.08f);
    list.AddCircleFilled(ImVec2(c.x, top + h * 0.4f), size * 0.07f, IM_COL32(20, 24, 34, 255), 12);
}

/// An arrow in the rectangle, pointing up when degrees is 0 and turning anticlockwise with it.
void drawArrow(ImDrawList& list, ImVec2 a, ImVec2 b, float degrees, ImU32 color) {
    const float r = std::min(b.x - a.x, b.y - a.y) * 0.5f, angle = glm::radians(degrees);
    const ImVec2 c((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
    // At 0 degrees d is (0, -1), up on the screen; at 90 it is (-1, 0), left. side is
    // perpendicular to d.
    const ImVec2 d(-std::sin(angle), -std::cos(angle)), side(-d.y, d.x);  // ImGui's y points down
    const ImVec2 tip(c.x + d.x * r, c.y + d.y * r);
    // The base corners lie 0.6 r behind the centre and 0.8 r to each side, which is r away from
    // it, like the tip. The filled arrow therefore fits the rectangle's shorter side at any angle.
    const ImVec2 left(c.x - d.x * r * 0.6f + side.x * r * 0.8f, c.y - d.y * r * 0.6f + side.y * r * 0.8f);
    const ImVec2 right(c.x - d.x * r * 0.6f - side.x * r * 0.8f, c.y - d.y * r * 0.6f - side.y * r * 0.8f);
    list.AddTriangleFilled(tip, left, right, color);
    list.AddTriangle(tip, left, right, IM_COL32(0, 0, 0, 140), std::max(1.0f, r * 0.08f));
}

}  // namespace

std::string WidgetPainter::defaultFontFile() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"; }

// The OpenGL context must be current here, as the renderer backend is set up at the end.
WidgetPainter::WidgetPainter(const std::string& fontFile) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of ImGui's own is kept between runs
    io.LogFilename = nullptr;
    // ImGui raises an assertion for a font file it cannot open, so its existence is tested first.
    if (std::filesystem::exists(fontFile)) font_ = io.Fonts->AddFontFromFileTTF(fontFile.c_str(), atlasFontSize);
    if (!font_) {
        Log::warning("Widgets: no font at " + fontFile + " (install fonts-dejavu-core); ImGui's own font is used");
        ImFontConfig config;
        config.SizePixels = atlasFontSize;
        font_ = io.Fonts->AddFontDefault(&config);
    }
    ImGui_ImplOpenGL3_Init("#version 330 core");
}

// The backend keeps its data in the ImGui context, so it has to shut down before the context is
// destroyed.
WidgetPainter::~WidgetPainter() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext();
}

// Sets size and time by hand, before NewFrame reads them. ImGui needs a positive time step, so a
// dt of zero or less, as in a paused frame, becomes 1/60 second.
void WidgetPainter::begin(glm::vec2 size, float dt) {
    size_ = size;
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(size.x, size.y);
    io.DeltaTime = dt > 0.0f ? dt : 1.0f / 60.0f;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
}

void WidgetPainter::drawWidgets(glm::vec2 pointer) {
    // Kept for the hover highlight in drawGraphic; it must be in the same bottom-left pixels as
    // the rectangles.
    pointer_ = pointer;
    EventSystem::forEachGraphic(size_, [this](Graphic& g, const UiRect& rect) { drawGraphic(g, rect); });
}

void WidgetPainter::caption(const std::string& text) {
    // 3% of the height, but at least 18 pixels: 1080 gives 32.4, and below 600 the minimum holds.
    const float size = std::max(18.0f, size_.y * 0.03f);
    const ImVec2 extent = font_->CalcTextSizeA(size, 1e9f, 0.0f, text.c_str());
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    list.AddRectFilled(ImVec2(0, 0), ImVec2(extent.x + size, extent.y + size * 0.5f), IM_COL32(20, 24, 32, 200));
    list.AddText(font_, size, ImVec2(size * 0.5f, size * 0.25f), IM_COL32(255, 255, 255, 255), text.c_str());
}

void WidgetPainter::end() {
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void WidgetPainter::drawGraphic(Graphic& graphic, const UiRect& rect) {
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    // Turning y over swaps the corners: the rectangle's max.y becomes the top edge in ImGui.
    const glm::vec2 topLeft = toImGui({rect.min.x, rect.max.y});
    const glm::vec2 bottomRight = toImGui({rect.max.x, rect.min.y});
    const ImVec2 a(topLeft.x, topLeft.y), b(bottomRight.x, bottomRight.y);
    const glm::vec2 extent = rect.size();
    if (extent.x <= 0.0f || extent.y <= 0.0f) return;

    Selectable* control = controlOn(graphic);
    const bool interactable = !control || control->isInteractable();
    const float fade = interactable ? 1.0f : 0.45f;
    // A disabled control gets neither highlight, and a press wins over hovering: 0.75 darkens,
    // 1.15 brightens.
    const float light = !control || !interactable ? 1.0f : control->isPressed() ? 0.75f : rect.contains(pointer_) ? 1.15f : 1.0f;

    if (auto* image = dynamic_cast<Image*>(&graphic)) {
        // A screen fade is the scene renderer's to draw, over the whole view and fading out;
        // as a widget it would cover the view for as long as it is active.
        if (graphic.gameObject().getComponent<ScreenFade>()) return;
        // Lock and arrow are drawn as shapes and return at once, so fill amount, hover light and
        // control parts do not apply to them.
        if (image->sprite == "lock") return drawLock(list, a, b, colorOf(image->color, fade));
        if (image->sprite == "arrow")
            return drawArrow(list, a, b, graphic.transform().eulerAngles().z, colorOf(image->color, fade));
        const float rounding = control ? std::min(extent.x, extent.y) * 0.18f : 0.0f;
        const float fill = image->fillAmount();
        if (fill <= 0.0f) return;
        // The fill grows from the left edge: 200 pixels wide at 0.25 covers the first 50. At zero
        // the return above also leaves out the outline and the control's parts.
        const ImVec2 filled(a.x + (b.x - a.x) * fill, b.y);
        list.AddRectFilled(a, filled, colorOf(image->color, fade, light), rounding);
        // Outlines the full rectangle, so a partly filled control still shows its whole extent.
        if (control) list.AddRect(a, b, colorOf(Color{0, 0, 0, 0.35f}, fade), rounding, 0, std::max(1.0f, extent.y * 0.03f));

        // For a plain image control is null and each of these casts gives null, so nothing more is
        // drawn.
        if (auto* wheel = dynamic_cast<CarSteeringWheel*>(control)) {
            const ImVec2 c((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
            const float r = std::min(extent.x, extent.y) * 0.45f;
            const float angle = glm::radians(wheel->angle());
            list.AddCircle(c, r, colorOf(Color{0.1f, 0.1f, 0.1f, 0.9f}), 48, r * 0.18f);
            // The marker points up at angle 0 and turns clockwise as the angle grows: at 90
            // degrees it points right.
            list.AddLine(c, ImVec2(c.x + std::sin(angle) * r, c.y - std::cos(angle) * r), colorOf(Color{0.9f, 0.2f, 0.1f, 1}), r * 0.15f);
        } else if (auto* toggle = dynamic_cast<Toggle*>(control)) {
            // The width limit keeps the box small on narrow toggles: 200 by 50 gives min(30, 60) =
            // 30 pixels, set 10 from the left edge.
            const float box = std::min(extent.y * 0.6f, extent.x * 0.3f);
            const ImVec2 boxA(a.x + extent.y * 0.2f, (a.y + b.y - box) * 0.5f), boxB(boxA.x + box, boxA.y + box);
            list.AddRectFilled(boxA, boxB, colorOf(Color{1, 1, 1, 0.9f}, fade), box * 0.2f);
            if (toggle->isOn()) {
                // The tick is two strokes, a short one down to p2 and a long one up to p3, placed
                // as fractions of the box.
                const ImVec2 p1(boxA.x + box * 0.2f, boxA.y + box * 0.55f), p2(boxA.x + box * 0.42f, boxA.y + box * 0.78f),
                    p3(boxA.x + box * 0.82f, boxA.y + box * 0.25f);
                const ImU32 tick = colorOf(Color{0.1f, 0.6f, 0.2f, 1}, fade);
                list.AddLine(p1, p2, tick, box * 0.14f);
                list.AddLine(p2, p3, tick, box * 0.14f);
            }
        } else if (auto* slider = dynamic_cast<Slider*>(control)) {
            const float y = (a.y + b.y) * 0.5f, t = slider->normalizedValue();
            // The knob's centre runs from edge to edge: at 0.25 on a 200 pixel slider it sits 50
            // from the left, and at either end half of the knob reaches past the rectangle.
            const float knobX = a.x + (b.x - a.x) * t, thick = std::max(2.0f, extent.y * 0.25f);
            list.AddLine(ImVec2(a.x, y), ImVec2(b.x, y), colorOf(Color{0, 0, 0, 0.5f}, fade), thick);
            list.AddLine(ImVec2(a.x, y), ImVec2(knobX, y), colorOf(Color{1.0f, 0.75f, 0.1f, 1}, fade), thick);
            list.AddCircleFilled(ImVec2(knobX, y), extent.y * 0.45f, colorOf(Color{1, 1, 1, 1}, fade, light), 24);
        } else if (auto* dropdown = dynamic_cast<Dropdown*>(control); dropdown && !dropdown->options().empty()) {
            const float size = extent.y * 0.5f;
            // value() indexes the list directly, so it must lie within the options; the condition
            // above rules out an empty list.
            const std::string& option = dropdown->options()[static_cast<std::size_t>(dropdown->value())];
            list.AddText(font_, size, ImVec2(a.x + size * 0.5f, (a.y + b.y - size) * 0.5f), colorOf(Color{0.1f, 0.1f, 0.1f, 1}, fade),
                         option.c_str());
            const float tx = b.x - size * 1.2f, ty = (a.y + b.y) * 0.5f;
            list.AddTriangleFilled(ImVec2(tx, ty - size * 0.25f), ImVec2(tx + size * 0.6f, ty - size * 0.25f),
                                   ImVec2(tx + size * 0.3f, ty + size * 0.25f), colorOf(Color{0.1f, 0.1f, 0.1f, 1}, fade));
        } else if (auto* field = dynamic_cast<InputField*>(control)) {
            const float size = extent.y * 0.5f;
            const ImVec2 at(a.x + size * 0.4f, (a.y + b.y - size) * 0.5f);
            list.AddText(font_, size, at, colorOf(Color{0.1f, 0.1f, 0.1f, 1}, fade), field->text.c_str());
            // The caret shows on the focused field alone, on for the first half of each second of
            // ImGui's time and off for the second.
            if (EventSystem::focusedField() == field && std::fmod(ImGui::GetTime(), 1.0) < 0.5) {
                const float x = at.x + font_->CalcTextSizeA(size, 1e9f, 0.0f, field->text.c_str()).x + 2.0f;
                list.AddLine(ImVec2(x, at.y), ImVec2(x, at.y + size), colorOf(Color{0.1f, 0.1f, 0.1f, 1}), 2.0f);
            }
        }
        return;
    }

    auto* text = dynamic_cast<Text*>(&graphic);
    if (!text || text->text.empty()) return;
    const Canvas* canvas = Canvas::of(graphic.gameObject());
    // The font follows the canvas scale: size 20 at a scale of 1.5 is drawn at 30 pixels. Text
    // outside a canvas keeps its own size.
    const float scale = canvas ? canvas->scaleFactor(size_) : 1.0f;
    const float size = std::max(1.0f, static_cast<float>(text->fontSize) * scale);
    const float wrap = extent.x;
    const char* begin = text->text.c_str();
    const char* end = begin + text->text.size();
    // Measured with the same wrap width as the lines below, because middle and lower alignment
    // need the height of the whole block before the first line is placed.
    const ImVec2 block = font_->CalcTextSizeA(size, 1e9f, wrap, begin, end);
    // Relies on the alignment values running row by row from the upper left: 5 gives column 2 and
    // row 1, so right and middle. Reordering them would move the text.
    const int align = static_cast<int>(text->alignment);
    const int column = align % 3, row = align / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    const float y = row == 0 ? a.y : row == 1 ? (a.y + b.y - block.y) * 0.5f : b.y - block.y;
    const ImU32 color = colorOf(text->color, fade);
    // Takes the text's own alpha too, so the shadow fades along with the letters.
    const ImU32 shadow = colorOf(Color{0, 0, 0, 0.45f * text->color.a}, fade);
    // Line by line, so every line takes the alignment (wrapped where it is too wide).
    float lineY = y;
    const char* line = begin;
    while (line < end) {
        // This call takes a scale relative to the font's base size, not a pixel size, hence the
        // division.
        const char* lineEnd = font_->CalcWordWrapPositionA(size / font_->FontSize, line, end, wrap);
        // Forces progress when the wrap finds no room, as in a very narrow rectangle; otherwise
        // the loop would never end.
        if (lineEnd == line) lineEnd = line + 1;
        // A line break inside the wrapped piece ends the line earlier; the break itself is stepped
        // over after drawing.
        const char* newline = static_cast<const char*>(std::memchr(line, '\n', static_cast<std::size_t>(lineEnd - line)));
        if (newline) lineEnd = newline;
        const float width = font_->CalcTextSizeA(size, 1e9f, 0.0f, line, lineEnd).x;
        const float x = column == 0 ? a.x : column == 1 ? (a.x + b.x - width) * 0.5f : b.x - width;
        const float offset = std::max(1.0f, size * 0.06f);
        // The shadow goes first so that the letters cover it.
        list.AddText(font_, size, ImVec2(x + offset, lineY + offset), shadow, line, lineEnd);
        list.AddText(font_, size, ImVec2(x, lineY), color, line, lineEnd);
        lineY += size;
        line = lineEnd;
        while (line < end && (*line == ' ' || *line == '\n')) ++line;
    }
}

}  // namespace engine
