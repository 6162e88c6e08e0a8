// The window itself: its settings file, the order of event handling, the fullscreen keys and
// resizing while frames are drawn.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Window.h"
#include "engine/render/WindowSettings.h"
#include "tests/app/window/WindowTestSupport.h"

using namespace engine;

// The GL driver and SDL's D-Bus connection keep a few allocations until the process exits,
// which the leak checker reports against libraries that are not ours; every other test
// binary checks our own code for leaks, so this one does not.
extern "C" int __lsan_is_turned_off() { return 1; }

namespace {

// The event is built by hand and never put on SDL's queue, so a test gives it straight to
// handleEvent and sees the effect when that returns. Besides the type, only the key symbol and
// modifiers are filled in, not the scancode.
SDL_Event keyDown(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    return e;
}

}  // namespace

TEST(WindowSettingsTest, MissingBadAndOutOfRangeFilesFallBackToDefaults) {
    kerbside::test::TempDir dir;
    // Expected values come from a default-constructed struct, so most checks here survive a change
    // of defaults; vsync on and fullscreen off are the two written out.
    const WindowSettings defaults;
    const WindowSettings missing = WindowSettings::load(dir / "none.json");
    EXPECT_EQ(missing.width, defaults.width);
    EXPECT_TRUE(missing.vsync);

    // The temporary stream closes at the end of the statement, so the text is on disk before load
    // reads it.
    std::ofstream(dir / "bad.json") << "{ not json";
    LogCapture log;
    EXPECT_EQ(WindowSettings::load(dir / "bad.json").height, defaults.height);
    EXPECT_TRUE(log.contains("bad.json")) << "the bad file is named in the log";

    // Fallback works field by field: 5 and "yes" give way to defaults while 900 and 30 from the
    // same file are kept.
    std::ofstream(dir / "odd.json") << R"({"width": 5, "height": 900, "fullscreen": "yes", "frameCap": 30})";
    const WindowSettings odd = WindowSettings::load(dir / "odd.json");
    EXPECT_EQ(odd.width, defaults.width) << "a width below 320 falls back";
    EXPECT_EQ(odd.height, 900);
    EXPECT_FALSE(odd.fullscreen) << "a non-boolean falls back";
    EXPECT_EQ(odd.frameCap, 30);

    WindowSettings saved;
    // Fullscreen and vsync are both flipped from their defaults, so a load that quietly fell back
    // would be noticed.
    saved.width = 1600;
    saved.fullscreen = true;
    saved.vsync = false;
    // The folder "sub" does not exist yet, so save has to create it.
    ASSERT_TRUE(saved.save(dir / "sub" / "window.json"));
    const WindowSettings back = WindowSettings::load(dir / "sub" / "window.json");
    EXPECT_EQ(back.width, 1600);
    EXPECT_TRUE(back.fullscreen);
    EXPECT_FALSE(back.vsync);
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both skips return from SetUp, and GoogleTest then leaves the test body out, so the
        // bodies use window without checking it.
        SKIP_WITHOUT_DISPLAY();
        WindowSettings settings;
        settings.width = 320;
        settings.height = 200;
        std::string error;
        window = Window::open("Kerbside test", settings, error);
        if (!window) GTEST_SKIP() << "no window: " << error;
    }

    /// Draws an empty world's view and the overlays, then shows it.
    void drawFrame() {
        // Needs renderer to be set, which SetUp does not do. The size is asked for on each frame
        // so that a resize takes effect, and overlays are drawn after the scene so that they lie
        // on top.
        renderer->draw(window->drawableSize());
        window->drawOverlays();
        window->swapBuffers();
    }

    // Order matters: config redirects the settings folder before a window exists, and renderer,
    // declared last, is destroyed first, while its world and the window are still there.
    ConfigHome config;
    std::unique_ptr<Window> window;
    World world;
    std::unique_ptr<SceneRenderer> renderer;
};

TEST_F(WindowTest, HandlersSeeEventsFirstAndMayConsumeThem) {
    std::vector<std::string> seen;
    // Captured by reference, so the one registered handler can be switched from consuming to
    // passing on.
    bool consume = true;
    window->addEventHandler([&](const SDL_Event& e) {
        seen.push_back("first " + std::to_string(e.type));
        return consume;
    });
    window->addEventHandler([&](const SDL_Event&) {
        seen.push_back("second");
        return false;
    });
    window->handleEvent(keyDown(SDLK_F11));
    EXPECT_EQ(seen, std::vector<std::string>{"first " + std::to_string(SDL_KEYDOWN)}) << "a consumed event stops";
    EXPECT_FALSE(window->fullscreen()) << "the window's own F11 handling was skipped";

    consume = false;
    window->handleEvent(keyDown(SDLK_F11));
    // One entry was left from the consumed key; this press adds "first" and "second", which makes
    // three.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_TRUE(window->fullscreen());

    std::vector<int> order;
    window->addOverlayPass([&](Window&) { order.push_back(1); });
    window->addOverlayPass([&](Window&) { order.push_back(2); });
    window->drawOverlays();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    window->handleEvent(quit);
    EXPECT_TRUE(window->closeRequested());
}

TEST_F(WindowTest, FullscreenKeysAndResizingKeepDrawing) {
    renderer = std::make_unique<SceneRenderer>(world);
    drawFrame();
    window->handleEvent(keyDown(SDLK_F11));
    EXPECT_TRUE(window->fullscreen());
    window->pollEvents();
    drawFrame();
    window->handleEvent(keyDown(SDLK_RETURN, KMOD_LALT));
    EXPECT_FALSE(window->fullscreen()) << "Alt+Enter toggles back";
    window->handleEvent(keyDown(SDLK_RETURN));
    EXPECT_FALSE(window->fullscreen()) << "Enter alone does nothing";

    window->resize(480, 270);
    window->pollEvents();
    drawFrame();
    // A hand-made event plays the user's drag, with the new width and height in data1 and data2.
    // The check at the end asks drawableSize instead of assuming 500 by 300.
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resized.window.data1 = 500;
    resized.window.data2 = 300;
    window->handleEvent(resized);
    EXPECT_EQ(window->settings().width, 500) << "a resize by the user is remembered";
    EXPECT_EQ(window->settings().height, 300);
    drawFrame();
    const glm::ivec2 size = window->drawableSize();
    EXPECT_GT(size.x, 0);
    // Four values a pixel: a 480 by 270 surface would give 518400. The cast comes first so that
    // the whole product is computed as size_t.
    EXPECT_EQ(window->readPixels().size(), static_cast<std::size_t>(size.x) * size.y * 4);
}
