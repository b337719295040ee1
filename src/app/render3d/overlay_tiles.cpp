/*
 * Reduces a 32-bit picture to horizontal runs of tiles whose pixels are not all zero, and marks
 * each run that must be handed over again. A frame goes ClearPainted, painting, Find, then
 * NotePresented once the runs have been handed over; KeepRuns takes the place of the first three
 * when nothing was repainted. Find or-s the pixels of the candidate tiles together, joins painted
 * neighbours into runs and compares them with the copy in shown_. That copy tells what the
 * receiver holds only while presented_ is set, so Find and KeepRuns both use the flag up.
 */
#include "app/render3d/overlay_tiles.h"

#include <algorithm>
#include <cstring>

#include "app/painted_area.h"

namespace citydrive {

// Rounds the tile counts up, so a partial tile at the right or bottom edge counts too: a width of
// 100 gives (100 + 63) / 64 = 2 columns. One full-width run per row makes the next ClearPainted
// wipe the whole picture.
void OverlayTiles::Resize(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    columns_ = (width_ + kTile - 1) / kTile;
    rows_ = (height_ + kTile - 1) / kTile;
    runs_.clear();
    for (int row = 0; row < rows_; ++row)
        runs_.push_back({0, row * kTile, width_, std::min(kTile, height_ - row * kTile)});
    shown_.assign(static_cast<size_t>(width_) * height_, 0u);
    shownPaint_.assign(static_cast<size_t>(columns_) * rows_, 0);
    presented_ = false;
}

// Relies on runs_ still describing the previous picture, so it has to come before the Find that
// replaces them.
void OverlayTiles::ClearPainted(SDL_Surface& surface) const {
    for (const Run& run : runs_) {
        SDL_Rect rect{run.x, run.y, run.width, run.height};
        SDL_FillRect(&surface, &rect, 0);
    }
}

void OverlayTiles::Find(const SDL_Surface& surface) {
    candidates_.assign(static_cast<size_t>(columns_) * rows_, 1);
    FindAmongCandidates(surface);
}

void OverlayTiles::Find(const SDL_Surface& surface, const PaintedArea& painted, float scale) {
    if (painted.everything()) {
        Find(surface);
        return;
    }
    candidates_.assign(static_cast<size_t>(columns_) * rows_, 0);
    // A margin of pixels round each rectangle for the renderer's rounding of its edges.
    constexpr float kMargin = 2.0f;
    for (const SDL_FRect& r : painted.rects()) {
        const float left = r.x * scale - kMargin, top = r.y * scale - kMargin;
        const float right = (r.x + r.w) * scale + kMargin, bottom = (r.y + r.h) * scale + kMargin;
        // Written as a negated conjunction because comparisons with NaN are false; such a
        // rectangle is skipped before its edges are cast to int, which would be undefined.
        if (!(right > 0 && bottom > 0 && left < width_ && top < height_))
            continue;  // off the picture (or NaN)
        // With scale 1, x = 30 and w = 33, the margin widens the span to 28..65, which marks
        // columns 0 and 1.
        const int c0 = std::max(0, static_cast<int>(left) / kTile);
        const int c1 = std::min(columns_ - 1, static_cast<int>(right) / kTile);
        const int r0 = std::max(0, static_cast<int>(top) / kTile);
        const int r1 = std::min(rows_ - 1, static_cast<int>(bottom) / kTile);
        for (int row = r0; row <= r1; ++row)
            std::fill_n(candidates_.begin() + static_cast<ptrdiff_t>(row) * columns_ + c0, c1 - c0 + 1, 1);
    }
    FindAmongCandidates(surface);
}

// Runs not yet handed over keep their changed flags, so a skipped presentation loses no update.
void OverlayTiles::KeepRuns() {
    if (presented_)
        for (Run& run : runs_) run.changed = false;
    presented_ = false;
}

bool OverlayTiles::KeepTile(const SDL_Surface& surface, int column, int row) {
    const int left = column * kTile, right = std::min(std::min(width_, surface.w), left + kTile);
    const int top = row * kTile, bottom = std::min(std::min(height_, surface.h), top + kTile);
    const size_t bytes = static_cast<size_t>(right - left) * 4;
    bool differed = false;
    for (int y = top; y < bottom; ++y) {
        const uint8_t* now = static_cast<const uint8_t*>(surface.pixels) +
                             static_cast<size_t>(y) * surface.pitch + static_cast<size_t>(left) * 4;
        uint32_t* kept = shown_.data() + static_cast<size_t>(y) * width_ + left;
        // Compares row by row and copies just the rows that differ, leaving the copy equal to the
        // surface for this tile.
        if (std::memcmp(now, kept, bytes) != 0) {
            std::memcpy(kept, now, bytes);
            differed = true;
        }
    }
    shownPaint_[static_cast<size_t>(row) * columns_ + column] = 1;
    return differed;
}

void OverlayTiles::ForgetTile(int column, int row) {
    uint8_t& paint = shownPaint_[static_cast<size_t>(row) * columns_ + column];
    // Tiles already clear in the copy return here, so the empty part of the picture costs no
    // writes.
    if (!paint) return;
    paint = 0;
    const int left = column * kTile, right = std::min(width_, left + kTile);
    for (int y = row * kTile; y < std::min(height_, (row + 1) * kTile); ++y)
        std::fill_n(shown_.begin() + static_cast<ptrdiff_t>(y) * width_ + left, right - left, 0u);
}

void OverlayTiles::FindAmongCandidates(const SDL_Surface& surface) {
    runs_.clear();
    // Read before the flag is reset: if the previous result was never handed over, the copy is
    // ahead of the receiver and every run has to count as changed.
    const bool trusted = presented_;
    presented_ = false;
    const int width = std::min(width_, surface.w), height = std::min(height_, surface.h);
    any_.assign(static_cast<size_t>(columns_), 0u);
    for (int row = 0; row < rows_; ++row) {
        const uint8_t* candidate = candidates_.data() + static_cast<size_t>(row) * columns_;
        const int top = row * kTile, bottom = std::min(height, top + kTile);
        std::fill(any_.begin(), any_.end(), 0u);
        // A row without candidates skips the pixel reads, but its zeroed any_ still sends each
        // column through ForgetTile below.
        if (std::find(candidate, candidate + columns_, 1) != candidate + columns_) {
            // Every pixel of a tile or-ed together: a loop the compiler turns into wide instructions, where
            // stopping at the first painted pixel would not be.
            for (int y = top; y < bottom; ++y) {
                const auto* pixels = reinterpret_cast<const uint32_t*>(
                    static_cast<const uint8_t*>(surface.pixels) + static_cast<size_t>(y) * surface.pitch);
                for (int column = 0; column < columns_; ++column) {
                    if (!candidate[column]) continue;
                    const int left = column * kTile, right = std::min(width, left + kTile);
                    uint32_t bits = 0;
                    if (right - left == kTile) {
                        for (int x = 0; x < kTile; ++x) bits |= pixels[left + x];  // a fixed count: wide
                    } else {
                        for (int x = left; x < right; ++x) bits |= pixels[x];
                    }
                    any_[static_cast<size_t>(column)] |= bits;
                }
            }
        }
        for (int column = 0; column < columns_;) {
            if (!any_[static_cast<size_t>(column)]) {
                ForgetTile(column, row);
                ++column;
                continue;
            }
            int end = column;
            // One differing tile marks the whole run. KeepTile stands left of the || so that
            // short-circuiting cannot skip its copying.
            bool changed = !trusted;
            while (end < columns_ && any_[static_cast<size_t>(end)]) {
                // Every tile is kept, so the copy stays whole even where the run is handed over anyway.
                changed = KeepTile(surface, end, row) || changed;
                ++end;
            }
            const int left = column * kTile;
            // The right edge is clipped to the picture: at width 100, a run of column 1 alone
            // starts at 64 and is 100 - 64 = 36 wide.
            runs_.push_back({left, top, std::min(width, end * kTile) - left, bottom - top, changed});
            column = end;
        }
    }
}

}  // namespace citydrive
