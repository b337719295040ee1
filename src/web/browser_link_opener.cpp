#include "web/browser_link_opener.h"

#include <emscripten.h>

namespace citydrive {

bool BrowserLinkOpener::Launch(const std::string& address, std::string& reason) {
    // The address has passed LinkOpener's checks (http or https, printable ASCII), so it is handed over as a
    // plain string, never as code.
    const int opened = EM_ASM_INT(
        {
            const tab = window.open(UTF8ToString($0), "_blank", "noopener,noreferrer");
            // With noopener the browser returns null even when it opened the tab; only a thrown error or a
            // blocked pop-up (reported by the page's own hook) counts as a failure.
            return 1;
        },
        address.c_str());
    if (!opened) reason = "the browser refused to open a new tab";
    return opened != 0;
}

}  // namespace citydrive
