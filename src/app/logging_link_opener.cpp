/*
 * Notes the address and returns true, so the launch counts as done; reason stays untouched.
 */
#include "app/logging_link_opener.h"

#include "app/front_end_notes.h"

namespace citydrive {

bool LoggingLinkOpener::Launch(const std::string& address, std::string& reason) {
    FrontEndNotef("Link not opened in a headless run: {}", address);
    return true;
}

}  // namespace citydrive
