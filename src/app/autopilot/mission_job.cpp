/*
 * Plays one mission of a given kind from choosing a level to seeing its reward reach the money, as
 * a state machine moved on by one Tick a frame. The usual path is Prepare, Vehicle, ToStarter (or
 * RequestCall for kinds that hide their starters), Offer, Starting, Running, Reward, Watch when
 * the reward is to be doubled, and Paid. Enter makes the changes of phase and restarts the clock
 * and press flags that the handlers share. Prepare finds the manager the later phases use, so a
 * lost scene sends the job back there.
 */
#include "app/autopilot/mission_job.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/autopilot/autopilot_context.h"
#include "engine/element_at.h"
#include "engine/engine.h"
#include "engine/physics/rigidbody.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "hub/all_missions_manager.h"
#include "missions/mission_level.h"
#include "missions/mission_manager.h"
#include "missions/mission_trigger.h"
#include "missions/police/police_mission.h"

namespace citydrive {

namespace {

/// Seconds standing in a starter without an offer before driving off and coming back.
constexpr double kStarterPatience = 4.0;
/// Seconds between two presses of a button the game has not reacted to yet.
constexpr double kPressAgain = 1.0;
/// Seconds a payment may take to reach the money (the finished screen stops the game's time, not ours).
constexpr double kPaymentLimit = 8.0;
/// Seconds the level may take to start after the start press.
constexpr double kStartLimit = 3.0;
/// Failed tries (of any level) before the job gives up.
constexpr int32_t kMaxFailures = 4;
/// Failed tries of one level (the first one resumed with the more-time video) before the job leaves it for
/// another level of the kind, as a player stuck on a level does: the way to one level's goals can be held up
/// (a jam on the city's edge road) where another's is clear.
constexpr int32_t kTriesPerLevel = 2;
/// Calls turned down before the job gives up.
constexpr int32_t kMaxDeclined = 12;
/// What a job may take before its level is known, and beyond the level's time for every try it may have: the
/// drive to a vehicle of the kind and to the level's starter, across the city, seconds.
constexpr double kUnknownLevelBudget = 420.0;
constexpr double kApproachBudget = 240.0;

std::string TextOf(const Text* text) {
    return text != nullptr ? text->text : std::string();
}

}  // namespace

// The waits keep lambdas that hold this job's address, so the job must stay where it was built for
// as long as they can run.
MissionJob::MissionJob(std::string typeKey, bool doubleReward)
    : key_(std::move(typeKey)),
      doubleReward_(doubleReward),
      started_([](AutopilotContext&) { return InMission(); }, kStartLimit, "the start press did not take"),
      paid_([this](AutopilotContext& context) { return PaidAndOver(context); }, kPaymentLimit, "not paid",
            [this](AutopilotContext& context) { PaymentMissed(context); }) {}

std::string MissionJob::name() const {
    return key_ + " level";
}

double MissionJob::budget() const {
    // The longest level of the kind: the job may leave one level for another.
    float levelTime = 0.0f;
    if (manager_ != nullptr && level_ >= 0)
        for (const float time : manager_->missionsTime) levelTime = std::max(levelTime, time);
    // With a longest level of 120 s this gives 240 + 5 * 120 = 840 s; with one of 30 s the sum is
    // 390 s, and the floor of 420 s holds.
    return std::max(kUnknownLevelBudget,
                    kApproachBudget + (kMaxFailures + 1) * static_cast<double>(levelTime));
}

std::string MissionJob::doing() const {
    // Indexed by the value of phase_, so the entries must stay in the order of the Phase
    // enumerators, one for each.
    static constexpr const char* kPhases[] = {"choosing a level",
                                              "getting a vehicle of the kind",
                                              "on the way to its starter",
                                              "asking for a call",
                                              "at its offer",
                                              "starting it",
                                              "driving to its goals",
                                              "taking the reward",
                                              "watching the video",
                                              "waiting for the payment"};
    return fmt::format("{}, {}", Level(), kPhases[static_cast<size_t>(phase_)]);
}

// Levels are counted from 0 inside and from 1 in the transcript: level_ 2 reads as "level 3".
// While level_ is -1 the kind alone is named.
std::string MissionJob::Level() const {
    return level_ >= 0 ? fmt::format("{} level {}", key_, level_ + 1) : key_ + " level";
}

// Failure counts, declined calls and the levels left behind are not cleared here, so the job's
// limits span a scene that is loaded again.
void MissionJob::SceneChanged() {
    // Everything restarts from the offer; a level already paid for ended the job before.
    manager_ = nullptr;
    phase_ = Phase::Prepare;
    level_ = -1;
    vehicle_.Reset();
    backToVehicle_.Reset();
    startPressed_ = rewardPressed_ = false;
}

// Goes to a phase with a fresh clock, no press remembered and no route left over. The activities
// behind Vehicle, Starting and Paid are begun here, so a change to one of those phases that
// bypassed this method would tick an activity still in its old state.
void MissionJob::Enter(Phase phase, AutopilotContext& context) {
    phase_ = phase;
    phaseStarted_ = context.now();
    startPressed_ = rewardPressed_ = false;
    // Cleared only on the ways that lead to a new offer. Going from Starting back to Offer keeps
    // the flag, so the same offer is not announced twice.
    if (phase == Phase::Prepare || phase == Phase::ToStarter || phase == Phase::RequestCall)
        offerSaid_ = false;
    detouring_ = false;
    context.navigator.Reset();
    if (phase == Phase::Vehicle) vehicle_.Begin(context);  // the way to a vehicle starts over
    if (phase == Phase::Starting) started_.Begin(context);
    if (phase == Phase::Paid) paid_.Begin(context);
}

GameObject* MissionJob::Screen(int32_t index) const {
    return manager_ != nullptr ? ValueAt(manager_->missionScreens, index) : nullptr;
}

bool MissionJob::ScreenShown(int32_t index) const {
    return UiFinder::Shown(Screen(index));
}

// This is the level the manager has selected, which can differ from level_ until an offer has been
// matched or read.
MissionLevel* MissionJob::CurrentLevel() const {
    return manager_ != nullptr ? manager_->SelectedLevel() : nullptr;
}

// Gives the vehicle type the level at this index needs, or an empty string when the kind requires
// none. Want takes an empty type as any car, so such a kind is still approached by car. A type
// named by the starter's own trigger goes before the kind's key.
std::string MissionJob::VehicleFor(int32_t index) const {
    if (manager_ == nullptr || !manager_->kind().requiresVehicle) return {};
    if (manager_->kind().hidesStarters) return key_;  // calls come only to the kind's own vehicle
    if (GameObject* starter = ValueAt(manager_->missionStarters, index))
        if (const auto* trigger = starter->GetComponent<MissionTrigger>())
            if (!trigger->carTypeAllowed.empty()) return trigger->carTypeAllowed;
    return key_;
}

// Picks the unfinished level with the nearest visible starter, or -1 when there is none. Without a
// player the distances are measured from the origin.
int32_t MissionJob::ChooseLevel(AutopilotContext& context) const {
    const GameObject* player = context.Player();
    const Vec3 here = player != nullptr ? player->transform().position() : Vec3{0, 0, 0};
    int32_t best = -1;
    float bestDistance = 0.0f;
    bool bestAvoided = false;
    for (size_t i = 0; i < manager_->missionStarters.size(); ++i) {
        const GameObject* starter = manager_->missionStarters[i];
        if (!UiFinder::Shown(starter)) continue;
        const auto& finished = manager_->missionFinished;
        // A missing or too short record counts as unfinished, so a level without an entry can
        // still be chosen.
        if (finished && i < finished->size() && (*finished)[i] == 1) continue;
        // A level left after failing it comes last.
        const bool avoided = avoided_.count(static_cast<int32_t>(i)) != 0;
        const float d = StreetGraph::Distance(starter->transform().position(), here);
        // Being left after a failure weighs more than distance: a left level 80 away loses to a
        // fresh one 300 away, in whichever order they are met. Between two of the same standing
        // the nearer wins, and on a tie the lower index stays.
        if (best < 0 || (bestAvoided && !avoided) || (avoided == bestAvoided && d < bestDistance)) {
            best = static_cast<int32_t>(i);
            bestDistance = d;
            bestAvoided = avoided;
        }
    }
    return best;
}

AutopilotJob::Status MissionJob::Tick(AutopilotContext& context) {
    // Must come before the switch, because the later phases use manager_ without checking it. The
    // reset leads to Prepare, which looks the manager up again.
    if (manager_ != nullptr && manager_->destroyed()) SceneChanged();
    switch (phase_) {
        case Phase::Prepare:
            return Prepare(context);
        case Phase::Vehicle:
            switch (vehicle_.Tick(context)) {
                case AutopilotActivity::Result::Done:
                    Enter(manager_->kind().hidesStarters ? Phase::RequestCall : Phase::ToStarter, context);
                    break;
                case AutopilotActivity::Result::Failed:
                    return Fail(vehicle_.failure());
                case AutopilotActivity::Result::Working:
                    break;
            }
            return Status::Running;
        case Phase::ToStarter:
            return ToStarter(context);
        case Phase::RequestCall:
            return RequestCall(context);
        case Phase::Offer:
            return Offer(context);
        case Phase::Starting:
            switch (started_.Tick(context)) {
                case AutopilotActivity::Result::Done:
                    context.Say("start", Level());
                    // The count belongs to the level last started, so starting the same level
                    // again keeps it: one failure before and one after still make two. The
                    // comparison has to come before startedLevel_ is overwritten.
                    if (level_ != startedLevel_) levelFailures_ = 0;
                    startedLevel_ = level_;
                    goalsSeen_ = 0;
                    Enter(Phase::Running, context);
                    break;
                case AutopilotActivity::Result::Failed:
                    Enter(Phase::Offer, context);  // the press did not take: look at the offer again
                    break;
                case AutopilotActivity::Result::Working:
                    break;
            }
            return Status::Running;
        case Phase::Running:
            return Running(context);
        case Phase::Reward:
            return Reward(context);
        case Phase::Watch:
            return Watch(context);
        case Phase::Paid:
            return Paid(context);
    }
    return Status::Running;
}

// Finds the kind's manager, the level and the vehicle wanted. For a kind that hides its starters
// no level is chosen, since the call that comes in decides it.
AutopilotJob::Status MissionJob::Prepare(AutopilotContext& context) {
    AllMissionsManager* hub = AutopilotContext::Hub();
    if (hub == nullptr) return Status::Running;  // the game scene is not up yet
    manager_ = hub->ManagerForKey(key_);
    if (manager_ == nullptr) return Fail(fmt::format("the scene has no {} manager", key_));
    if (!manager_->kind().hidesStarters) {
        level_ = ChooseLevel(context);
        if (level_ < 0) return NothingLeft(fmt::format("no unfinished {} level has its starter shown", key_));
    }
    vehicle_.Want(VehicleFor(level_));
    Enter(Phase::Vehicle, context);
    return Status::Running;
}

// Goes to the chosen level's starter and waits in it for the offer. The screens are looked at
// before any driving, so an offer that comes up on the way, or during a detour, is taken at once.
AutopilotJob::Status MissionJob::ToStarter(AutopilotContext& context) {
    AllMissionsManager* hub = AutopilotContext::Hub();
    GameObject* starter = manager_->missionStarters[static_cast<size_t>(level_)];
    // The starter can vanish on the way, and the level is then chosen anew.
    if (hub == nullptr || !UiFinder::Shown(starter)) {
        Enter(Phase::Prepare, context);
        return Status::Running;
    }
    // The index has to match as well, because another level's starter driven over on the way can
    // bring up an offer of its own.
    if (ScreenShown(MissionScreen::Offer) && manager_->selectMissionIndex == level_) {
        Enter(Phase::Offer, context);
        return Status::Running;
    }
    // The screen may be shared with other kinds and be up for another kind's starter driven over on the
    // way: it only says something to this job when this level wants a vehicle other than the one driven.
    if (const std::string wanted = VehicleFor(level_); ScreenShown(MissionScreen::VehicleRequired) &&
                                                       !hub->inMission && !wanted.empty() &&
                                                       AutopilotContext::DrivingType() != wanted) {
        context.Say("vehicle", fmt::format("{} needs another vehicle", Level()));
        vehicle_.Want(wanted);
        Enter(Phase::Vehicle, context);
        return Status::Running;
    }
    if (detouring_) {
        Destination away;
        away.point = detour_;
        away.stop = true;
        away.radius = 3.0f;
        if (context.GoTo(away)) {
            detouring_ = false;
            context.navigator.Reset();
        }
        // Kept fresh during the detour too, so the time spent driving away does not count as
        // waiting in the starter.
        phaseStarted_ = context.now();
        return Status::Running;
    }
    Destination there;
    there.point = starter->transform().position();
    there.stop = true;
    there.radius = 1.5f;
    if (!context.GoTo(there)) {
        phaseStarted_ = context.now();  // patience counts from the arrival
        return Status::Running;
    }
    // Three returns are allowed, and the fourth time the patience runs out fails the job. Entering
    // a phase does not reset this count, so it adds up over changes of level.
    if (context.now() - phaseStarted_ > kStarterPatience) {
        // Standing in it without an offer: that contact was spent. Drive off and enter it again.
        if (++starterRetries_ > 3) return Fail(fmt::format("the starter of {} offers nothing", Level()));
        context.Say("retry", fmt::format("leaving the starter of {} to enter it again", Level()));
        if (GameObject* player = context.Player()) {
            // A point 15 behind the way the player faces. That lies well beyond the arrival radius
            // of 1.5, so the starter is really left before it is entered again.
            detour_ = player->transform().position() - player->transform().forward() * 15.0f;
            detouring_ = true;
            context.navigator.Reset();
        }
    }
    return Status::Running;
}

// Holds still in the kind's own vehicle and presses the call button until an offer of this kind is
// up.
AutopilotJob::Status MissionJob::RequestCall(AutopilotContext& context) {
    AllMissionsManager* hub = AutopilotContext::Hub();
    if (hub == nullptr) return Status::Running;
    // Enter begins the way to a vehicle again with what Prepare last asked for, so Want need not
    // be called here.
    if (AutopilotContext::DrivingType() != key_) {
        Enter(Phase::Vehicle, context);
        return Status::Running;
    }
    context.Hold();
    // The selected type is checked too, since an offer screen that is up may belong to another
    // kind.
    if (ScreenShown(MissionScreen::Offer) && hub->missionTypeSelected == key_) {
        level_ = manager_->selectMissionIndex;
        Enter(Phase::Offer, context);
        return Status::Running;
    }
    // The phase clock also serves as the time of the last press: the first press comes a second
    // after entering, and each one that takes restarts the wait.
    if (context.now() - phaseStarted_ < kPressAgain) return Status::Running;
    if (Button* request = context.ui.FindButton("StartSpecialMission")) {
        if (context.controls.Tap(*request)) {
            context.Say("call", fmt::format("asking for a {} call ({})", key_,
                                            UiFinder::Describe(request->gameObject())));
            phaseStarted_ = context.now();
        }
    }
    return Status::Running;
}

// Reads the offer on the screen, then turns it down or presses start. Without the screen it either
// follows a mission that is already running or goes back to get another offer.
AutopilotJob::Status MissionJob::Offer(AutopilotContext& context) {
    AllMissionsManager* hub = AutopilotContext::Hub();
    context.Hold();
    const bool byCall = manager_->kind().hidesStarters;
    if (hub == nullptr || !ScreenShown(MissionScreen::Offer)) {
        if (hub != nullptr && hub->inMission) {
            // A start can take effect after the wait for it ran out and the job returned here.
            // Starting then sees the mission running and goes on as usual.
            Enter(Phase::Starting, context);
        } else if (context.now() - phaseStarted_ > 0.5) {
            // The half second of grace keeps a screen that is briefly hidden from being taken for
            // a closed offer.
            Enter(byCall ? Phase::RequestCall : Phase::ToStarter, context);  // the offer closed
        }
        return Status::Running;
    }
    // The offer has the last word on the level: a later call may bring another one than the call
    // before.
    level_ = manager_->selectMissionIndex;
    if (!offerSaid_) {
        offerSaid_ = true;
        context.Say("offer", fmt::format("{} \"{}\", {}", Level(), TextOf(manager_->MissionTitleTxt),
                                         TextOf(manager_->MissionRewardTxt)));
    }
    const auto* police = dynamic_cast<const PoliceMission*>(CurrentLevel());
    const bool chase = police != nullptr && police->IsChase();
    // A call for a level left after failing it is turned down too, while other calls may still come.
    const bool left = byCall && avoided_.count(level_) != 0 && declined_ < kMaxDeclined / 2;
    // With kMaxDeclined at 12, a level left earlier is refused only while fewer than 6 refusals
    // are counted, and accepted after that so the job can still finish. A chase is refused at any
    // count, and the thirteenth refusal fails the job.
    if (chase || left) {
        if (startPressed_) return Status::Running;
        if (++declined_ > kMaxDeclined) return Fail("every police call was a chase");
        if (Button* reject = context.ui.FindButton("RejectSpecialMission")) {
            context.controls.Tap(*reject);
            context.Say("offer declined",
                        fmt::format("{} {} ({})", Level(), chase ? "is a chase" : "was left after failing it",
                                    UiFinder::Describe(reject->gameObject())));
            startPressed_ = true;  // one press; the offer closes and a new call is asked for
        }
        return Status::Running;
    }
    if (startPressed_ && context.now() - phaseStarted_ < kPressAgain) return Status::Running;
    Button* start = manager_->MissionStartbutton;
    // The manager's own button is used only when it is shown and can be pressed. Otherwise one is
    // looked up within the offer screen, not among all buttons.
    if (start == nullptr || !UiFinder::Shown(&start->gameObject()) || !start->CanBePressed())
        start = context.ui.FindButton("StartMission", Screen(MissionScreen::Offer));
    if (start != nullptr && context.controls.Tap(*start)) {
        startPressed_ = true;
        Enter(Phase::Starting, context);
    }
    return Status::Running;
}

// Drives from goal to goal and watches for the ways a level can end. The finished and failed
// screens are handled before inMission is read, so that a result on show is not taken for a
// mission that just stopped.
AutopilotJob::Status MissionJob::Running(AutopilotContext& context) {
    AllMissionsManager* hub = AutopilotContext::Hub();
    if (hub == nullptr) return Status::Running;
    MissionLevel* level = CurrentLevel();
    if (level != nullptr && level->checkPointIndex > goalsSeen_) {
        // More than one goal can be passed between two frames: with 1 seen and the index at 3,
        // goals 2 and 3 are both reported.
        for (int32_t i = goalsSeen_ + 1; i <= level->checkPointIndex; ++i)
            context.Say("goal reached", fmt::format("{}, goal {} of {}", Level(), i, level->goalCount()));
        goalsSeen_ = level->checkPointIndex;
    }
    if (ScreenShown(MissionScreen::Finished)) {
        context.Say("finished", Level());
        Enter(Phase::Reward, context);
        return Status::Running;
    }
    if (ScreenShown(MissionScreen::Failed)) {
        context.Hold();
        // The clock is restarted at each pass below, so the failed screen gets one attempt at a
        // button per second.
        if (context.now() - phaseStarted_ < kPressAgain) return Status::Running;
        // In this phase rewardPressed_ marks a failure already counted. The screen stays up over
        // several passes, and without the mark each would count as another try. It is cleared once
        // the screen is gone.
        if (!rewardPressed_) {  // first sight of this failure
            ++failures_;
            ++levelFailures_;
            context.Say("failed", fmt::format("{} (try {})", Level(), failures_));
            rewardPressed_ = true;
        }
        phaseStarted_ = context.now();
        // With kMaxFailures at 4 the fifth failure ends the job, which is why budget allows for
        // five tries.
        if (failures_ > kMaxFailures) {
            if (Button* quit = context.ui.FindButton("QuitMissionButton")) context.controls.Tap(*quit);
            return Fail(fmt::format("{} failed {} times", Level(), failures_));
        }
        if (levelFailures_ >= kTriesPerLevel) {
            if (Button* quit = context.ui.FindButton("QuitMissionButton")) {
                if (context.controls.Tap(*quit)) {
                    context.Say("another level",
                                fmt::format("{} failed {} times: leaving it for another level", Level(),
                                            levelFailures_));
                    // Noted only once the quit press took; until then the level is still on and
                    // the press is tried again a second later. ChooseLevel then ranks this level
                    // last, but can still return to it when nothing else is left.
                    avoided_.insert(level_);
                    Enter(Phase::Prepare, context);
                }
            }
            return Status::Running;
        }
        if (levelFailures_ == 1) {
            // Looked for before the more-time button, because pressing that one brings this one
            // up. The first pass asks for the video and the next, a second later, agrees to watch
            // it.
            if (Button* watch = context.ui.FindButton("AdConsensusWatchButton")) {
                context.controls.Tap(*watch);
                return Status::Running;
            }
            if (Button* more = context.ui.FindButton(Wiring("ShowAdConsensus", std::string("moreTime")))) {
                context.controls.Tap(*more);
                return Status::Running;
            }
        }
        if (Button* retry = context.ui.FindButton("ResetMissionButton")) {
            context.controls.Tap(*retry);
            // A reset level begins at its first goal, so its goals are reported anew. The video
            // path leaves the count alone, since it resumes the level.
            goalsSeen_ = 0;
        }
        return Status::Running;
    }
    rewardPressed_ = false;
    if (!hub->inMission) {
        context.Say("ended", fmt::format("{} ended without a reward", Level()));
        // Counts towards the job's failures but not the level's, so a level that merely stopped is
        // not put among those to avoid.
        if (++failures_ > kMaxFailures) return Fail(fmt::format("{} kept ending", Level()));
        Enter(Phase::Prepare, context);
        return Status::Running;
    }
    // Back to the mission vehicle when out of it (the kinds that require one).
    if (manager_->kind().requiresVehicle && hub->MissionUsedVehicle != nullptr &&
        AutopilotContext::Vehicle() != hub->MissionUsedVehicle) {
        // The exact vehicle is asked for, since another of the same type would not pass the check
        // above and the job would go on looking.
        backToVehicle_.Want({}, hub->MissionUsedVehicle);
        if (backToVehicle_.Tick(context) == AutopilotActivity::Result::Failed)
            return Fail(fmt::format("cannot get back into the vehicle of {}", Level()));
        return Status::Running;
    }
    if (manager_->isCountingDown || hub->IsPlayerBusy || level == nullptr) {
        context.Hold();
        return Status::Running;
    }
    GameObject* goal = level->CurrentGoal();
    if (goal == nullptr) {
        context.Hold();
        return Status::Running;
    }
    Destination there;
    there.point = goal->transform().position();
    // Kinds that require a vehicle come to a stand within 1.2 of the goal; the others pass within
    // 1.5 without stopping. What GoTo returns is not used, because progress is read from
    // checkPointIndex.
    there.stop = manager_->kind().requiresVehicle;
    there.radius = there.stop ? 1.2f : 1.5f;
    there.passSpeed = 9.0f;
    context.GoTo(there);
    return Status::Running;
}

AutopilotJob::Status MissionJob::Reward(AutopilotContext& context) {
    context.Hold();
    if (context.now() - phaseStarted_ < 0.3) return Status::Running;  // let the screen settle a few frames
    // An index of -1 turns into a huge unsigned number here, so the bounds check below gives a
    // reward of 0 instead of reading outside the list.
    const auto index = static_cast<size_t>(manager_->selectMissionIndex);
    const int32_t reward = index < manager_->missionReward.size() ? manager_->missionReward[index] : 0;
    GameObject* finished = Screen(MissionScreen::Finished);
    if (doubleReward_) {
        if (Button* video = context.ui.FindButton(Wiring("ShowAdConsensus", std::string("doubleReward")))) {
            if (context.controls.Tap(*video)) {
                paymentLabel_ = Level() + " (double reward video)";
                // The whole sum is expected as one payment: a reward of 500 is awaited as 1000.
                expectedPayment_ = reward * 2;
                Enter(Phase::Watch, context);
                return Status::Running;
            }
        }
        context.Say("note", "no double-reward button on the finished screen; taking the plain reward");
        // Lasting, so the note is written once and later passes go straight to the plain reward.
        doubleReward_ = false;
    }
    Button* take = context.ui.FindButton("GetReward", finished);
    if (take == nullptr) take = context.ui.FindButton("GetReward");
    if (take == nullptr) {
        if (context.now() - phaseStarted_ > 3.0) return Fail(fmt::format("{}: no reward button", Level()));
        return Status::Running;
    }
    if (context.controls.Tap(*take)) {
        paymentLabel_ = Level();
        expectedPayment_ = reward;
        // Has to be registered before the Paid phase first looks, because a label that is not
        // awaited counts there as paid.
        context.money.Expect("paid", paymentLabel_, expectedPayment_);
        Enter(Phase::Paid, context);
    }
    return Status::Running;
}

AutopilotJob::Status MissionJob::Watch(AutopilotContext& context) {
    context.Hold();
    if (Button* watch = context.ui.FindButton("AdConsensusWatchButton")) {
        if (context.controls.Tap(*watch)) {
            context.Say("video", fmt::format("watching the double-reward video ({})",
                                             UiFinder::Describe(watch->gameObject())));
            // Expected only now that the video is really being watched. Had it been registered in
            // Reward, falling back to the plain reward would leave a payment awaited that never
            // comes.
            context.money.Expect("paid", paymentLabel_, expectedPayment_);
            Enter(Phase::Paid, context);
        }
        return Status::Running;
    }
    if (context.now() - phaseStarted_ > 3.0) {
        context.Say("note", "the double-reward offer showed no watch button; taking the plain reward");
        // Without this, Reward would press the video button again and the two phases could take
        // turns without end.
        doubleReward_ = false;
        Enter(Phase::Reward, context);
    }
    return Status::Running;
}

bool MissionJob::InMission() {
    const AllMissionsManager* hub = AutopilotContext::Hub();
    return hub != nullptr && hub->inMission;
}

bool MissionJob::PaidAndOver(AutopilotContext& context) const {
    // The hub is tested on its own because InMission is also false without one, and a scene still
    // loading would then pass for a mission that is over.
    return !context.money.Awaiting(paymentLabel_) && AutopilotContext::Hub() != nullptr && !InMission();
}

void MissionJob::PaymentMissed(AutopilotContext& context) const {
    // Read before Forget, which ends the waiting for this label and with it the answer to whether
    // the money came. The two cases are reported differently.
    const bool paid = !context.money.Awaiting(paymentLabel_);
    context.money.Forget(paymentLabel_);
    if (!paid)
        context.Problem(
            fmt::format("{}: the reward of {} never reached the money", Level(), expectedPayment_));
    else
        context.Problem(fmt::format("{}: paid, but the mission did not end", Level()));
}

AutopilotJob::Status MissionJob::Paid(AutopilotContext& context) {
    switch (paid_.Tick(context)) {
        case AutopilotActivity::Result::Done:
            return Status::Done;
        case AutopilotActivity::Result::Failed:
            return Fail(fmt::format("{} was not paid", Level()));
        case AutopilotActivity::Result::Working:
            break;
    }
    return Status::Running;
}

}  // namespace citydrive
