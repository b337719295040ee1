/*
 * Steps an unattended play-through one frame at a time and judges it at the end. Tick is the hub:
 * it refreshes what is known of the scene, checks the clock, clears overlays, and hands the frame
 * to the splash answerer or to the current job. Job outcomes gather in run-wide records that
 * outlive the rounds, while the job list and round counts are rebuilt for each one. Finish turns
 * those records, the save state and the noted problems into a single verdict and stops the runner.
 */
#include "app/autopilot/autopilot.h"

#include <fmt/format.h>

#include "app/autopilot/gift_job.h"
#include "app/autopilot/kept_progress.h"
#include "app/autopilot/mission_job.h"
#include "app/autopilot/showroom_job.h"
#include "app/front_end_pump.h"
#include "app/game_runner.h"
#include "app/logging_link_opener.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/services.h"
#include "engine/ui/button.h"
#include "frontend/wasted_manager.h"
#include "hub/all_missions_manager.h"
#include "missions/mission_kind.h"
#include "platform/simulated_ads_package.h"
#include "platform/simulated_rate_popup.h"
#include "state/save_manager.h"

namespace citydrive {

namespace {

/// Seconds between two readings of the scene's controls (new ones may be made while playing).
constexpr double kScanEvery = 2.0;

/// The kinds in the order they are played; the first takes its reward through the double-reward video.
constexpr const char* kKindOrder[] = {"checkpoint", "collect", "van", "bus", "taxi", "police"};

std::string Join(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& w : words) out += (out.empty() ? "" : ", ") + w;
    return out;
}

}  // namespace

Autopilot::Autopilot(GameRunner& runner, std::ostream& out, double budgetSeconds)
    : runner_(runner), transcript_(out), context_(runner, transcript_), budget_(budgetSeconds) {
    // Comes last because it fills members that must already exist; it raises the round from 0 to
    // 1, so these jobs are not optional.
    StartRound();
}

Autopilot::~Autopilot() = default;

// Measured on the run's own clock, not from this call. A positive value also takes the place of
// the budget in Tick; zero or less leaves a single round.
void Autopilot::LoopUntil(double seconds) {
    loopEnd_ = seconds;
}

// Destroys the previous round's jobs, so no reference to one may be kept across this call. Failed
// jobs, paid kinds and reasons are not reset, because the verdict covers the whole run.
void Autopilot::StartRound() {
    ++round_;
    roundDone_ = roundSkipped_ = 0;
    jobs_.clear();
    job_ = 0;
    jobAnnounced_ = false;
    jobs_.push_back(std::make_unique<GiftJob>());
    bool first = true;
    for (const char* kind : kKindOrder) {
        jobs_.push_back(std::make_unique<MissionJob>(kind, first));
        first = false;
    }
    jobs_.push_back(std::make_unique<ShowroomJob>());
    for (auto& job : jobs_) job->SetOptional(round_ > 1);
    if (round_ > 1) context_.Say("round", fmt::format("{} begins", round_));
}

// Marks the first round as gone through even if jobs in it failed; those count against the run
// separately. The mark is set before the early return because Finish needs it for single-round
// runs too.
void Autopilot::EndRound() {
    if (round_ == 1) firstRoundOver_ = true;
    if (loopEnd_ <= 0.0) return;
    context_.Say("round", fmt::format("{} over: {} jobs done, {} skipped, {} given up so far", round_,
                                      roundDone_, roundSkipped_, jobsFailed_.size()));
}

void Autopilot::Attach() {
    // After the front end's own hook, which delivers the taps queued in the frame before.
    GameObject& object = runner_.engine().persistentScene().CreateObject("Autopilot");
    // The callback holds a bare pointer to this autopilot, so it must outlive the frames that
    // still run the hook.
    object.AddComponent<FrontEndPump>().onUpdate = [this] { Tick(); };
}

// Every job is told, not just the current one, since a waiting job may also hold references. The
// route and the held axes belong to the old scene and are dropped with it.
void Autopilot::SceneLoaded(Scene& scene) {
    scene_ = &scene;
    context_.Say("scene loaded", scene.name());
    context_.ui.Scan(scene);
    lastScan_ = context_.now();
    context_.ReadMap(scene);
    context_.navigator.Reset();
    context_.controls.Release();
    splash_.SceneChanged();
    for (auto& job : jobs_) job->SceneChanged();
}

