#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace citydrive {

class Engine;

/// How `citydrive play`, `demo` and `screenshot` run the game; the flags of the command line.
struct RunOptions {
    std::string prefsPath;         ///< preference database; empty: the default path (or memory, below)
    bool memoryPrefs = false;      ///< keep preferences in memory only (screenshots), default false
    std::string sceneName;         ///< first scene by name; empty: the first scene of the build list
    std::string sceneFile;         ///< first scene from this file instead, default empty
    bool offline = false;          ///< the network is unreachable, default false
    bool noFill = false;           ///< the ads package has no fill, default false
    std::optional<uint32_t> seed;  ///< seed of the engine's generator; empty: a fresh one (logged)
    bool headless = false;         ///< fixed 1/60 s frames as fast as possible, no window, default false
    std::string scriptPath;        ///< timed input script, default none
    std::string recordPath;        ///< where the session's input is written as a script, default none
    std::string dumpPath;          ///< where the end-of-run snapshot is written, default none
    double seconds = 0.0;          ///< headless run length without a script, seconds; 0: kDefaultSeconds
    float speed = 1.0f;            ///< time multiplier for the demo, default 1
    double demoMinutes = 0.0;      ///< demo: rounds again until this much game time, minutes; 0: one round
    bool echoLog = true;           ///< warnings and errors go to standard error too, default true
    bool verbose = false;          ///< info lines go there as well (per-frame chatter), default false
    bool touch = false;            ///< show the on-screen touch controls from the start, default false
    bool demoGamepad = false;      ///< demo: the autopilot plays through a game controller, default false
    bool developerTools = false;   ///< the developer tools that erase stored data may work, default false
    bool autopilot = false;  ///< the autopilot plays: links are logged and kept, never opened, default false
    /// Builds the first scene in code instead of loading one (tests and tools); default none
    std::function<void(Engine&)> sceneBuilder;

    /// Headless runs without a script play this long, seconds.
    static constexpr double kDefaultSeconds = 10.0;
    /// Frames per second of the engine clock in every mode (so recordings replay frame for frame).
    static constexpr int kFramesPerSecond = 60;
};

}  // namespace citydrive
