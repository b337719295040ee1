#pragma once
// Where a frame's 2D painting went: the rectangles (in canvas units, rows from the top, as drawn before the
// renderer's scale) that hold everything painted since Clear, so a mostly clear picture is only searched
// there for what it holds.
#include <SDL.h>

#include <vector>

namespace citydrive {

class PaintedArea {
  public:
    void Clear() {
        rects_.clear();
        everything_ = false;
    }
    void Add(const SDL_FRect& rect) { rects_.push_back(rect); }
    /// The whole target was painted (cleared to a colour).
    void AddEverything() { everything_ = true; }

    const std::vector<SDL_FRect>& rects() const { return rects_; }
    bool everything() const { return everything_; }

  private:
    std::vector<SDL_FRect> rects_;
    bool everything_ = false;
};

}  // namespace citydrive