// Presses at most once a second, giving the game time to react. The starting stamp of -100 lets a
// press through even at time 0.
void Autopilot::DismissOverlays() {
    const double now = context_.now();
    if (now - lastOverlayPress_ < 1.0) return;
    // Wasted (driven into the lake): the screen's restart button, as a player has no other way on.
    if (const WastedManager* wasted = WastedManager::Instance;
        wasted != nullptr && !wasted->destroyed() && UiFinder::Shown(wasted->wastedPanel)) {
        if (Button* restart = context_.ui.FindButton("RestartLevel", wasted->wastedPanel)) {
            context_.controls.Tap(*restart);
            context_.Say("wasted",
                         fmt::format("restarting the scene ({})", UiFinder::Describe(restart->gameObject())));
            lastOverlayPress_ = now;
        }
        return;
    }
    // The rating prompt waits while a video plays; with no ads service there is no such wait.
    if (runner_.services().ratePopup && runner_.services().ratePopup->Visible() &&
        !(runner_.services().ads && runner_.services().ads->VideoPlaying())) {
        runner_.QueueOverlayPress("@rate-later");
        context_.Say("rating", "asked to rate the game: later");
        lastOverlayPress_ = now;
    }
}

void Autopilot::NoteLinks() {
    const auto* links = dynamic_cast<const LoggingLinkOpener*>(&runner_.engine().services().links());
    if (links == nullptr) return;
    // The counter is the index of the first unreported entry: with 3 logged and 1 noted, entries 1
    // and 2 are written.
    for (; linksNoted_ < links->Logged().size(); ++linksNoted_)
        context_.Say("link", "not opened: " + links->Logged()[linksNoted_]);
}

void Autopilot::Tick() {
    if (finished_) return;
    NoteLinks();
    context_.controls.BeginFrame();
    Engine& engine = runner_.engine();
    context_.dt = engine.time().deltaTime();
    const double now = context_.now();

    // The remembered scene starts as null, so the first frame always lands here and the scan below
    // has a scene to read.
    if (&engine.activeScene() != scene_) SceneLoaded(engine.activeScene());
    if (now - lastScan_ > kScanEvery) {
        context_.ui.Scan(*scene_);
        lastScan_ = now;
    }
    // Read before the time checks, so a change in the last frame is still judged when Finish
    // collects the money problems.
    if (SaveManager* saves = SaveManager::Instance) {
        if (!context_.money.started())
            context_.money.Start(saves->state.money, now, transcript_);
        else
            context_.money.Observe(saves->state.money, now, transcript_);
    }
    if (loopEnd_ > 0.0 && now >= loopEnd_) {
        Finish(fmt::format("the time is up after {:.0f} s and {} rounds", now, round_));
        return;
    }
    if (loopEnd_ <= 0.0 && now > budget_) {
        Finish(fmt::format("out of time after {:.0f} s", now));
        return;
    }
    DismissOverlays();
    if (splash_.Tick(context_)) return;
    // Without a hub no job can run; letting go keeps earlier axis settings from carrying on.
    if (AutopilotContext::Hub() == nullptr) {
        context_.controls.Release();
        return;
    }
    RunJobs();
}

