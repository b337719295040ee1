#pragma once
// Listener lists for UI events (a button's onClick, a toggle's onValueChanged). Listeners wired in the scene
// file call registered operations by name; code adds and removes its own at run time.
#include <functional>
#include <string>
#include <vector>

#include "engine/type_registry.h"

namespace citydrive {

/// A listener set in the scene file: an operation of a component, with its fixed argument.
struct PersistentCall {
    Component* target = nullptr;  ///< component whose operation is called
    std::string method;           ///< registered operation name
    OperationArg arg;             ///< fixed argument (monostate for none)
    bool passValue = false;       ///< a value event hands its value instead of `arg`
    void Call() const;
    template <class V>
    void CallWith(V value) const;
};

template <class... V>
class EventT {
  public:
    using Listener = std::function<void(V...)>;
    /// Adds a run-time listener; the returned id removes it.
    int AddListener(Listener l) {
        listeners_.push_back({++lastId_, std::move(l)});
        return lastId_;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const auto& e) { return e.first == id; });
    }
    /// Removes the run-time listeners (the scene file's stay, as engines do).
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size() + persistent.size(); }

    void Invoke(V... values) const {
        for (const auto& call : persistent) {
            if (call.target && call.target->destroyed()) continue;
            if constexpr (sizeof...(V) == 1) {
                if (call.passValue) {
                    call.CallWith(values...);
                    continue;
                }
            }
            call.Call();
        }
        const auto copy = listeners_;
        for (const auto& [id, l] : copy) l(values...);
    }

    std::vector<PersistentCall> persistent;  ///< wired in the scene file, called first in their order

  private:
    std::vector<std::pair<int, Listener>> listeners_;
    int lastId_ = 0;
};

using Event = EventT<>;

template <class V>
void PersistentCall::CallWith(V value) const {
    if (!target || target->destroyed()) return;
    const TypeInfo* info = target->typeInfo();
    const OperationInfo* op = info ? info->FindOperation(method) : nullptr;
    if (op) op->call(*target, OperationArg{value});
}

}  // namespace citydrive
