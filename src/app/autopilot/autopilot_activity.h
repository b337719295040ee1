#pragma once
// One small thing a job does on its way: drive or walk to a place, get into or out of a vehicle, press a
// button, wait for the game. A job is a sequence of them in the manner of the state pattern: it enters one
// (Begin), calls its Tick every frame until it is done or fails, and then enters the next one its own rules
// pick (a shop panel that opens sends the showroom job to browsing from wherever it is).
#include <string>

namespace citydrive {

class AutopilotContext;

class AutopilotActivity {
  public:
    enum class Result { Working, Done, Failed };

    virtual ~AutopilotActivity() = default;

    /// The job enters this activity: its time starts now and the navigator forgets its route.
    virtual void Begin(AutopilotContext& context);
    /// One frame of the activity: reads the game and sets the controls.
    virtual Result Tick(AutopilotContext& context) = 0;
    /// Why it failed, for the transcript.
    const std::string& failure() const { return failure_; }

  protected:
    /// Seconds since Begin.
    double Elapsed(const AutopilotContext& context) const;
    Result Fail(std::string why);

  private:
    double started_ = 0.0;
    std::string failure_;
};

}  // namespace citydrive
