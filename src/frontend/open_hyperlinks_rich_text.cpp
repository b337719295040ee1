/*
 * Looks up each pointer press in one rich text and opens the link found there.
 */
#include "frontend/open_hyperlinks_rich_text.h"

#include "engine/input.h"
#include "engine/models/camera.h"
#include "engine/type_registry.h"
#include "engine/ui/rich_text_links.h"
#include "engine/ui/text.h"
#include "frontend/open_address.h"

namespace citydrive {

void OpenHyperlinksRichText::Update() {
    const Input& input = Input::Current();
    // Sends on presses anywhere on the canvas; FindLinkAt decides whether one hit a link.
    if (input.GetMouseButtonDown()) OnPointerClick(input.pointerPosition());
}

void OpenHyperlinksRichText::OnPointerClick(Vec2 canvasPoint) {
    // The text can be destroyed while this pointer is still set, so both states are tested.
    if (pText == nullptr || pText->destroyed()) return;
    const std::string link = FindLinkAt(*pText, canvasPoint);
    if (link.empty()) return;
    OpenAddress(link, "OpenHyperlinksRichText");
}

CITYDRIVE_COMPONENT(OpenHyperlinksRichText) {
    type.Field("pText", &OpenHyperlinksRichText::pText).Field("pCamera", &OpenHyperlinksRichText::pCamera);
}

}  // namespace citydrive
