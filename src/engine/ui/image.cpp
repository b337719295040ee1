/*
 * Registers the picture's sprite, tint, fill share and press blocking as fields scenes can set.
 */
#include "engine/ui/image.h"

#include "engine/type_registry.h"

namespace citydrive {

CITYDRIVE_COMPONENT(Image) {
    type.Field("sprite", &Image::sprite)
        .Field("color", &Image::color)
        .Field("fillAmount", &Image::fillAmount)
        .Field("raycastTarget", &Image::raycastTarget);
}

}  // namespace citydrive
