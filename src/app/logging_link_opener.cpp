/*
 * Keeps each address handed to Launch, prints a note and returns true, leaving `reason` untouched.
 */
#include "app/logging_link_opener.h"

#include "app/front_end_notes.h"

namespace citydrive {

bool LoggingLinkOpener::Launch(const std::string& address, std::string& reason) {
    logged_.push_back(address);
    FrontEndNotef("Link not opened in a headless or autopilot run: {}", address);
    return true;
}

}  // namespace citydrive
