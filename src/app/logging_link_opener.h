#pragma once
#include <string>
#include <vector>

#include "platform/link_opener.h"

namespace citydrive {

/// The link opener of unattended runs (headless, or the autopilot's demo in a window): an address that
/// passes the checks is kept and written to standard error instead of being opened, so such a run never
/// starts the player's browser.
class LoggingLinkOpener : public LinkOpener {
  public:
    /// Every address that would have been opened, in order.
    const std::vector<std::string>& Logged() const { return logged_; }

  protected:
    bool Launch(const std::string& address, std::string& reason) override;

  private:
    std::vector<std::string> logged_;
};

}  // namespace citydrive
