#pragma once
#include <map>
#include <string>

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/math.h"

namespace citydrive {

class Text;

/// A look with named texture slots ("_MainTex" is the main surface).
struct Material {
    Color color = Color::White();                ///< base tint
    std::map<std::string, TextureRef> textures;  ///< by slot name
    void SetTexture(const std::string& slot, TextureRef texture) { textures[slot] = std::move(texture); }
    TextureRef GetTexture(const std::string& slot) const {
        auto it = textures.find(slot);
        return it == textures.end() ? nullptr : it->second;
    }
};

enum class RenderShape { Box, Circle };

/// How an object is drawn from above: a rectangle or a circle of `size` in the ground plane, in the colour of
/// its material's "_MainTex" texture (or `color`), drawn in `layer` order.
class Renderer : public Component {
  public:
    Vec2 size{1.0f, 1.0f};         ///< width (x) and length (z), world units, default 1x1
    Color color = Color::White();  ///< default white
    TextureRef texture;            ///< initial "_MainTex", may be null
    std::string shape = "box";     ///< "box" or "circle"
    int layer = 0;                 ///< draw order, higher on top: 0 ground, 1 roads, 2 props, 3 actors
    std::string label;             ///< text drawn on it, may be empty
    /// A text (on this object, say) whose words are drawn on it in place of `label`, for a label the game
    /// writes as it runs (a price tag); default none.
    Text* labelText = nullptr;

    Material material;  ///< the instance material (skins change its "_MainTex")
    /// Colour the front end draws: the main texture's colour when there is one, else `color`.
    Color drawColor() const;
    RenderShape renderShape() const { return shape == "circle" ? RenderShape::Circle : RenderShape::Box; }
    /// The words drawn on it: those of `labelText` when it is set, else `label`.
    const std::string& shownLabel() const;

    void Awake() override;
};

}  // namespace citydrive
