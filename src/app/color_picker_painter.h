#pragma once
// The colour picker's immediate-mode pass: every shown ColorPicker's picture in the bottom-right corner of
// the canvas, where the picker reads the pointer, over the UI. A developer's tool: only developer builds
// draw it.
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace citydrive {

class CanvasDraw;
class Engine;

class ColorPickerPainter {
  public:
    explicit ColorPickerPainter(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~ColorPickerPainter();
    ColorPickerPainter(const ColorPickerPainter&) = delete;
    ColorPickerPainter& operator=(const ColorPickerPainter&) = delete;

    void Paint(Engine& engine, CanvasDraw& draw);

  private:
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;  ///< the picture of the picker drawn last
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> rows_;  ///< RGBA, top row first
};

}  // namespace citydrive
