#pragma once
// Short hints for a new player's first steps: how to get into a car, what the glowing starters are, what the
// gate cash is and what pickups are. One at a time, in order, each shown once: a hint is done when the player
// has done what it says or it has been on screen long enough, and a done hint is kept in the preference store
// under a key of its own, so the next run skips it. While a mission's screen, a menu or the shop is up the
// hint hides and its time stands still; it never covers them.
#include <array>
#include <vector>

#include "engine/component.h"

namespace citydrive {

class Text;

class FirstStepsHints : public Component {
  public:
    /// When a hint may show.
    enum class Moment { OnFoot, Driving, Any };
    struct Hint {
        const char* key;   ///< preference key, 1 once the hint is done
        const char* text;  ///< what it says
        Moment when;
        bool doneWhenDriving;  ///< getting into a vehicle does it at once
        bool timed;            ///< done after `secondsShown` on screen (else only by doing it)
    };
    static const std::array<Hint, 4> kHints;

    GameObject* hintPanel = nullptr;    ///< shown with the current hint; scene data
    Text* hintText = nullptr;           ///< its line; scene data
    std::vector<GameObject*> blockers;  ///< while one is shown the hint hides; scene data
    float secondsShown = 9.0f;          ///< how long a timed hint stays, seconds; default 9

    void Start() override;
    void Update() override;

    /// The hint on screen now, or null.
    const Hint* showing() const { return showing_; }
    /// Whether hint `index` of kHints is done (this run or an earlier one).
    bool Done(size_t index) const { return index < done_.size() && done_[index]; }

  private:
    void MarkDone(size_t index);
    void Show(const Hint* hint);

    std::array<bool, 4> done_{};
    const Hint* showing_ = nullptr;
    float clock_ = 0;  ///< seconds the current hint has been on screen
};

}  // namespace citydrive
