/*
 * Runs a listener wired in the scene file with its fixed argument; a null or destroyed target is
 * skipped silently, an unregistered operation name is logged.
 */
#include "engine/event.h"

#include "engine/log.h"

namespace citydrive {

void PersistentCall::Call() const {
    if (!target || target->destroyed()) return;
    const TypeInfo* info = target->typeInfo();
    const OperationInfo* op = info ? info->FindOperation(method) : nullptr;
    if (!op) {
        Log::Errorf("Listener: {} on '{}' has no operation '{}'", target->typeName(),
                    target->gameObject().name(), method);
        return;
    }
    op->call(*target, arg);
}

}  // namespace citydrive
