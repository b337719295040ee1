#pragma once
// A script of timed input, as `citydrive play --script` reads it and `--record` writes it: a JSON list of
// steps run one after another.
//
//   {"wait": 2.5}                  nothing held for 2.5 s
//   {"press": "Escape"}            the key goes down for one frame and up in the next
//   {"hold": "W", "for": 1.5}      the key is held for 1.5 s; "hold" also takes a list (["W", "A"])
//   {"click": "#startBtn"}         a tap on that object's Button (or Toggle); refused with a log line when it
//                                  is not visible and interactable. "@skip-video", "@rate", "@rate-later"
//                                  and "@rate-never" tap the ads video and rate popup overlays
//   {"teleport": [x, y, z]}        moves the current player object there; "#id" moves it to that object
//   {"focus": false}               the window loses focus (the game pauses); {"focus": true} gives it back
//   {"dump": "FILE"}               writes a snapshot of this moment to FILE, in the form of --dump
//   {"quit": true}                 ends the run
//
// Timing is counted in frames of the runner (1/60 s): a step of s seconds lasts round(s * 60) frames, at
// least one for press and hold. Clicks, teleports, focus changes, dumps and quit take no time: they act at
// the start of the next frame (a dump sees the game as the frames before it left it). A held key stays down
// across consecutive holds that name it and is let go by the next step that takes time without naming it, so
// overlapping keys (throttle while steering) are written as a row of holds.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input.h"
#include "engine/math.h"

namespace citydrive {

struct ScriptStep {
    enum class Kind { Wait, Press, Hold, Click, Teleport, Focus, Dump, Quit };
    Kind kind = Kind::Wait;
    double seconds = 0.0;       ///< wait and hold length, seconds
    std::vector<Key> keys;      ///< press (one key) and hold (one or more)
    std::string target;         ///< click target ("#id" or "@overlay"), teleport target "#id", or dump file
    std::optional<Vec3> point;  ///< teleport destination when given as coordinates
    bool focused = true;        ///< focus: whether the window has it

    friend bool operator==(const ScriptStep&, const ScriptStep&) = default;
};

class InputScript {
  public:
    /// Longest wait or hold accepted, seconds (a day); longer ones are surely a typo.
    static constexpr double kMaxStepSeconds = 86400.0;
    /// Largest teleport coordinate accepted, world units; the city is a few hundred units across.
    static constexpr double kMaxCoordinate = 1e6;
    /// Larger script files are refused; an hour of recorded play is well under a megabyte.
    static constexpr size_t kMaxFileBytes = 16u << 20;
    /// Lists and objects nested deeper than this are refused (a step needs three levels).
    static constexpr int kMaxDepth = 16;

    std::vector<ScriptStep> steps;

    /// Reads a script text; on failure `error` names `source`, the step index (as in the list, from 0) and
    /// what is wrong.
    static std::optional<InputScript> Parse(const std::string& text, const std::string& source,
                                            std::string& error);
    static std::optional<InputScript> Load(const std::string& path, std::string& error);

    nlohmann::ordered_json ToJson() const;
    /// The script as a JSON text, one step per line.
    std::string ToText() const;
};

/// Whether `target` names one of the front end's overlay buttons ("@skip-video", ...).
bool IsOverlayTarget(const std::string& target);

}  // namespace citydrive
