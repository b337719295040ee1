/*
 * Sends addresses to the engine's link opener with logged failures, and chooses between two store
 * addresses.
 */
#include "frontend/open_address.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "platform/link_opener.h"

namespace citydrive {

bool OpenAddress(const std::string& address, const char* caller) {
    // A call made while no engine runs ends in a warning and false.
    Engine* engine = Engine::CurrentOrNull();
    if (engine == nullptr) {
        Log::Warningf("{}: no engine is running; no address is opened", caller);
        return false;
    }
    LinkOpener& links = engine->services().links();
    if (links.Open(address)) return true;
    Log::Warningf("{}: {}", caller, links.LastError());
    return false;
}

// Returns a reference to one of the arguments, so the result must not be kept longer than the
// strings passed in.
const std::string& StoreAddress(bool buildForGoogleStore, const std::string& googleAddress,
                                bool buildForHuaweiStore, const std::string& huaweiAddress) {
    if (!buildForGoogleStore && buildForHuaweiStore) return huaweiAddress;
    return googleAddress;
}

}  // namespace citydrive
