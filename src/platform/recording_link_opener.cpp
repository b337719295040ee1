/*
 * Notes accepted and refused addresses in two lists instead of starting a browser.
 */
#include "platform/recording_link_opener.h"

namespace citydrive {

bool RecordingLinkOpener::Launch(const std::string& address, std::string& reason) {
    // An address that fails here enters neither list.
    if (launchFails_) {
        reason = "the opener is set to fail";
        return false;
    }
    opened_.push_back(address);
    return true;
}

void RecordingLinkOpener::OnRefused(const std::string& address, const std::string& reason) {
    refused_.push_back(address);
}

void RecordingLinkOpener::Clear() {
    // launchFails_ and LastError() stay as they are.
    opened_.clear();
    refused_.clear();
}

}  // namespace citydrive
