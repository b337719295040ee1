#pragma once
// One thing the autopilot sets out to do in the game scene (claim a gift, play a level of a kind, buy a
// car). The autopilot runs its jobs one after another, each frame calling the current one's Tick until it
// is done, fails, is skipped or runs out of its time.
//
// A job made as optional (a later round of a looping demo) is skipped, not failed, when the game has nothing
// left of its sort: every gift claimed, every level of a kind finished, no car the money pays for.
#include <string>

namespace citydrive {

class AutopilotContext;

class AutopilotJob {
  public:
    enum class Status { Running, Done, Failed, Skipped };

    virtual ~AutopilotJob() = default;

    /// What the job is, for the transcript ("checkpoint level", "gift", "showroom car").
    virtual std::string name() const = 0;
    /// One frame of the job: reads the game and sets the controls.
    virtual Status Tick(AutopilotContext& context) = 0;
    /// The scene was loaded again (a restart): every reference into the old scene is stale.
    virtual void SceneChanged() = 0;
    /// Where the job stands, for a line saying why it ran out of time ("taxi level 2, on the way to its
    /// starter"); its name unless it says more.
    virtual std::string doing() const { return name(); }
    /// Game seconds the job may take before the autopilot gives up on it.
    virtual double budget() const { return 300.0; }
    /// Why the job failed or was skipped, for the transcript.
    const std::string& failure() const { return failure_; }
    /// Skips instead of failing when nothing is left to do; default false.
    void SetOptional(bool optional) { optional_ = optional; }

  protected:
    Status Fail(std::string why) {
        failure_ = std::move(why);
        return Status::Failed;
    }
    /// Nothing of the job's sort is left: skipped when the job is optional, failed otherwise.
    Status NothingLeft(std::string why) {
        failure_ = std::move(why);
        return optional_ ? Status::Skipped : Status::Failed;
    }

  private:
    std::string failure_;
    bool optional_ = false;
};

}  // namespace citydrive
