/*
 * Runs a frame-by-frame state machine that takes the player from the current vehicle, or from
 * standing, into a chosen parked one. Update first checks whether the wish is already met, then
 * has Choose pick a target when none holds, then advances one phase: drive near, get out, walk,
 * get in. Failed or outdated steps fall back to an earlier phase, and each new choice uses up one
 * of a limited number of attempts. The phase, target and timers persist between calls, so Update
 * has to be called every frame until it stops returning Working.
 */
#include "app/autopilot/vehicle_switcher.h"

#include <fmt/format.h>

#include "app/autopilot/autopilot_context.h"
#include "app/autopilot/ui_finder.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/transform.h"
#include "kit/ai_driving.h"
#include "kit/car_components.h"
#include "kit/traffic_controller.h"
#include "kit/vehicle_driving.h"
#include "kit/vehicle_entering.h"

namespace citydrive {

namespace {

/// Close enough to a vehicle to get out and walk over, metres.
constexpr float kWalkOver = 14.0f;
/// Seconds between two presses of the get-in key while the game has not reacted.
constexpr double kPressAgain = 1.5;
/// Seconds a get-in or get-out may take before the switch starts over.
constexpr double kPhaseLimit = 6.0;
/// Start-overs before the switch gives up.
constexpr int kMaxAttempts = 6;
/// Seconds of driving toward the vehicle without getting 2 m nearer before the player gets out and walks
/// the rest: a jam at a junction (traffic waiting for the vehicle, which waits for the traffic) or a wedge
/// no way round frees is left on foot, where it holds no one.
constexpr double kDrivePatience = 30.0;
constexpr float kProgressStep = 2.0f;

// A vehicle without AiDriving passes on its driving component alone. With one, it must be under
// neither AI status, and an entry trigger, if it has one, must be active.
bool Parked(const GameObject& vehicle) {
    if (vehicle.destroyed() || !vehicle.activeInHierarchy()) return false;
    if (vehicle.GetComponent<VehicleDriving>() == nullptr) return false;
    if (const auto* ai = vehicle.GetComponent<AiDriving>()) {
        if (ai->vehicleStatus == VehicleStatus::AI || ai->vehicleStatus == VehicleStatus::MissionAi)
            return false;
        if (ai->entryTrigger != nullptr && !ai->entryTrigger->activeInHierarchy()) return false;
    }
    return true;
}

}  // namespace

VehicleSwitcher::VehicleSwitcher() : getOut_(kPhaseLimit, true) {}

void VehicleSwitcher::Reset() {
    phase_ = Phase::Choose;
    target_ = nullptr;
    attempts_ = 0;
    lastPress_ = -100.0;
}

std::string VehicleSwitcher::Describe(const GameObject& vehicle) {
    const auto* car = vehicle.GetComponent<CarComponents>();
    return fmt::format("{} ({})", UiFinder::Describe(vehicle), car != nullptr ? car->carType : "vehicle");
}

GameObject* VehicleSwitcher::FindParked(Scene& scene, const std::string& type, const GameObject* player,
                                        const GameObject* except) {
    // Without a player, distances are measured from the world origin.
    const Vec3 here = player != nullptr ? player->transform().position() : Vec3{0, 0, 0};
    GameObject* best = nullptr;
    float bestDistance = 0.0f;
    bool bestPreferred = false;
    for (CarComponents* car : scene.FindObjectsOfType<CarComponents>()) {
        GameObject& vehicle = car->gameObject();
        if (&vehicle == except || !Parked(vehicle)) continue;
        if (!type.empty() && car->carType != type) continue;
        // With a type given, the filter above leaves only matches, so all are preferred and
        // distance alone decides.
        const bool preferred = !type.empty() || car->carType == "normalCar";
        const float d = StreetGraph::Distance(vehicle.transform().position(), here);
        // Preference outranks distance: with no type given, a normalCar 40 m away replaces another
        // car 5 m away, and a later other car at 3 m does not win it back. Among equals the nearer
        // one is kept.
        if (best == nullptr || (preferred && !bestPreferred) ||
            (preferred == bestPreferred && d < bestDistance)) {
            best = &vehicle;
            bestDistance = d;
            bestPreferred = preferred;
        }
    }
    return best;
}

VehicleSwitcher::Result VehicleSwitcher::Choose(AutopilotContext& context, const std::string& wantedType,
                                                GameObject* exact) {
    // Six choices are allowed; the seventh call gives up, and so does every later one until Reset
    // clears the count.
    if (++attempts_ > kMaxAttempts) return Result::Impossible;
    target_ = exact != nullptr ? exact
                               : FindParked(context.engine.activeScene(), wantedType, context.Player(),
                                            AutopilotContext::Vehicle());
    // An exact vehicle skips the search but not this test, so it too is refused while AI drives
    // it.
    if (target_ == nullptr || !Parked(*target_)) return Result::Impossible;
    phase_ = AutopilotContext::Vehicle() != nullptr ? Phase::DriveNear : Phase::Walk;
    phaseStarted_ = lastProgress_ = context.now();
    // Negative, so that the first frame of driving records its distance as the starting mark.
    nearest_ = -1.0f;
    context.navigator.Reset();
    context.Say(phase_ == Phase::Walk ? "walk" : "drive", fmt::format("to {}", Describe(*target_)));
    return Result::Working;
}

VehicleSwitcher::Result VehicleSwitcher::Update(AutopilotContext& context, const std::string& wantedType,
                                                GameObject* exact) {
    GameObject* driven = AutopilotContext::Vehicle();
    // An exact vehicle takes precedence over the type: sitting in another car of the right type
    // does not count.
    const bool satisfied =
        driven != nullptr &&
        (exact != nullptr ? driven == exact
                          : wantedType.empty() || AutopilotContext::DrivingType() == wantedType);
    if (satisfied) {
        // Said only when a switch was under way, so a player already seated adds no line on each
        // frame.
        if (phase_ != Phase::Choose) context.Say("vehicle", fmt::format("in {}", Describe(*driven)));
        Reset();
        return Result::Seated;
    }
    // The vehicle the player sits in is exempt from the parked test. This check also ensures that
    // the target is not null where its position is read below.
    if (phase_ != Phase::Choose && (target_ == nullptr || (!Parked(*target_) && target_ != driven))) {
        phase_ = Phase::Choose;  // it went away (or someone took it): look again
    }
    if (phase_ == Phase::Choose) {
        const Result chosen = Choose(context, wantedType, exact);
        if (chosen != Result::Working) return chosen;
    }
    const double now = context.now();
    GameObject* player = context.Player();
    if (player == nullptr) return Result::Working;
    const Vec3 vehicleAt = target_->transform().position();

    switch (phase_) {
        case Phase::DriveNear: {
            if (driven == nullptr) {
                phase_ = Phase::Walk;
                phaseStarted_ = now;
                break;
            }
            Destination near;
            near.point = vehicleAt;
            near.stop = true;
            // 9.8 m, well inside the 14 m accepted below, so a vehicle that halts a little early
            // still counts as near.
            near.radius = kWalkOver * 0.7f;
            const float distance = StreetGraph::Distance(player->transform().position(), vehicleAt);
            // The mark moves only on a gain of more than 2 m: from 50 m, 48.5 m changes nothing,
            // while 47.9 m restarts the patience clock. Slow creeping still adds up, since the
            // mark stays put meanwhile.
            if (nearest_ < 0.0f || distance < nearest_ - kProgressStep) {
                nearest_ = distance;
                lastProgress_ = now;
            }
            // GoTo stands first so that it runs on every frame of the drive, whatever the second
            // test would say.
            if (context.GoTo(near) ||
                (distance < kWalkOver && AutopilotContext::GroundSpeed(*player) <= 1.0f)) {
                phase_ = Phase::GetOut;
                getOut_.Begin(context);
            } else if (now - lastProgress_ > kDrivePatience) {
                context.Say("stuck", fmt::format("no nearer to {} for {:.0f} s: on foot from here",
                                                 Describe(*target_), kDrivePatience));
                phase_ = Phase::GetOut;
                getOut_.Begin(context);
            }
            break;
        }
        case Phase::GetOut:
            switch (getOut_.Tick(context)) {
                case AutopilotActivity::Result::Done:
                    phase_ = Phase::Walk;
                    phaseStarted_ = now;
                    context.navigator.Reset();
                    break;
                case AutopilotActivity::Result::Failed:
                    // Choosing again costs an attempt, which keeps repeated failures from looping
                    // forever.
                    phase_ = Phase::Choose;
                    break;
                case AutopilotActivity::Result::Working:
                    break;
            }
            break;
        case Phase::Walk: {
            if (driven != nullptr) {  // seated in something else meanwhile: get out again
                phase_ = Phase::DriveNear;
                break;
            }
            VehicleEntering* entering = AutopilotContext::Entering();
            TrafficController* traffic = AutopilotContext::Traffic();
            if (entering == nullptr || traffic == nullptr) return Result::Impossible;
            // E is pressed only while the target itself is the nearby vehicle and no entering is
            // in progress, so the key is not spent on a neighbouring car.
            if (entering->nearbyVehicle == target_ && entering->phase() == VehicleEntering::Phase::Idle) {
                context.Hold();
                context.controls.Press(Key::E);
                lastPress_ = now;
                phase_ = Phase::GetIn;
                phaseStarted_ = now;
                break;
            }
            Destination door;
            door.point = traffic->DoorPoint(*target_);
            door.radius = 0.8f;
            context.GoTo(door);
            // After 90 s on foot the target is chosen anew, which may give a different vehicle if
            // another is now nearer.
            if (now - phaseStarted_ > 90.0) phase_ = Phase::Choose;
            break;
        }
        case Phase::GetIn:
            context.Hold();
            // Success is not looked for here: the satisfied test at the top of Update catches it
            // on the next frame. This branch ends an entry that has run past 6 s.
            if (now - phaseStarted_ > kPhaseLimit) {
                phase_ = Phase::Walk;
                phaseStarted_ = now;
            } else if (AutopilotContext::Entering() != nullptr &&
                       AutopilotContext::Entering()->phase() == VehicleEntering::Phase::Idle &&
                       now - lastPress_ >= kPressAgain) {
                phase_ = Phase::Walk;  // the press was refused or went to another vehicle: walk on
            }
            break;
        // Not reached with this phase: a successful Choose above has already moved on to driving
        // or walking.
        case Phase::Choose:
            break;
    }
    return Result::Working;
}

}  // namespace citydrive
