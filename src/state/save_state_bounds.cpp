#include "state/save_state_bounds.h"

#include <fmt/format.h>

#include <cmath>
#include <initializer_list>
#include <variant>

namespace citydrive {

namespace {

/// The values a whole-number field (or each entry of a list) may hold: a range, or a few markers.
struct IntRule {
    std::string_view field;
    int32_t low;
    int32_t high;
    std::vector<int32_t> markers;  ///< when not empty, only these (low and high are unused)
    const char* meaning;           ///< the bounds in words, for the log
};

bool Allowed(const IntRule& rule, int32_t value) {
    if (rule.markers.empty()) return value >= rule.low && value <= rule.high;
    for (int32_t marker : rule.markers)
        if (value == marker) return true;
    return false;
}

/// Every field with bounds. Money and the counters may hold any number; the fields kept only for old
/// saves are not read, so nothing is asked of them.
const std::vector<IntRule>& IntRules() {
    static const std::vector<IntRule> rules{
        {"cars", 0, 0, {0, 1}, "0 or 1"},
        {"bigMoneyPickup", 0, 0, {0, 3}, "0 or 3"},
        {"qualityGraphics", 0, 2, {}, "0 to 2"},
        {"youtubeButtonPressed", 0, 0, {0, 3}, "0 or 3"},
        {"instagramButtonPressed", 0, 0, {0, 3}, "0 or 3"},
        {"facebookButtonPressed", 0, 0, {0, 3}, "0 or 3"},
        {"twitterButtonPressed", 0, 0, {0, 3}, "0 or 3"},
        {"userAcceptedPrivacyPolicy", 0, 0, {0, 3}, "0 or 3"},
        {"userConsentPersonalisedAds", 0, 2, {}, "0 to 2"},
        {"policeMissionsList", 0, 0, {0, 1}, "0 or 1"},
        {"checkpointsMissionsList", 0, 0, {0, 1}, "0 or 1"},
        {"collectMissionsList", 0, 0, {0, 1}, "0 or 1"},
        {"vanMissionsList", 0, 0, {0, 1}, "0 or 1"},
        {"busMissionsList", 0, 0, {0, 1}, "0 or 1"},
        {"taxiMissionsList", 0, 0, {0, 1}, "0 or 1"},
    };
    return rules;
}

const IntRule* RuleFor(std::string_view field) {
    for (const IntRule& rule : IntRules())
        if (rule.field == field) return &rule;
    return nullptr;
}

}  // namespace

std::vector<std::string> SaveStateBounds::FallBack(SaveState& state) {
    const SaveState defaults;
    std::vector<std::string> changed;
    for (const SaveStateField& field : SaveStateFields()) {
        if (auto* member = std::get_if<float SaveState::*>(&field.member)) {
            // The view distance: a distance, so finite and more than nothing.
            float& value = state.**member;
            if (!std::isfinite(value) || value <= 0.0f) {
                changed.push_back(fmt::format("{} {} (a distance above 0)", field.name, value));
                value = defaults.**member;
            }
            continue;
        }
        const IntRule* rule = RuleFor(field.name);
        if (rule == nullptr) continue;
        if (auto* member = std::get_if<int32_t SaveState::*>(&field.member)) {
            int32_t& value = state.**member;
            if (!Allowed(*rule, value)) {
                changed.push_back(fmt::format("{} {} ({})", field.name, value, rule->meaning));
                value = defaults.**member;
            }
        } else if (auto* list = std::get_if<SharedIntList SaveState::*>(&field.member)) {
            const SharedIntList& entries = state.**list;
            if (!entries) continue;
            for (size_t i = 0; i < entries->size(); ++i) {
                int32_t& value = (*entries)[i];
                if (Allowed(*rule, value)) continue;
                changed.push_back(fmt::format("{}[{}] {} ({})", field.name, i, value, rule->meaning));
                value = 0;
            }
        }
    }
    return changed;
}

std::string SaveStateBounds::Describe(const std::vector<std::string>& changed) {
    // A damaged list may hold thousands: the first few say what is wrong.
    constexpr size_t kNamed = 8;
    std::string line;
    for (size_t i = 0; i < changed.size() && i < kNamed; ++i) line += (i ? ", " : "") + changed[i];
    if (changed.size() > kNamed) line += fmt::format(" and {} more", changed.size() - kNamed);
    return line;
}

}  // namespace citydrive
