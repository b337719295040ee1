#pragma once
// Whether what a run did is kept: the save record the preference store holds at the end must be the one the
// game plays on. A store that refused writes (a full disk, a read-only or unlockable store) leaves the
// game's record in memory only, and a run that reports its money as earned while the store holds a part of
// it has not succeeded.
#include <string>

namespace citydrive {

class Engine;

class KeptProgress {
  public:
    /// Empty when the stored record holds what the game's record does (or there is no save manager);
    /// otherwise what was not kept, e.g. "the store holds $ 1,500 of the $ 12,400 the game holds".
    static std::string Check(Engine& engine);
};

}  // namespace citydrive
