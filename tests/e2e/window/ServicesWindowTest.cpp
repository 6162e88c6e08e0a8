// The phone services on screen, clicked with the mouse: the advertisement cards (closing a
// video early pays nothing, watching it to the end pays), the sign-in prompt and a
// leaderboard panel; the pause notice on focus loss; the automation driver over TCP.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "WindowFixture.h"
#include "engine/ads/AdCard.h"
#include "engine/core/World.h"
#include "engine/render/Window.h"

namespace window_test {
namespace {

// The services come from the running game, so a call made here and a click in the window act on
// the same objects. open() has to come first, since mode() dereferences the window mode it
// creates.
class ServicesWindow : public WindowGame {
protected:
    app::PlatformServices& services() { return mode().game().services(); }
};

TEST_F(ServicesWindow, AVideoClosedEarlyPaysNothingAndOneWatchedToTheEndPays) {
    open("City");
    auto& ads = services().mediation();
    // A copy is changed and handed back whole, so the settings other than the video's length keep
    // their values.
    engine::AdServiceConfig config = ads.config();
    config.videoSeconds = 2.0f;
    ads.configure(config);
    frames(40);  // the service reloads its video
    ASSERT_TRUE(ads.isRewardedVideoAvailable());

    ads.showRewardedVideo();
    // 30 frames are half a second, so the two-second video is still playing when its Close button
    // is clicked.
    frames(30);
    ASSERT_TRUE(engine::AdCard::of(ads));
    screenshot("rewarded-video");
    clickScreenButton("Close");
    EXPECT_FALSE(engine::AdCard::of(ads)) << "closed by the click";
    EXPECT_EQ(ads.state().rewards, 0) << "closed early: no reward";

    frames(40);
    ASSERT_TRUE(ads.isRewardedVideoAvailable());
    ads.showRewardedVideo();
    // 150 frames are 2.5 seconds, past the video's two seconds. The reward count read below is a
    // running total: 0 after the first video, 1 after this one.
    frames(150);
    EXPECT_FALSE(engine::AdCard::of(ads)) << "the video ended";
    EXPECT_EQ(ads.state().rewards, 1) << "watched to the end: the reward";

    world().setTimeScale(0.0f);  // the pause shows an interstitial: it plays on the services' own clock
    ads.showInterstitial();
    frames(30);
    ASSERT_TRUE(engine::AdCard::of(ads));
    EXPECT_TRUE(screenButtons().empty()) << "no close button yet";
    // With the 30 frames above this makes 2.5 seconds, by which time the close button has appeared
    // although the world's time stands still.
    frames(120);
    screenshot("interstitial");
    clickScreenButton("Close");
    EXPECT_FALSE(engine::AdCard::of(ads));
    world().setTimeScale(1.0f);
}

TEST_F(ServicesWindow, TheSignInPromptAndTheLeaderboardAreClickablePanels) {
    open("City");
    auto& gs = services().gameServices();
    engine::GameServicesConfig config = gs.config();
    config.signIn = engine::SignInOutcome::Ask;
    gs.configure(config);
    gs.initialize();  // the game's services wrapper does this in the scenes that have one
    // Two flags tell a refused sign-in (answered, no success) from a callback that has not run at
    // all.
    bool answered = false, success = false;
    gs.signIn([&](bool ok) { answered = true, success = ok; });
    frames(3);
    ASSERT_TRUE(gs.state().signInPromptOpen);
    screenshot("sign-in");
    clickScreenButton("Sign in");
    frames(2);
    EXPECT_TRUE(answered && success);
    EXPECT_TRUE(gs.isSignedIn());

    // A score by another player gives the board an entry before it is shown.
    gs.recordScore("board", "rival", 1200);
    gs.showLeaderboardUI("board");
    frames(3);
    ASSERT_TRUE(mode().play().screens().showing());
    screenshot("leaderboard");
    clickScreenButton("Close");
    EXPECT_FALSE(mode().play().screens().showing());
}

TEST_F(ServicesWindow, FocusLossIsThePauseNoticeAndTheDriverAnswersOverTcp) {
    open("City");
    // The zeroed event is filled once and pushed twice. SDL_PushEvent copies it into the queue, so
    // changing it for the focus gain leaves the first push as it was.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(mode().window().sdlWindow());
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    frames(1);
    EXPECT_TRUE(world().applicationPaused());
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&e);
    frames(1);
    EXPECT_FALSE(world().applicationPaused());

    std::string error;
    // Port 0 lets the system pick a free one, so parallel runs do not collide; automationPort()
    // then tells which it was.
    ASSERT_TRUE(mode().play().serveAutomation(0, error)) << error;
    const int port = mode().play().automationPort();
    const int client = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The system completes the connection from the listening queue, so this returns before the
    // driver has accepted it. That matters because the driver is served by this same thread.
    ASSERT_EQ(connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The newline ends the request. It sits in a second, ordinary literal because a raw string
    // would keep the backslash and the n as two characters.
    const std::string request = R"({"jsonrpc": "2.0", "id": 7, "method": "scene.info"})" "\n";
    ASSERT_EQ(send(client, request.data(), request.size(), 0), static_cast<ssize_t>(request.size()));
    std::string response;
    // The limit turns a missing answer into a failed check below instead of an endless wait.
    for (int i = 0; i < 200 && response.find('\n') == std::string::npos; ++i) {
        frames(1);  // the requests are served between frames
        char buffer[512];
        // A blocking read would stop the thread that has to step the frames, and the answer would
        // never be written. With nothing there yet n is negative and the loop goes on; longer
        // answers arrive in pieces of up to 512 bytes.
        const ssize_t n = recv(client, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) response.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(client);
    EXPECT_NE(response.find(R"("id":7)"), std::string::npos) << response;
    EXPECT_NE(response.find(R"("scene":"City")"), std::string::npos) << response;
}

}  // namespace
}  // namespace window_test
