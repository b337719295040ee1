#pragma once
#include <string>

namespace citydrive {

/// Minutes, seconds and hundredths of `time` seconds as "mm:ss:hh" ("01:15:50" for 75.5). The hundredths
/// are rounded on their own and never carry into the seconds: 9.996 shows as "00:09:00". Used by the mission
/// hub's FormatTime.
std::string FormatMissionTime(float time);

/// The whole seconds within the minute of `time`, at least two digits ("15" for 75.5, "-01" for -1.5). Used
/// by the mission hub's FormatTimeShort.
std::string FormatMissionTimeShort(float time);

}  // namespace citydrive
