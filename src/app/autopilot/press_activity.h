#pragma once
// Presses buttons, holding the player still (unless told not to): each frame (but not sooner than a while
// after its last press, so the game sees one before the next) it asks the job what to press now. Done once
// the press that ends it is made, or once `until` holds; failed when the job says so, or when nothing could
// be pressed for its time limit.
#include <functional>
#include <string>

#include "app/autopilot/autopilot_activity.h"

namespace citydrive {

class Button;

class PressActivity : public AutopilotActivity {
  public:
    /// What to press now: a button (null: nothing), whether the activity is done with this choice (once the
    /// button, if any, is pressed), and a reason to fail instead (empty: none).
    struct Choice {
        Button* button = nullptr;
        bool last = false;
        std::string failure;
    };

    /// How it presses: at most once every `pressAgain` seconds; failing with `why` when nothing was to be
    /// pressed after `timeLimit` seconds; done as soon as `until` holds (if given); holding the player still;
    /// with `waitFirst` the first press too comes `pressAgain` after Begin.
    struct Pacing {
        double pressAgain = 0.5;
        double timeLimit = 5.0;
        std::string why;
        std::function<bool(AutopilotContext&)> until;
        bool hold = true;
        bool waitFirst = false;
    };

    /// Presses what `choose` names, paced by `pacing`.
    PressActivity(std::function<Choice(AutopilotContext&)> choose, Pacing pacing);

    void Begin(AutopilotContext& context) override;
    Result Tick(AutopilotContext& context) override;

  private:
    std::function<Choice(AutopilotContext&)> choose_;
    Pacing pacing_;
    double lastPress_ = -100.0;
};

}  // namespace citydrive
