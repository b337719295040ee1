#pragma once
// Every address the front end sends the player to goes through the engine's link opener, which opens only
// http and https addresses; a refused or failed one is written to the log with the caller's name.
#include <string>

namespace citydrive {

/// Opens `address` through the current engine's link opener; false (and a warning naming `caller`) when it
/// was refused or could not be opened.
bool OpenAddress(const std::string& address, const char* caller);

/// The address of the store the build targets: Google when `buildForGoogleStore` is set, else Huawei when
/// `buildForHuaweiStore` is set, else Google. Apple addresses are never chosen.
const std::string& StoreAddress(bool buildForGoogleStore, const std::string& googleAddress,
                                bool buildForHuaweiStore, const std::string& huaweiAddress);

}  // namespace citydrive
