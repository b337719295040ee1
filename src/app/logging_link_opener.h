#pragma once
#include "platform/link_opener.h"

namespace citydrive {

/// The link opener of headless runs: an address that passes the checks is written to standard error instead
/// of being opened, so an unattended run never starts a browser.
class LoggingLinkOpener : public LinkOpener {
  protected:
    bool Launch(const std::string& address, std::string& reason) override;
};

}  // namespace citydrive
