/*
 * Builds the texts of scene problems: the message line, a short form of a JSON value, and a guess
 * at a misspelt name. DidYouMean wraps ClosestName, which tries a match without regard to case
 * before it counts edits. All functions are free of shared state, so they can be called in any
 * order.
 */
#include "engine/scene_messages.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "engine/text_excerpt.h"

namespace citydrive {

namespace {
// Bytes of JSON text, quotes included, that DescribeJson shows unshortened.
constexpr size_t kShortValue = 48;
/// Keys an object's summary names before it only counts them.
constexpr size_t kKeysShown = 8;

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters: tolower is undefined for negative values, which a plain char can hold in
    // non-ASCII text.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

/// Edits (insert, delete, replace, swap of neighbours) between two names.
size_t EditDistance(std::string_view a, std::string_view b) {
    // d[i][j] is the number of edits between the first i characters of `a` and the first j of `b`;
    // row and column 0 stand for an empty prefix.
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        for (size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min(
                {d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            // Counts two swapped neighbours as one edit: "Ctiy" to "City" takes d[1][1] + 1 = 1,
            // where two replacements would cost 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}
}  // namespace

std::string SceneMessage(const std::string& label, const std::string& path, const std::string& text) {
    if (path.empty()) return label + ": " + text;
    return label + ": " + path + ": " + text;
}

std::string DescribeJson(const nlohmann::json& value) {
    // The replace handler is needed because dump throws on invalid UTF-8 by default, and this runs
    // while an error is being worded.
    const std::string dumped = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (dumped.size() <= kShortValue) return dumped;
    // The excerpt loses the closing quote of the dumped string, so one is put back.
    if (value.is_string()) return TextExcerpt(dumped, kShortValue - 4) + "\"";
    if (value.is_array()) return "a list of " + std::to_string(value.size()) + " values";
    if (value.is_object()) {
        std::vector<std::string> keys;
        for (const auto& [key, v] : value.items()) {
            // With 12 keys, eight are named and "... (12 keys)" follows; with exactly eight the
            // loop ends first and no count is added.
            if (keys.size() == kKeysShown) {
                keys.push_back("... (" + std::to_string(value.size()) + " keys)");
                break;
            }
            keys.push_back(TextExcerpt(key, kShortValue));
        }
        return "an object with keys " + JoinNames(keys);
    }
    return TextExcerpt(dumped, kShortValue);
}

std::string JoinNames(const std::vector<std::string>& names) {
    if (names.empty()) return "none";
    std::string out;
    for (const auto& n : names) {
        if (!out.empty()) out += ", ";
        out += n;
    }
    return out;
}

std::string ClosestName(std::string_view name, const std::vector<std::string>& candidates) {
    const std::string lower = Lower(name);
    // Short names are too easily "close" to anything: they get one edit, longer ones two.
    const size_t allowed = name.size() <= 4 ? 1 : 2;
    std::string best;
    // Starts one past the limit, so only distances within it can win; on a tie the earlier
    // candidate stays.
    size_t bestDistance = allowed + 1;
    for (const auto& c : candidates) {
        if (Lower(c) == lower) return c;
        // Lengths further apart than the edits allowed cannot match; skipping them keeps a hostile
        // megabyte-long name from costing a table of its length times every candidate's.
        const size_t apart = name.size() > c.size() ? name.size() - c.size() : c.size() - name.size();
        if (apart > allowed) continue;
        // Case counts as an edit here: "cty" against "City" is 2, over the limit of 1 for a short
        // name, so nothing is suggested.
        const size_t d = EditDistance(name, c);
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    return best;
}

std::string DidYouMean(std::string_view name, const std::vector<std::string>& candidates) {
    const std::string closest = ClosestName(name, candidates);
    return closest.empty() ? std::string() : " (did you mean \"" + closest + "\"?)";
}

}  // namespace citydrive
