#pragma once
// The game's one gateway to the game service. It signs the player in when the game starts
// (paying a welcome bonus at the first successful sign-in and unlocking the first-sign-in
// achievement), submits scores, opens the leaderboard and achievements screens and fetches the
// leaderboard's top entry. Every operation that needs a signed-in player first asks the client
// to sign in when the player is not, and carries on only when that succeeds.
//
// One wrapper lives for the whole run: the first one created becomes `instance`, survives
// scene loads and signs in. A later copy (its scene loaded again) stays with its scene only as
// the target of that scene's buttons. The client answers at a frame boundary on the main
// thread, so the callbacks may write the progress store.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassInfoFwd.h"

namespace game {

class GameServicesCenter : public engine::Behaviour {
public:
    static void describe(engine::ClassInfo<GameServicesCenter>& c);

    /// The last fetched top entry of a leaderboard.
    struct TopScore {
        std::string name = "SonGoku";
        std::int64_t score = 100;
    };

    /// The game's leaderboard on the service (scene setting).
    std::string leaderboadrId;

    static inline engine::Ref<GameServicesCenter> instance;
    /// None until the first top-score fetch starts; each fetch overwrites it.
    static inline std::optional<TopScore> topScoreInfo;

    /// The live wrapper; when none is set yet, the first one in the loaded scenes becomes it
    /// (and survives loads). nullptr when there is none.
    static GameServicesCenter* Instance();

    /// Creation: the first wrapper becomes `instance` and survives loads; a later copy stays
    /// with its scene for its buttons.
    void awake() override;
    /// Initialises the client, makes it the active provider and signs in.
    void start() override;

    void beginSignIn();
    void SubmitScore(const std::string& leaderboardId, int score);
    void OnServicesSubmitScoreClicked(int score);
    void showLeaderboard(const std::string& leaderboardId);
    void OnServicesShowScoreClicked();
    void ShowLeaderBoard_UI();
    void showAcievements();
    void ShowAchievement_UI();
    void unlockAchievement(const std::string& achievementId);
    bool isSignedIn() const;
    void signOut();
    /// Fills topScoreInfo from the board's top entry (the placeholder record first).
    void getTopScore(const std::string& leaderboardId);

private:
    bool isLiveInstance() const { return instance.get() == this; }
};

}  // namespace game
