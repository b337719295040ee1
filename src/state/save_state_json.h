#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "state/save_state.h"

namespace citydrive {

/// The record as one JSON object for the tools: keys are the field names in record order, lists are arrays
/// (null when absent), and the float is a number that reads back to the same bits. JSON has no infinity or
/// NaN, so those floats are the strings "INF", "-INF" and "NaN", as in the XML form.
nlohmann::ordered_json SaveStateToJson(const SaveState& state);

/// Reads the object written by SaveStateToJson. Missing keys keep the defaults and unknown keys are ignored;
/// a value of the wrong kind or range makes it unreadable and `whyNot` names the key.
std::optional<SaveState> SaveStateFromJson(const nlohmann::json& json, std::string& whyNot);

}  // namespace citydrive
