/*
 * Seeds the material from the registered fields in Awake, then picks the colour and words to draw
 * afresh on each call.
 */
#include "engine/models/renderer.h"

#include "engine/type_registry.h"
#include "engine/ui/text.h"

namespace citydrive {

void Renderer::Awake() {
    material.color = color;
    // A texture already in the slot wins over the field.
    if (texture && !material.GetTexture("_MainTex")) material.SetTexture("_MainTex", texture);
}

Color Renderer::drawColor() const {
    if (TextureRef main = material.GetTexture("_MainTex")) {
        Color c = main->color;
        // Alphas multiply (0.5 and 0.5 give 0.25), while red, green and blue come from the texture
        // alone.
        c.a *= color.a;
        return c;
    }
    return color;
}

const std::string& Renderer::shownLabel() const {
    // Once the text is destroyed, `label` shows again.
    return labelText != nullptr && !labelText->destroyed() ? labelText->text : label;
}

CITYDRIVE_COMPONENT(Renderer) {
    type.Field("size", &Renderer::size)
        .Field("color", &Renderer::color)
        .Field("texture", &Renderer::texture)
        .Field("shape", &Renderer::shape)
        .Field("layer", &Renderer::layer)
        .Field("label", &Renderer::label)
        .Field("labelText", &Renderer::labelText);
}

}  // namespace citydrive
