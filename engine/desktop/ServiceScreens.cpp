/*
 * Draws the modal cards of the ad and game services over the game and turns clicks on their
 * buttons into calls on those services. Both draw and pointer first run updatePanels, which picks
 * up newly requested screens and fills the panel text, and both take their rectangles from
 * buttons, so what is painted and what can be clicked agree. One order decides what shows: an
 * advertisement, then the sign-in prompt, then a panel. A press is remembered by its button's
 * label and acts when the release lands on the same label.
 */
#include "engine/desktop/ServiceScreens.h"

#include <imgui.h>

#include "engine/ads/AdCard.h"
#include "engine/ads/BuildSettings.h"
#include "engine/desktop/WidgetPainter.h"

namespace engine {
namespace {

// A label is a button's identity as well as its text: pointer matches press and release by it, so
// buttons shown together need different labels.
constexpr const char* closeLabel = "Close";
constexpr const char* signInLabel = "Sign in";
constexpr const char* notNowLabel = "Not now";

/// A card centred on the screen, as a fraction of its height.
struct Card {
    glm::vec2 min, max;
};

// Each axis scales by its own part of the fraction: a 1000 by 500 screen with {0.5, 0.4} gives a
// card from (250, 150) to (750, 350).
Card cardOf(glm::vec2 screen, glm::vec2 fraction) {
    const glm::vec2 size = screen * fraction;
    const glm::vec2 min = (screen - size) * 0.5f;
    return {min, min + size};
}

bool inside(const ServiceScreens::ButtonRect& b, glm::vec2 p) {
    return p.x >= b.min.x && p.x <= b.max.x && p.y >= b.min.y && p.y <= b.max.y;
}

}  // namespace

// Holds references, so the three services must outlive this object.
ServiceScreens::ServiceScreens(AdService& network, AdService& mediation, GameServicesClient& gameServices)
    : network_(network), mediation_(mediation), gameServices_(gameServices) {}

// If both services show an advertisement, the network one wins; drawing, buttons and closing all
// ask here and so act on the same one.
AdService* ServiceScreens::showingAd() const {
    if (network_.state().showing) return &network_;
    if (mediation_.state().showing) return &mediation_;
    return nullptr;
}

bool ServiceScreens::showing() const {
    return showingAd() || gameServices_.state().signInPromptOpen || panel_ != Panel::None;
}

// Compares the length of the request list with the count already handled. With 2 seen and 5 in the
// list, the fifth opens, the third and fourth are skipped and the count becomes 5. Closing a panel
// leaves the count alone, so the same request does not reopen it.
void ServiceScreens::updatePanels() {
    const GameServicesState s = gameServices_.state();
    if (s.screens.size() <= screensSeen_) return;
    const ServiceScreen screen = s.screens.back();
    screensSeen_ = s.screens.size();
    panelLines_.clear();
    if (screen.kind == ServiceScreen::Kind::Achievements) {
        panel_ = Panel::Achievements;
        panelTitle_ = "Achievements";
        const std::string& id = BuildSettings::current().gameServices.firstSignInAchievementId;
        if (!id.empty()) {
            const auto progress = gameServices_.achievementProgress(id);
            // Absent progress counts as 0. The percentage is cut, not rounded: 99.9 reads 99% with
            // an open box.
            panelLines_.push_back((progress && *progress >= 100.0 ? "[x] " : "[ ] ") + id + "  " +
                                  std::to_string(static_cast<int>(progress.value_or(0.0))) + "%");
        }
        if (panelLines_.empty()) panelLines_.push_back("No achievements yet");
        return;
    }
    panel_ = Panel::Leaderboard;
    panelTitle_ = "Leaderboard";
    // Set before the request, so an answer delivered inside loadScores itself still replaces it.
    panelLines_.push_back("Loading...");
    gameServices_.loadScores(screen.leaderboardId, [this](bool ok, const Leaderboard& board) {
        // An answer arriving after the panel was closed or gave way to achievements is dropped, so
        // it cannot overwrite their lines.
        if (panel_ != Panel::Leaderboard) return;
        panelLines_.clear();
        if (!board.title.empty()) panelTitle_ = board.title;
        if (!ok) panelLines_.push_back("The leaderboard cannot be loaded");
        for (const LeaderboardEntry& e : board.entries) {
            // The limit counts lines, not entries: ten entries after a success, nine when the
            // failure line stands above them.
            if (panelLines_.size() >= 10) break;
            const bool me = e.playerId == gameServices_.localPlayer().id;
            panelLines_.push_back(std::to_string(e.rank) + ".  " + (me ? gameServices_.localPlayer().userName : e.playerId) + "   " +
                                  e.formattedValue);
        }
        if (ok && board.entries.empty()) panelLines_.push_back("No scores yet");
    });
}

// Sizes follow the screen height: at 1000 pixels a button is 240 by 80. An empty result while an
// advertisement shows means it cannot be closed yet.
std::vector<ServiceScreens::ButtonRect> ServiceScreens::buttons(glm::vec2 screen) const {
    const float h = screen.y;
    auto button = [&](const char* label, glm::vec2 centre) {
        const glm::vec2 half{h * 0.12f, h * 0.04f};
        return ButtonRect{label, centre - half, centre + half};
    };
    if (AdService* ad = showingAd()) {
        const auto card = AdCard::of(*ad);
        if (card && card->closable) return {button(closeLabel, {screen.x - h * 0.16f, h * 0.92f})};
        return {};
    }
    if (gameServices_.state().signInPromptOpen) {
        const Card c = cardOf(screen, {0.5f, 0.4f});
        const float y = c.min.y + h * 0.08f;
        return {button(signInLabel, {screen.x * 0.5f - h * 0.14f, y}), button(notNowLabel, {screen.x * 0.5f + h * 0.14f, y})};
    }
    if (panel_ != Panel::None) {
        const Card c = cardOf(screen, {0.6f, 0.75f});
        return {button(closeLabel, {screen.x * 0.5f, c.min.y + h * 0.07f})};
    }
    return {};
}

bool ServiceScreens::pointer(glm::vec2 p, bool down) {
    updatePanels();
    if (!showing()) {
        // Forgets a press left from a screen that has gone, so its label cannot match on a later
        // one.
        pressed_.reset();
        return false;
    }
    // The painter's begin sets this size, which keeps the rectangles equal to the drawn ones.
    // Until it is positive, zero is used and the buttons shrink to a point at the origin.
    const glm::vec2 screen = ImGui::GetIO().DisplaySize.x > 0 ? glm::vec2(ImGui::GetIO().DisplaySize.x, ImGui::GetIO().DisplaySize.y)
                                                               : glm::vec2(0.0f);
    std::optional<std::string> hit;
    for (const ButtonRect& b : buttons(screen))
        if (inside(b, p)) hit = b.label;
    if (down) {
        pressed_ = hit;
        return true;
    }
    // The test of hit is needed because two empty optionals compare equal: a press and release
    // beside the buttons would otherwise count as a click.
    const bool released = hit && pressed_ == hit;
    pressed_.reset();
    if (!released) return true;
    // Same order as in buttons, so the label that was hit belongs to the branch taken.
    if (AdService* ad = showingAd()) ad->closeShowing();
    else if (gameServices_.state().signInPromptOpen) *hit == signInLabel ? gameServices_.acceptSignIn() : gameServices_.declineSignIn();
    else panel_ = Panel::None;
    return true;
}

void ServiceScreens::draw(WidgetPainter& painter) {
    updatePanels();
    if (!showing()) return;
    // The foreground list lies above the background list that holds the widgets.
    ImDrawList& list = *ImGui::GetForegroundDrawList();
    ImFont* font = painter.font();
    const glm::vec2 screen = painter.size();
    const float h = screen.y;
    auto toIm = [&](glm::vec2 p) {
        const glm::vec2 q = painter.toImGui(p);
        return ImVec2(q.x, q.y);
    };
    auto box = [&](glm::vec2 min, glm::vec2 max, ImU32 color, float rounding) {
        // ImGui's y points down, so the upper left corner pairs min.x with max.y.
        list.AddRectFilled(toIm({min.x, max.y}), toIm({max.x, min.y}), color, rounding);
    };
    auto text = [&](const std::string& s, glm::vec2 centreTop, float size, ImU32 color) {
        const ImVec2 extent = font->CalcTextSizeA(size, 1e9f, 0.0f, s.c_str());
        const ImVec2 at = toIm(centreTop);
        list.AddText(font, size, ImVec2(at.x - extent.x * 0.5f, at.y), color, s.c_str());
    };
    const ImU32 white = IM_COL32(255, 255, 255, 255), dark = IM_COL32(20, 24, 32, 235), accent = IM_COL32(255, 190, 30, 255);

    if (AdService* ad = showingAd()) {
        const auto card = AdCard::of(*ad);
        box({0, 0}, screen, IM_COL32(10, 12, 20, 250), 0.0f);
        const bool video = card && card->kind == AdKind::RewardedVideo;
        box({screen.x * 0.15f, h * 0.25f}, {screen.x * 0.85f, h * 0.75f}, video ? IM_COL32(40, 90, 160, 255) : IM_COL32(150, 60, 150, 255),
            h * 0.03f);
        text(video ? "Rewarded video" : "Advertisement", {screen.x * 0.5f, h * 0.62f}, h * 0.08f, white);
        text(video ? "Watch to the end to earn your reward" : "A word from our sponsors", {screen.x * 0.5f, h * 0.47f}, h * 0.04f, white);
        // video is true only when card has a value, so reading it here is sound.
        if (video) text(std::to_string(card->secondsLeft) + " s", {screen.x * 0.5f, h * 0.38f}, h * 0.06f, accent);
    } else if (gameServices_.state().signInPromptOpen) {
        box({0, 0}, screen, IM_COL32(0, 0, 0, 140), 0.0f);
        const Card c = cardOf(screen, {0.5f, 0.4f});
        box(c.min, c.max, dark, h * 0.02f);
        text("Game services", {screen.x * 0.5f, c.max.y - h * 0.04f}, h * 0.055f, accent);
        text("Sign in as " + gameServices_.localPlayer().userName + "?", {screen.x * 0.5f, c.max.y - h * 0.15f}, h * 0.04f, white);
    } else {
        box({0, 0}, screen, IM_COL32(0, 0, 0, 140), 0.0f);
        const Card c = cardOf(screen, {0.6f, 0.75f});
        box(c.min, c.max, dark, h * 0.02f);
        text(panelTitle_, {screen.x * 0.5f, c.max.y - h * 0.04f}, h * 0.06f, accent);
        float y = c.max.y - h * 0.14f;
        for (const std::string& line : panelLines_) {
            text(line, {screen.x * 0.5f, y}, h * 0.04f, white);
            y -= h * 0.055f;
        }
    }
    for (const ButtonRect& b : buttons(screen)) {
        // The button stays dark until the release, even if the pointer slides off it.
        box(b.min, b.max, pressed_ == b.label ? IM_COL32(200, 140, 10, 255) : accent, h * 0.02f);
        text(b.label, {(b.min.x + b.max.x) * 0.5f, b.max.y - h * 0.018f}, h * 0.045f, IM_COL32(20, 20, 20, 255));
    }
}

}  // namespace engine
