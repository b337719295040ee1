/*
 * Turns JSON text into checked ScriptSteps and writes steps back as JSON. Load reads a file and
 * passes its text to Parse, which calls ReadStep for each element of the list. The helpers below
 * ReadStep reject a bad value by throwing a StepError, and Parse turns that into an error text
 * with the source and step index in front. The first bad step ends the reading, and no partial
 * script is returned. ToJson uses the same keys that ReadStep accepts, so a change to the format
 * has to be made in both.
 */
#include "app/input_script.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <iterator>

#include "engine/json_reader.h"
#include "engine/scene_messages.h"
#include "engine/text_excerpt.h"
#include "platform/input_file.h"

namespace citydrive {

namespace {

constexpr std::array<const char*, 4> kOverlayTargets = {"@skip-video", "@rate", "@rate-later", "@rate-never"};
// "for" is listed as an allowed key although it is no step of its own; ReadStep leaves it out when
// it looks for the step's kind.
constexpr std::array<const char*, 9> kStepKeys = {"wait",     "press", "hold", "for", "click",
                                                  "teleport", "focus", "dump", "quit"};

/// Longest piece of the script's own text a message quotes.
constexpr size_t kQuoted = 48;

// Carries a message from the helpers up to Parse, which alone knows the step's index. Parse
// catches no other exception type, so the helpers test a value's type before they convert it.
struct StepError {
    std::string message;
};

// Being noreturn, it lets callers go on after a check as if the value were good, as KeyOf does
// when it dereferences the key.
[[noreturn]] void Fail(std::string message) {
    throw StepError{std::move(message)};
}

std::string Shown(const nlohmann::json& value) {
    return DescribeJson(value);
}

double Seconds(const nlohmann::json& value, const char* what) {
    if (!value.is_number())
        Fail(fmt::format("\"{}\" must be a number of seconds, got {}", what, Shown(value)));
    const double s = value.get<double>();
    // Both ends are accepted: 0 and exactly kMaxStepSeconds pass.
    if (!std::isfinite(s) || s < 0.0 || s > InputScript::kMaxStepSeconds)
        Fail(fmt::format("\"{}\" must be between 0 and {} seconds, got {}", what,
                         InputScript::kMaxStepSeconds, Shown(value)));
    return s;
}

Key KeyOf(const nlohmann::json& value) {
    if (!value.is_string())
        Fail(fmt::format("a key name must be a text such as \"W\", got {}", Shown(value)));
    const std::string name = value.get<std::string>();
    const std::optional<Key> key = KeyFromName(name);
    if (!key)
        Fail(fmt::format(
            "unknown key \"{}\" (keys are named like \"W\", \"Escape\", \"Space\", \"UpArrow\", \"1\")",
            TextExcerpt(name, kQuoted)));
    return *key;
}

std::string ObjectReference(const nlohmann::json& value, const char* kind) {
    if (!value.is_string())
        Fail(fmt::format("\"{}\" takes an object reference \"#id\", got {}", kind, Shown(value)));
    const std::string ref = value.get<std::string>();
    // The "#" needs at least one character after it. Only the form is checked here, not whether
    // such an object exists.
    if (ref.size() < 2 || ref[0] != '#')
        Fail(fmt::format("\"{}\" takes an object reference \"#id\", got \"{}\"", kind,
                         TextExcerpt(ref, kQuoted)));
    return ref;
}

ScriptStep ReadStep(const nlohmann::json& step) {
    if (!step.is_object())
        Fail(fmt::format("a step must be an object such as {{\"wait\": 1}}, got {}", Shown(step)));
    // Unknown keys are refused before the kind is looked for, so a misspelt "wiat" is named in the
    // message instead of being reported as a missing step.
    for (const auto& [key, value] : step.items()) {
        bool known = false;
        for (const char* k : kStepKeys) known = known || key == k;
        if (!known)
            Fail(
                fmt::format("unknown key \"{}\" (steps are wait, press, hold with for, click, teleport, "
                            "focus, dump, quit)",
                            TextExcerpt(key, kQuoted)));
    }
    std::vector<const char*> kinds;
    for (const char* k : {"wait", "press", "hold", "click", "teleport", "focus", "dump", "quit"})
        if (step.contains(k)) kinds.push_back(k);
    if (kinds.empty()) Fail("a step needs one of wait, press, hold, click, teleport, focus, dump or quit");
    // The message names the first two kinds in the order of the list above, which need not be
    // their order in the script.
    if (kinds.size() > 1)
        Fail(fmt::format("a step does one thing; this one has both \"{}\" and \"{}\"", kinds[0], kinds[1]));
    const std::string kind = kinds[0];
    if (step.contains("for") && kind != "hold") Fail("\"for\" belongs to a hold step");

    ScriptStep out;
    const nlohmann::json& value = step.at(kind);
    if (kind == "wait") {
        out.kind = ScriptStep::Kind::Wait;
        out.seconds = Seconds(value, "wait");
    } else if (kind == "press") {
        out.kind = ScriptStep::Kind::Press;
        out.keys.push_back(KeyOf(value));
    } else if (kind == "hold") {
        out.kind = ScriptStep::Kind::Hold;
        // A list and a single name both end up in keys; the list keeps its order and any repeats.
        if (value.is_array()) {
            if (value.empty()) Fail("\"hold\" needs at least one key");
            for (const auto& k : value) out.keys.push_back(KeyOf(k));
        } else {
            out.keys.push_back(KeyOf(value));
        }
        if (!step.contains("for")) Fail("a hold step needs \"for\": the seconds to hold");
        out.seconds = Seconds(step.at("for"), "for");
    } else if (kind == "click") {
        out.kind = ScriptStep::Kind::Click;
        // Overlay names are tried first, because ObjectReference refuses text that does not start
        // with "#".
        if (value.is_string() && IsOverlayTarget(value.get<std::string>()))
            out.target = value.get<std::string>();
        else
            out.target = ObjectReference(value, "click");
    } else if (kind == "teleport") {
        out.kind = ScriptStep::Kind::Teleport;
        if (value.is_array()) {
            if (value.size() != 3) Fail(fmt::format("\"teleport\" takes [x, y, z], got {}", Shown(value)));
            Vec3 p;
            for (int i = 0; i < 3; ++i) {
                // The type is tested first, since get<double> throws on anything but a number or
                // boolean. The range test is written as a negated <=, so a value that does not
                // compare at all is refused too.
                if (!value[i].is_number() ||
                    !(std::abs(value[i].get<double>()) <= InputScript::kMaxCoordinate))
                    Fail(fmt::format("\"teleport\" takes three numbers [x, y, z] within +-{}, got {}",
                                     InputScript::kMaxCoordinate, Shown(value)));
                p[i] = static_cast<float>(value[i].get<double>());
            }
            out.point = p;
        } else {
            out.target = ObjectReference(value, "teleport");
        }
    } else if (kind == "focus") {
        out.kind = ScriptStep::Kind::Focus;
        if (!value.is_boolean()) Fail(fmt::format("\"focus\" takes true or false, got {}", Shown(value)));
        out.focused = value.get<bool>();
    } else if (kind == "dump") {
        out.kind = ScriptStep::Kind::Dump;
        if (!value.is_string() || value.get<std::string>().empty())
            Fail(fmt::format("\"dump\" takes the name of the file to write, got {}", Shown(value)));
        out.target = value.get<std::string>();
    } else {
        out.kind = ScriptStep::Kind::Quit;
        // This compares with the JSON value true, so false, 1 and "true" are all refused.
        if (value != true) Fail(fmt::format("\"quit\" takes true, got {}", Shown(value)));
    }
    return out;
}

// A single key is written as plain text and several as a list; ReadStep takes either form.
nlohmann::ordered_json KeysJson(const std::vector<Key>& keys) {
    if (keys.size() == 1) return KeyName(keys[0]);
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (Key k : keys) list.push_back(KeyName(k));
    return list;
}

// Seconds as written by a recording: frames of 1/60 s survive four decimals (the error stays far below
// half a frame), and the text stays short.
double Rounded(double seconds) {
    // One frame, 0.016666... s, becomes 0.0167; times 60 that is 1.002, which still rounds to one
    // frame.
    return std::round(seconds * 1e4) / 1e4;
}

}  // namespace

bool IsOverlayTarget(const std::string& target) {
    for (const char* t : kOverlayTargets)
        if (target == t) return true;
    return false;
}

std::optional<InputScript> InputScript::Parse(const std::string& text, const std::string& source,
                                              std::string& error) {
    JsonReader::Result read = JsonReader::Parse(text, kMaxDepth);
    if (!read.ok()) {
        error = fmt::format("{}: not a JSON text: {}", source, read.error);
        return std::nullopt;
    }
    // A JSON object in the document holds each key once, so a repeat such as {"wait": 1, "wait":
    // 2} shows up only in this list. The first one found is reported.
    if (!read.duplicates.empty()) {
        const JsonReader::DuplicateKey& d = read.duplicates.front();
        error = fmt::format("{}: {}: the key \"{}\" is given twice in one step", source, d.path, d.key);
        return std::nullopt;
    }
    const nlohmann::json& json = *read.document;
    if (!json.is_array()) {
        error = fmt::format(
            "{}: a script is a JSON list of steps, such as [{{\"wait\": 1}}, {{\"quit\": true}}]", source);
        return std::nullopt;
    }
    InputScript script;
    for (size_t i = 0; i < json.size(); ++i) {
        try {
            script.steps.push_back(ReadStep(json[i]));
        } catch (const StepError& e) {
            error = fmt::format("{}: step [{}]: {}", source, i, e.message);
            return std::nullopt;
        }
    }
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
    std::string why;
    // The reason in why completes the sentence "it ..." in the message below, so it has to read as
    // a verb phrase.
    const std::optional<std::string> text = InputFile::Read(path, kMaxFileBytes, why);
    if (!text) {
        error = fmt::format("{}: cannot read the script: it {}", path, why);
        return std::nullopt;
    }
    return Parse(*text, path, error);
}

// The ordered JSON type keeps keys as they were inserted, so "hold" is written before "for"; the
// plain type would sort them the other way round.
nlohmann::ordered_json InputScript::ToJson() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const ScriptStep& s : steps) {
        nlohmann::ordered_json step;
        switch (s.kind) {
            case ScriptStep::Kind::Wait:
                step["wait"] = Rounded(s.seconds);
                break;
            case ScriptStep::Kind::Press:
                // at() throws on a press step without a key instead of reading past the end of the
                // list.
                step["press"] = KeyName(s.keys.at(0));
                break;
            case ScriptStep::Kind::Hold:
                step["hold"] = KeysJson(s.keys);
                step["for"] = Rounded(s.seconds);
                break;
            case ScriptStep::Kind::Click:
                step["click"] = s.target;
                break;
            case ScriptStep::Kind::Teleport:
                // Coordinates win over a target; ReadStep fills in only one of the two.
                if (s.point)
                    step["teleport"] = {s.point->x, s.point->y, s.point->z};
                else
                    step["teleport"] = s.target;
                break;
            case ScriptStep::Kind::Focus:
                step["focus"] = s.focused;
                break;
            case ScriptStep::Kind::Dump:
                step["dump"] = s.target;
                break;
            case ScriptStep::Kind::Quit:
                step["quit"] = true;
                break;
        }
        list.push_back(std::move(step));
    }
    return list;
}

std::string InputScript::ToText() const {
    const nlohmann::ordered_json list = ToJson();
    if (list.empty()) return "[]\n";
    std::string out = "[\n";
    // Each step is dumped on its own line, with a comma after all but the last because JSON allows
    // no trailing comma. A wait and a quit give two indented lines between the brackets.
    for (size_t i = 0; i < list.size(); ++i)
        out += "  " + list[i].dump() + (i + 1 < list.size() ? ",\n" : "\n");
    return out + "]\n";
}

}  // namespace citydrive
