#pragma once
// The values each field of the save record can mean. A stored record is read as it was written (the
// stored form keeps whatever it holds), but the game plays only on values it knows: a marker that is
// neither yes nor no (a gift flag of 2), a consent answer or quality index that does not exist, a view
// distance that is not a distance (NaN). Those fall back to the field's default, and the player's log says
// which, once per load.
#include <string>
#include <vector>

#include "state/save_state.h"

namespace citydrive {

class SaveStateBounds {
  public:
    /// Sets every field of `state` that holds a value outside its bounds to its default, and every list
    /// entry outside them to 0 (no). Returns one description per value changed, "qualityGraphics 99 (0 to
    /// 2)", in field order; empty when all were in bounds.
    static std::vector<std::string> FallBack(SaveState& state);

    /// The descriptions joined into one line for the log.
    static std::string Describe(const std::vector<std::string>& changed);
};

}  // namespace citydrive
