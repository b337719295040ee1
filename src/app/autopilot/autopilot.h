#pragma once
// The autopilot: plays the game unattended from a fresh start, as a player would, through the controls a
// player has (see AutopilotControls); it owns no game rule and never moves anything itself.
//
// On the splash it answers the consent questions; in the game scene it works through its jobs in order:
// a gift, one level of every mission kind (the first through the double-reward video), and a car from the
// showroom. Every event goes to the transcript. The run ends when every job is over or the time budget
// (game time) is spent; it succeeded when every kind was finished and paid, the gift and the car were
// bought, the save record shows a finished level in every mission list and nothing went wrong.
//
// A looping run (`LoopUntil`) starts the round over whenever it is done, in the same scene and with the same
// save record, until the game time is up: a later round claims a gift still on offer, plays an unfinished
// level of every kind that has one (the call kinds always have one) and buys a car the money pays for; what
// is no longer there is skipped, not failed. The first round must still be played whole; the run stops at
// the time wherever it is, and the job cut short counts as neither done nor failed.
//
// It runs inside each frame, first in the persistent scene, so what it sets reaches the game's scripts in
// the same frame and its taps are delivered at the start of the next, like a player's.
#include <iosfwd>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/autopilot/autopilot_context.h"
#include "app/autopilot/autopilot_job.h"
#include "app/autopilot/splash_answerer.h"
#include "app/autopilot/transcript.h"

namespace citydrive {

class GameRunner;
class Scene;

class Autopilot {
  public:
    /// Longest run, game seconds.
    static constexpr double kDefaultBudget = 3600.0;

    /// Transcript lines go to `out`; `runner` must have started.
    Autopilot(GameRunner& runner, std::ostream& out, double budgetSeconds = kDefaultBudget);
    ~Autopilot();
    Autopilot(const Autopilot&) = delete;
    Autopilot& operator=(const Autopilot&) = delete;

    /// Hooks the autopilot into the run's frames.
    void Attach();
    /// Starts the round over until `seconds` of game time have passed (instead of ending after one).
    void LoopUntil(double seconds);
    /// The run is over (every job ended, or the budget ran out).
    bool finished() const { return finished_; }
    /// Every kind finished and paid, the gift and the car, the save record right and no problem.
    bool succeeded() const { return succeeded_; }
    const Transcript& transcript() const { return transcript_; }
    /// Why the run failed, one line per cause (a job given up with its level and reason, a problem); empty
    /// after a success.
    const std::vector<std::string>& failureReasons() const { return reasons_; }
    /// Mission kinds finished and paid.
    const std::set<std::string>& kindsPaid() const { return kindsPaid_; }

  private:
    void Tick();
    void SceneLoaded(Scene& scene);
    void DismissOverlays();
    /// Puts every address the game asked to open since the last frame on the transcript (none is opened).
    void NoteLinks();
    void RunJobs();
    /// Makes the next round's jobs; the first round's may not be skipped.
    void StartRound();
    void EndRound();
    void Finish(const std::string& why);
    /// Whether every mission list of the save record holds a finished level; names those that do not.
    bool SaveShowsEveryKind(std::string& missing) const;

    GameRunner& runner_;
    Transcript transcript_;
    AutopilotContext context_;
    SplashAnswerer splash_;
    std::vector<std::unique_ptr<AutopilotJob>> jobs_;
    size_t job_ = 0;
    int round_ = 0;
    int roundDone_ = 0;
    int roundSkipped_ = 0;
    bool firstRoundOver_ = false;
    double loopEnd_ = 0.0;  ///< game seconds a looping run lasts; 0: one round
    double jobStarted_ = 0.0;
    bool jobAnnounced_ = false;
    double budget_;
    Scene* scene_ = nullptr;
    double lastScan_ = 0.0;
    double lastOverlayPress_ = -100.0;
    size_t linksNoted_ = 0;
    std::set<std::string> kindsPaid_;
    std::vector<std::string> jobsFailed_;
    std::vector<std::string> reasons_;
    bool finished_ = false;
    bool succeeded_ = false;
};

}  // namespace citydrive
