#pragma once
// Which parts of the 2D layer's picture hold anything. The layer is mostly clear (the HUD keeps to the
// edges, the map to a corner), so only the runs of square tiles that were painted are cleared for the next
// frame and laid over the world, and of those only the ones that differ from the picture the driver was
// handed last are handed over again.
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace citydrive {

class PaintedArea;

class OverlayTiles {
  public:
    /// Side of a tile, pixels.
    static constexpr int kTile = 64;

    /// A run of painted tiles in one row of tiles, as pixels of the picture (rows from the top).
    struct Run {
        int x = 0, y = 0, width = 0, height = 0;
        bool changed = true;  ///< differs from the picture last presented: to be handed to the driver again
    };

    /// A picture of a new size: all of it counts as painted until the next Find.
    void Resize(int width, int height);
    /// Clears, in `surface` (32-bit pixels, the size given), the tiles painted when Find last looked.
    void ClearPainted(SDL_Surface& surface) const;
    /// Looks for the tiles of `surface` with any pixel that is not wholly clear.
    void Find(const SDL_Surface& surface);
    /// The same, looking only at the tiles `painted` touches (its rectangles times `scale` are pixels): the
    /// rest of the picture is known to be clear.
    void Find(const SDL_Surface& surface, const PaintedArea& painted, float scale);
    const std::vector<Run>& runs() const { return runs_; }
    /// The picture is as Find last saw it (nothing was painted since): the runs stay, changed only where the
    /// driver has not been handed them yet.
    void KeepRuns();
    /// The runs found last were handed to the driver: the next Find marks as changed only the runs where the
    /// picture differs from them (without this call, every run).
    void NotePresented() { presented_ = true; }

  private:
    /// Looks at the tiles marked in `candidates_`.
    void FindAmongCandidates(const SDL_Surface& surface);
    /// Brings the copy of tile (`column`, `row`) up to date with `surface`; true when it differed.
    bool KeepTile(const SDL_Surface& surface, int column, int row);
    /// Clears the copy of a tile that no longer holds paint.
    void ForgetTile(int column, int row);

    int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0;
    std::vector<Run> runs_;
    std::vector<uint8_t> candidates_;  ///< per tile, row by row: may hold paint
    std::vector<uint32_t> any_;        ///< per tile of a row: its pixels or-ed together
    std::vector<uint32_t> shown_;      ///< the picture as Find last saw it, `width_` pixels a row
    std::vector<uint8_t> shownPaint_;  ///< per tile: `shown_` holds paint there
    bool presented_ = false;           ///< what Find last saw was handed to the driver
};

}  // namespace citydrive
