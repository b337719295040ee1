#pragma once
// An on-screen colour picker for trying colours while building a scene: while its picture in the bottom-
// right corner of the screen is held, the colour under the pointer becomes `setColor`.
//
// Textures carry no pixels of their own here, so the picture is generated when the picker wakes: hue
// across, brightness up, `textureWidth` x `textureHeight` pixels, tinted by the `colorPicker` texture's
// colour. Pixel reads wrap in both directions, as the picker's row arithmetic expects.
#include <cstdint>
#include <vector>

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/math.h"

namespace citydrive {

/// A small picture held as pixels, row 0 at the bottom.
struct PixelImage {
    int32_t width = 0;          ///< pixels; default 0
    int32_t height = 0;         ///< pixels; default 0
    std::vector<Color> pixels;  ///< row by row from the bottom, `width` x `height`

    /// The pixel at (`x`, `y`), both wrapped into the picture; white when it is empty.
    Color GetPixel(int32_t x, int32_t y) const;
};

class ColorPicker : public Component {
  public:
    /// Width of the grey ramp built beside the picker, pixels.
    static constexpr int32_t kSaturationWidth = 20;

    bool showPicker = false;              ///< draw the picker; default false
    Color setColor = Color::White();      ///< the colour picked; default white
    Color lastSetColor = Color::White();  ///< the colour picked last; default white
    TextureRef colorPicker;               ///< the picker's look; scene data, default none
    bool clickDown = false;               ///< the picker has been pressed; default false
    TextureRef displayPicker;             ///< the look drawn (the picker's own); default none
    int32_t positionLeft = 0;             ///< left edge on the screen, pixels; set every frame
    int32_t positionTop = 0;              ///< top edge from the top of the screen, pixels; set every frame
    int32_t textureWidth = 256;           ///< picker width, pixels; default 256
    int32_t textureHeight = 256;          ///< picker height, pixels; default 256
    PixelImage picker;                    ///< the picker's pixels, built when it wakes
    PixelImage saturationTexture;         ///< a 20-pixel-wide grey ramp as high as the picker

    void Awake() override;
    void Update() override;
    /// The immediate-mode pass: places the picker in the bottom-right corner and reads it while held.
    void OnGUI();
};

}  // namespace citydrive
