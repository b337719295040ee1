#include "app/render3d/overlay_tiles.h"

#include <algorithm>

namespace citydrive {

void OverlayTiles::Resize(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    columns_ = (width_ + kTile - 1) / kTile;
    rows_ = (height_ + kTile - 1) / kTile;
    runs_.clear();
    for (int row = 0; row < rows_; ++row)
        runs_.push_back({0, row * kTile, width_, std::min(kTile, height_ - row * kTile)});
}

void OverlayTiles::ClearPainted(SDL_Surface& surface) const {
    for (const Run& run : runs_) {
        SDL_Rect rect{run.x, run.y, run.width, run.height};
        SDL_FillRect(&surface, &rect, 0);
    }
}

void OverlayTiles::Find(const SDL_Surface& surface) {
    runs_.clear();
    const int width = std::min(width_, surface.w), height = std::min(height_, surface.h);
    std::vector<bool> painted(static_cast<size_t>(columns_));
    for (int row = 0; row < rows_; ++row) {
        const int top = row * kTile, bottom = std::min(height, top + kTile);
        for (int column = 0; column < columns_; ++column) {
            const int left = column * kTile, right = std::min(width, left + kTile);
            bool any = false;
            for (int y = top; y < bottom && !any && left < right; ++y) {
                const auto* pixels = reinterpret_cast<const uint32_t*>(
                    static_cast<const uint8_t*>(surface.pixels) + static_cast<size_t>(y) * surface.pitch);
                any = std::any_of(pixels + left, pixels + right, [](uint32_t p) { return p != 0; });
            }
            painted[static_cast<size_t>(column)] = any;
        }
        for (int column = 0; column < columns_;) {
            if (!painted[static_cast<size_t>(column)]) {
                ++column;
                continue;
            }
            int end = column;
            while (end < columns_ && painted[static_cast<size_t>(end)]) ++end;
            const int left = column * kTile;
            runs_.push_back({left, top, std::min(width, end * kTile) - left, bottom - top});
            column = end;
        }
    }
}

}  // namespace citydrive
