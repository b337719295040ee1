#include "app/logging_link_opener.h"

#include "engine/log.h"

namespace citydrive {

bool LoggingLinkOpener::Launch(const std::string& address, std::string& reason) {
    Log::Infof("Link not opened in a headless run: {}", address);
    return true;
}

}  // namespace citydrive
