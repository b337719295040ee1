#pragma once
// Scripts and checks written when every mission kind shared one row of screens name that row's objects
// (`#missionStartButton`). Each kind now has its own row; an old id stands for the same part of whichever
// kind's row is on screen, so those scripts go on working and the snapshot still reports them.
#include <string>
#include <string_view>
#include <vector>

namespace citydrive {

class SharedScreenIds {
  public:
    /// The per-kind ids the old id `retired` stands for, in the hub's kind order; empty when it is not one.
    static std::vector<std::string> CounterpartsOf(std::string_view retired);
    /// The old id that the per-kind id `id` is a counterpart of; empty when it is none.
    static std::string_view RetiredFor(std::string_view id);
    /// Every old id, in a fixed order.
    static std::vector<std::string_view> All();
};

}  // namespace citydrive
