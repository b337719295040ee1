#pragma once
// Wording of scene-file problems: "<file>: <JSON path>: <what is wrong>", with the offending value shown
// short enough to read on one line.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace citydrive {

/// "<label>: <path>: <text>", or "<label>: <text>" when the path is empty.
std::string SceneMessage(const std::string& label, const std::string& path, const std::string& text);
/// A value as a message shows it after "got": short values as JSON, long ones summarised.
std::string DescribeJson(const nlohmann::json& value);
/// "a, b, c", or "none" for an empty list.
std::string JoinNames(const std::vector<std::string>& names);
/// The candidate a misspelt name most likely meant (case or up to two edits away), or "".
std::string ClosestName(std::string_view name, const std::vector<std::string>& candidates);
/// " (did you mean \"X\"?)" for the closest candidate, or "".
std::string DidYouMean(std::string_view name, const std::vector<std::string>& candidates);

}  // namespace citydrive
