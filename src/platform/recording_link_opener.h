#pragma once
#include <string>
#include <vector>

#include "platform/link_opener.h"

namespace citydrive {

/// Records the addresses it would open instead of opening them; the same checks as the real opener.
class RecordingLinkOpener : public LinkOpener {
  public:
    /// Every address opened, in order.
    const std::vector<std::string>& Opened() const { return opened_; }
    /// Every address refused, in order.
    const std::vector<std::string>& Refused() const { return refused_; }
    /// Makes every later launch fail as if the opener were missing; false by default.
    void SetLaunchFails(bool fails) { launchFails_ = fails; }
    void Clear();

  protected:
    bool Launch(const std::string& address, std::string& reason) override;
    void OnRefused(const std::string& address, const std::string& reason) override;

  private:
    std::vector<std::string> opened_;
    std::vector<std::string> refused_;
    bool launchFails_ = false;
};

}  // namespace citydrive
