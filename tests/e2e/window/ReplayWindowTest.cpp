// A run recorded in the window from SDL input (keys, a control's shortcut, mouse clicks)
// replays headless, and in a window of another size, with every check matching.
#include <sstream>

#include "WindowFixture.h"
#include "app/ReplaySession.h"

namespace window_test {
namespace {

TEST_F(WindowGame, ARunRecordedInTheWindowReplaysHeadlessAndInAWindowOfAnotherSize) {
    const std::string file = (dir / "window.replay").string();
    recordTo = file;
    open("City");
    pressKey(SDL_SCANCODE_W);
    frames(30);
    pressKey(SDL_SCANCODE_A);
    frames(15);
    releaseKey(SDL_SCANCODE_A);
    clickAt({640.0f, 360.0f});
    pressKey(SDL_SCANCODE_R);  // the flip button's shortcut
    frames(5);
    releaseKey(SDL_SCANCODE_R);
    releaseKey(SDL_SCANCODE_W);
    frames(15);
    close();  // the recording ends with the run

    app::Options options;
    std::ostringstream out, err;
    EXPECT_EQ(app::runReplay(options, file, true, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("its one check matches the recording"), std::string::npos) << out.str();

    options.windowSize = "800x600";
    std::ostringstream windowOut, windowErr;
    int code = -1;
    {
        [[maybe_unused]] const SystemLibrariesUnchecked unchecked;
        code = app::WindowMode::replay(options, file, true, windowOut, windowErr);
    }
    EXPECT_EQ(code, 0) << windowErr.str();
    EXPECT_NE(windowOut.str().find("its one check matches the recording"), std::string::npos) << windowOut.str();
}

}  // namespace
}  // namespace window_test
