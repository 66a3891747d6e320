#pragma once
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace app {

// The outcome of one race flown by the autopilot.
struct RaceResult {
    int place = 0;        // the place the player recorded at the position gates
    double time = 0;      // the player's race time in seconds
    int coins = 0;        // coins earned in the race
    int checkpoints = 0;  // checkpoints passed, the final one included
    int crashes = 0;
    int revives = 0;  // crashes the racer got up from
    bool finished = false;
    // The race ended (finish, countdown end or loss) before the time limit.
    bool ended = false;
    // The save file holds the race's outcome: the last save the game made succeeded.
    bool saved = false;
    double simulatedSeconds = 0;  // game time the run took
    // The scene came up with its course refused instead of a race: which course, and why.
    bool courseRefused = false;
    std::string course;
    std::vector<std::string> courseProblems;

    // One line: {"place":..,"time":..,"coins":..,"checkpoints":..,"crashes":..,"revives":..,
    // "finished":..,"saved":..}
    std::string ToJson() const;
};

// Makes the autopilot the world's input source.
void UseAutopilot();
// Ticks the world, which has the race scene loading or loaded, until the race ends for the
// player (the finish with its standings, or a loss) or `limitSeconds` of simulated (unscaled) time
// have passed.
RaceResult FlyRace(engine::World& world, double limitSeconds);

}  // namespace app
