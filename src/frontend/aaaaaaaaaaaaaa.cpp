/*
 * Passes the fixed kFreeMoney amount to the SaveManager instance.
 */
#include "frontend/aaaaaaaaaaaaaa.h"

#include "engine/log.h"
#include "engine/type_registry.h"
#include "state/save_manager.h"

namespace citydrive {

void AAAAAAAAAAAAAA::ZZZZZZZZZZFreeMoney() {
    if (SaveManager::Instance == nullptr) {
        Log::Warning("AAAAAAAAAAAAAA: no SaveManager; no money is added");
        return;
    }
    // This call dereferences Instance, so the null check above has to come first; without an
    // instance the press only logs a warning.
    SaveManager::Instance->GetMoney(kFreeMoney);
}

#ifdef CITYDRIVE_DEVELOPER_TOOLS
CITYDRIVE_COMPONENT(AAAAAAAAAAAAAA) {
    type.Operation("ZZZZZZZZZZFreeMoney", &AAAAAAAAAAAAAA::ZZZZZZZZZZFreeMoney);
}
#endif

}  // namespace citydrive
