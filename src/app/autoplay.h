#pragma once
#include <glm/vec2.hpp>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace app {

// One row of the standings table as it shows.
struct Standing {
    std::string name;
    int place = 0;
    std::string time;  // "mm:ss", empty for a racer that had not finished
};

// The outcome of one race flown by the autopilot.
struct RaceResult {
    int place = 0;        // the place the player recorded at the position gates
    double time = 0;      // the player's race time in seconds
    int coins = 0;        // coins the save gained: the race's own and the level's rewards
    int checkpoints = 0;  // checkpoints passed, the final one included
    int crashes = 0;
    int revives = 0;  // crashes the racer got up from
    bool finished = false;
    // The game kit's verdict: its win panel came up after the finish.
    bool won = false;
    // The level's rewards as its end panel shows them, in order.
    std::vector<int> rewards;
    // The race ended (finish, countdown end or loss) before the time limit.
    bool ended = false;
    // The save file holds the race's outcome: the last save the game made succeeded.
    bool saved = false;
    // Seconds the race countdown on screen went down by while the briefing, the pause screen,
    // the revive offer or a full-screen ad was on screen (before and after the frame).
    int clockUnderHold = 0;
    double simulatedSeconds = 0;  // game time the run took
    // The scene came up with its course refused instead of a race: which course, and why.
    bool courseRefused = false;
    std::string course;
    std::vector<std::string> courseProblems;
    // The scenes the whole game passed, in order (empty for a race flown on its own).
    std::vector<std::string> screens;
    // Full-screen ads the stand-ins put on screen during the run, and the most up at one moment.
    int fullScreenAds = 0;
    int maxFullScreenAdsAtOnce = 0;
    // The standings table's rows, top first, once it showed (empty otherwise).
    std::vector<Standing> standings;

    // One line: {"place":..,"time":..,"coins":..,"checkpoints":..,"crashes":..,"revives":..,
    // "finished":..,"won":..,"rewards":[..],"saved":..,"clockUnderHold":..,"screens":[..],
    // "fullScreenAds":..,"maxFullScreenAdsAtOnce":..,"standings":[{"name":..,"place":..,
    // "time":..},..]}
    std::string ToJson() const;
};

// Makes the autopilot the world's input source.
void UseAutopilot();
// Ticks the world, which has the race scene loading or loaded, until the race ends for the
// player and the game kit's end panel is up (the finish with its standings, then the win panel
// with its rewards; or a loss and the lose panel) or `limitSeconds` of simulated (unscaled) time
// have passed. The scene itself loads the save; the runner only reads the screen.
RaceResult FlyRace(engine::World& world, double limitSeconds);

// A person's finger on the screens before the race: once per frame, after the world's tick, it
// taps the next button of the screen shown (the menu's play and race mode, the level
// selection's next, the pilot selection's fly) once nothing covers it and it stands still: down on
// one frame, up on the next, and again when the button was no longer under the finger. Elsewhere
// it waits.
class ScreenPilot {
  public:
    void Frame();

  private:
    std::string scene_;
    size_t step_ = 0;
    bool down_ = false;
    glm::vec2 at_{0.0f};
    bool still_ = false;  // the button stood at last_ the frame before
    glm::vec2 last_{0.0f};
};

// A person's finger on the full-screen test ads a window shows: once per frame, after the world's
// tick, it taps the top ad's close button once the ad's time has run (a rewarded one has then
// granted its reward): down on one frame, up on the next. Headless ads close by themselves, and
// the finger finds no button.
class AdCloser {
  public:
    void Frame();

  private:
    bool down_ = false;
    glm::vec2 at_{0.0f};
};

// Plays the whole game from the scene loaded now (the splash), pressing the buttons through the
// pointer path as a person does: the menu's play and race mode, the level selection's next, the
// pilot selection's fly; then flies the race, takes the end panel's next (or, after a loss, its
// menu button) and stops once the scene that button leads to has come up, or once
// `limitSeconds` of simulated (unscaled) time have passed. The result lists the scenes passed.
// Without `takeEndPanel` it stops at the end panel.
RaceResult PlayGame(engine::World& world, double limitSeconds, bool takeEndPanel = true);

}  // namespace app
