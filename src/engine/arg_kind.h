#pragma once
#include <string_view>

namespace citydrive {

/// The kind of value an operation called by name takes, or an event hands its listeners.
enum class ArgKind { None, Int, Float, Bool, Text, Object, Component };

ArgKind ArgKindFromName(std::string_view name);
const char* ArgKindName(ArgKind kind);

}  // namespace citydrive
