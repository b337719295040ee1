/*
 * Passes a control's address to OpenAddress and ignores the result, because failures are logged
 * there.
 */
#include "frontend/open_url_script.h"

#include "engine/type_registry.h"
#include "frontend/open_address.h"

namespace citydrive {

void OpenURLScript::OpenURL(std::string val) {
    OpenAddress(val, "OpenURLScript");
}

CITYDRIVE_COMPONENT(OpenURLScript) {
    type.Operation("OpenURL", &OpenURLScript::OpenURL);
}

}  // namespace citydrive
