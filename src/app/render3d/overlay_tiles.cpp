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
    std::vector<uint32_t> any(static_cast<size_t>(columns_));
    for (int row = 0; row < rows_; ++row) {
        const int top = row * kTile, bottom = std::min(height, top + kTile);
        // Every pixel of the row of tiles or-ed together per tile: a loop the compiler turns into wide
        // instructions, where stopping at the first painted pixel would not be.
        std::fill(any.begin(), any.end(), 0u);
        for (int y = top; y < bottom; ++y) {
            const auto* pixels = reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(surface.pixels) + static_cast<size_t>(y) * surface.pitch);
            for (int column = 0; column < columns_; ++column) {
                const int left = column * kTile, right = std::min(width, left + kTile);
                uint32_t bits = 0;
                for (int x = left; x < right; ++x) bits |= pixels[x];
                any[static_cast<size_t>(column)] |= bits;
            }
        }
        for (int column = 0; column < columns_;) {
            if (!any[static_cast<size_t>(column)]) {
                ++column;
                continue;
            }
            int end = column;
            while (end < columns_ && any[static_cast<size_t>(end)]) ++end;
            const int left = column * kTile;
            runs_.push_back({left, top, std::min(width, end * kTile) - left, bottom - top});
            column = end;
        }
    }
}

}  // namespace citydrive
