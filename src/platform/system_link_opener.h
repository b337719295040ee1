#pragma once
#include <string>

#include "platform/link_opener.h"

namespace citydrive {

/// Opens addresses with the desktop's opener (`xdg-open`), started directly with posix_spawnp: the address is
/// one argument of its own and no shell ever reads it. The opener runs on its own; a small thread reaps it.
class SystemLinkOpener : public LinkOpener {
  public:
    /// `program` is looked up in PATH; "xdg-open" unless a test or a packager chooses another.
    explicit SystemLinkOpener(std::string program = "xdg-open");

    const std::string& Program() const { return program_; }

  protected:
    bool Launch(const std::string& address, std::string& reason) override;

  private:
    std::string program_;
};

}  // namespace citydrive
