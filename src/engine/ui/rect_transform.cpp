/*
 * Resolves a UI element's rectangle from its ancestors' and registers the layout fields.
 */
#include "engine/ui/rect_transform.h"

#include "engine/type_registry.h"

namespace citydrive {

RectTransform::Rect RectTransform::CanvasRect() const {
    Rect parentRect{0, 0, kCanvasWidth, kCanvasHeight};
    // Ancestors without a RectTransform are skipped; the nearest one with it resolves its own
    // rectangle recursively, and the full canvas serves when there is none.
    for (Transform* p = transform().parent(); p; p = p->parent()) {
        if (auto* r = p->gameObject().GetComponent<RectTransform>()) {
            parentRect = r->CanvasRect();
            break;
        }
    }
    const float ax0 = parentRect.x + parentRect.width * anchorMin.x;
    const float ay0 = parentRect.y + parentRect.height * anchorMin.y;
    const float ax1 = parentRect.x + parentRect.width * anchorMax.x;
    const float ay1 = parentRect.y + parentRect.height * anchorMax.y;
    // Anchors 0 and 1 across the 1280 canvas with sizeDelta.x -20 give w = 1260; a centred pivot
    // puts px at 640, so x = 640 - 630 = 10.
    const float w = (ax1 - ax0) + sizeDelta.x;
    const float h = (ay1 - ay0) + sizeDelta.y;
    const float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
    const float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

CITYDRIVE_COMPONENT(RectTransform) {
    type.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("pivot", &RectTransform::pivot);
}

}  // namespace citydrive
