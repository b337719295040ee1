/*
 * Converts the save record to and from a JSON object by walking the field table from
 * SaveStateFields, so neither direction names a field itself. Each table entry holds a pointer to
 * member in a variant, and std::visit picks the overload of WriteJson or ReadJson for its type:
 * int32_t, float or SharedIntList. Reading fills a fresh SaveState and hands it back only when
 * each key that is present converts, so a caller never gets a half-read record.
 */
#include "state/save_state_json.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/scene_messages.h"
#include "state/number_text.h"

namespace citydrive {

namespace {

// The shortest decimal of the float as a double, so the JSON text shows "0.1" rather than the float's full
// binary expansion; kept only when it still converts back to the same float.
double JsonFloat(float value) {
    std::string text = FloatText(value);
    // Stays 0.0 if the text cannot be parsed; a nonzero value then fails the comparison below and
    // is widened directly.
    double shortest = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), shortest);
    // For 0.1f the text gives the double 0.1, where plain widening would give 0.10000000149011612.
    // The sign is compared separately because -0.0 == 0.0 is true, and a lost minus sign would
    // change the bits.
    if (static_cast<float>(shortest) == value &&
        std::signbit(static_cast<float>(shortest)) == std::signbit(value)) {
        return shortest;
    }
    return static_cast<double>(value);
}

struct WriteJson {
    nlohmann::ordered_json& out;
    const SaveState& state;
    std::string key;

    void operator()(int32_t SaveState::*m) const { out[key] = state.*m; }
    void operator()(float SaveState::*m) const {
        float value = state.*m;
        if (std::isfinite(value)) {
            out[key] = JsonFloat(value);
        } else {
            out[key] = FloatText(value);
        }
    }
    void operator()(SharedIntList SaveState::*m) const {
        const SharedIntList& list = state.*m;
        // A null list becomes JSON null and an empty one becomes [], so the two stay distinct
        // through a round trip.
        out[key] = list ? nlohmann::ordered_json(*list) : nlohmann::ordered_json(nullptr);
    }
};

// The value as an int32_t, or empty when it does not fit or is not stored as an integer: 5 is
// accepted, 5.0 is refused.
std::optional<int32_t> JsonInt(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        // Unsigned values are checked in their own type. Read as int64_t, 18446744073709551615
        // would turn into -1 and pass the range check below.
        if (value.is_number_unsigned()) {
            auto n = value.get<uint64_t>();
            if (n > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
            return static_cast<int32_t>(n);
        }
        auto n = value.get<int64_t>();
        if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
            return std::nullopt;
        return static_cast<int32_t>(n);
    }
    return std::nullopt;
}

// Visitor for one field. Each overload returns true once the member is set, or false through Fail
// with the member left untouched.
struct ReadJson {
    SaveState& state;
    const nlohmann::json& value;
    const std::string& key;
    std::string& whyNot;

    bool Fail(std::string_view what) const {
        whyNot = fmt::format("key \"{}\": {} is not {}", key, DescribeJson(value), what);
        return false;
    }
    bool operator()(int32_t SaveState::*m) const {
        std::optional<int32_t> n = JsonInt(value);
        if (!n) return Fail("a 32-bit integer");
        state.*m = *n;
        return true;
    }
    bool operator()(float SaveState::*m) const {
        if (value.is_number()) {
            double d = value.get<double>();
            // Beyond this a double rounds to infinity as a float.
            const double limit = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
            // The limit lies halfway between the largest float, 2^128 - 2^104, and 2^128. A tie
            // there rounds up to infinity, hence the strict comparison; writing it negated also
            // refuses NaN.
            if (!(std::fabs(d) < limit)) return Fail("within the float range");
            state.*m = static_cast<float>(d);
            return true;
        }
        if (value.is_string()) {
            std::string text = value.get<std::string>();
            // Only these three spellings are accepted as strings, so a quoted "1.5" is refused.
            // The dereference below relies on ParseFloatText reading each of them.
            if (text == "INF" || text == "-INF" || text == "NaN") {
                state.*m = *ParseFloatText(text);
                return true;
            }
        }
        return Fail("a number, \"INF\", \"-INF\" or \"NaN\"");
    }
    bool operator()(SharedIntList SaveState::*m) const {
        if (value.is_null()) {
            (state.*m).reset();
            return true;
        }
        if (!value.is_array()) return Fail("an array of 32-bit integers or null");
        // Built aside and assigned only after the last entry converts, so a bad entry leaves the
        // field as it was.
        auto list = std::make_shared<std::vector<int32_t>>();
        for (const nlohmann::json& entry : value) {
            std::optional<int32_t> n = JsonInt(entry);
            if (!n) return Fail("an array of 32-bit integers or null");
            list->push_back(*n);
        }
        state.*m = std::move(list);
        return true;
    }
};

}  // namespace

nlohmann::ordered_json SaveStateToJson(const SaveState& state) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const SaveStateField& field : SaveStateFields()) {
        std::visit(WriteJson{out, state, std::string(field.name)}, field.member);
    }
    return out;
}

std::optional<SaveState> SaveStateFromJson(const nlohmann::json& json, std::string& whyNot) {
    if (!json.is_object()) {
        whyNot = "the save record must be a JSON object";
        return std::nullopt;
    }
    SaveState state;
    for (const SaveStateField& field : SaveStateFields()) {
        std::string key(field.name);
        auto it = json.find(key);
        if (it == json.end()) continue;
        if (!std::visit(ReadJson{state, *it, key, whyNot}, field.member)) return std::nullopt;
    }
    // A message left in the caller's string by an earlier failure must not outlive a successful
    // read.
    whyNot.clear();
    return state;
}

}  // namespace citydrive
