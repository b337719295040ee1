#pragma once
#include "platform/link_opener.h"

namespace citydrive {

/// Opens checked addresses in a new browser tab, never in the game's own: the page stays where it is, and
/// the new tab gets no handle back to it (noopener).
class BrowserLinkOpener final : public LinkOpener {
  protected:
    bool Launch(const std::string& address, std::string& reason) override;
};

}  // namespace citydrive