void Autopilot::RunJobs() {
    const double now = context_.now();
    if (job_ >= jobs_.size()) {
        EndRound();
        if (loopEnd_ <= 0.0) {
            Finish("every job is over");
            return;
        }
        // Falls through, so the new round's first job gets this same frame.
        StartRound();
    }
    AutopilotJob& job = *jobs_[job_];
    // A job's clock starts at its first frame here, so time spent on the splash is not charged to
    // it.
    if (!jobAnnounced_) {
        jobAnnounced_ = true;
        jobStarted_ = now;
    }
    AutopilotJob::Status status = job.Tick(context_);
    // Checked after the job's tick, so one that finishes in its last frame still counts as done.
    // With a budget of 300 s and a start at 40 s, it is given up once the time passes 340 s.
    if (status == AutopilotJob::Status::Running && now - jobStarted_ > job.budget()) {
        status = AutopilotJob::Status::Failed;
        context_.Say("gave up",
                     fmt::format("{}: out of its {:.0f} s, {}", job.name(), job.budget(), job.doing()));
        jobsFailed_.push_back(job.name());
        reasons_.push_back(fmt::format("gave up {}: out of its {:.0f} s", job.doing(), job.budget()));
    } else if (status == AutopilotJob::Status::Failed) {
        context_.Say("gave up", fmt::format("{}: {}", job.name(), job.failure()));
        jobsFailed_.push_back(job.name());
        reasons_.push_back(fmt::format("gave up the {}: {}", job.name(), job.failure()));
    } else if (status == AutopilotJob::Status::Done) {
        ++roundDone_;
        if (const auto* mission = dynamic_cast<const MissionJob*>(&job))
            kindsPaid_.insert(mission->typeKey());
    } else if (status == AutopilotJob::Status::Skipped) {
        ++roundSkipped_;
        context_.Say("skipped", fmt::format("{}: {}", job.name(), job.failure()));
    }
    if (status == AutopilotJob::Status::Running) return;
    // A level given up on must not hold the next job: quit it as a player would.
    if (status == AutopilotJob::Status::Failed)
        if (const AllMissionsManager* hub = AutopilotContext::Hub(); hub != nullptr && hub->inMission)
            if (Button* quit = context_.ui.FindButton("QuitMissionButton")) context_.controls.Tap(*quit);
    context_.controls.Release();
    context_.navigator.Reset();
    ++job_;
    jobAnnounced_ = false;
}

// An entry of 1 marks a finished level: a list of 0, 1, 0 passes, while 0, 0 or a null list puts
// the kind in `missing`.
bool Autopilot::SaveShowsEveryKind(std::string& missing) const {
    const SaveManager* saves = SaveManager::Instance;
    if (saves == nullptr) {
        missing = "there is no save record";
        return false;
    }
    std::vector<std::string> without;
    for (const MissionKind* kind : MissionKinds::All()) {
        const SharedIntList& list = saves->state.*(kind->save.list);
        bool finished = false;
        if (list)
            for (int32_t entry : *list) finished = finished || entry == 1;
        if (!finished) without.push_back(kind->typeKey);
    }
    missing = Join(without);
    return without.empty();
}

void Autopilot::Finish(const std::string& why) {
    // Set first so that later ticks return at once and the verdict is reached only once.
    finished_ = true;
    context_.controls.Release();
    std::vector<std::string> unpaid;
    for (const char* kind : kKindOrder)
        if (!kindsPaid_.count(kind)) unpaid.push_back(kind);
    std::string missing;
    const bool saved = SaveShowsEveryKind(missing);
    if (!saved) context_.Problem("the save record has no finished level of: " + missing);
    if (!firstRoundOver_) context_.Problem("the first round was not over");
    // Earned and reported is not kept: the store must hold what the game holds.
    if (const std::string lost = KeptProgress::Check(runner_.engine()); !lost.empty())
        context_.Problem("what the run did was not kept: " + lost);
    // Must follow the checks above, which add to the problems read here.
    succeeded_ = unpaid.empty() && jobsFailed_.empty() && saved && context_.problems().empty() &&
                 context_.money.problems().empty();
    context_.Say("summary",
                 fmt::format("{}; kinds finished and paid: {}{}", why,
                             kindsPaid_.empty() ? "none" : Join({kindsPaid_.begin(), kindsPaid_.end()}),
                             unpaid.empty() ? "" : "; not: " + Join(unpaid)));
    if (!jobsFailed_.empty()) context_.Say("summary", "jobs given up: " + Join(jobsFailed_));
    // Covers a run cut short with no job given up. The problems are appended only afterwards, so
    // an empty list here means no job failed.
    if (!succeeded_ && reasons_.empty() && !unpaid.empty())
        reasons_.push_back("not finished and paid: " + Join(unpaid) + " (" + why + ")");
    for (const std::string& problem : context_.problems()) reasons_.push_back(problem);
    for (const std::string& problem : context_.money.problems()) reasons_.push_back(problem);
    context_.Say("result", succeeded_ ? "success" : "failure");
    runner_.Stop();
}

}  // namespace citydrive
