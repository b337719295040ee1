#pragma once
// The colour picker's immediate-mode pass: every shown ColorPicker's picture in the bottom-right corner of
// the canvas, where the picker reads the pointer, over the UI. A developer's tool: only developer builds
// draw it.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/math.h"

namespace citydrive {

class CanvasDraw;
class ColorPicker;
class Engine;
class Scene;

class ColorPickerPainter {
  public:
    explicit ColorPickerPainter(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~ColorPickerPainter();
    ColorPickerPainter(const ColorPickerPainter&) = delete;
    ColorPickerPainter& operator=(const ColorPickerPainter&) = delete;

    void Paint(Engine& engine, CanvasDraw& draw);
    /// Counts the times the picture's texture was made or filled anew.
    uint64_t changes() const { return changes_; }

  private:
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;  ///< the picture of the picker drawn last
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> rows_;                 ///< RGBA, top row first
    const ColorPicker* shownPicker_ = nullptr;  ///< whose picture the texture holds
    std::vector<Color> shown_;                  ///< the pixels it was made from
    std::vector<const ColorPicker*> pickers_;   ///< every picker of the scenes
    uint64_t epoch_ = 0;
    const Scene* active_ = nullptr;
    const Scene* persistent_ = nullptr;
    bool found_ = false;
    uint64_t changes_ = 0;
};

}  // namespace citydrive
