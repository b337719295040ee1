/*
 * Moves the walking character into and out of vehicles as a small state machine run by the physics
 * step. While idle, each step looks for the nearest vehicle that can be entered. A granted request
 * fixes a start, an end and a duration, and later steps slide the character between them until the
 * time is up. Walking to a door ends by handing the vehicle to the traffic controller, while
 * stepping out ends by telling the gate the player is idle. Every sequence ends through Finish,
 * which undoes the holds set at its start.
 */
#include "kit/vehicle_entering.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/time.h"
#include "engine/type_registry.h"
#include "kit/ai_driving.h"
#include "kit/character_motion.h"
#include "kit/ground_math.h"
#include "kit/traffic_controller.h"
#include "kit/vehicle_driving.h"
#include "kit/vehicle_gate.h"

namespace citydrive {

namespace {
TrafficController* Controller() {
    TrafficController* controller = TrafficController::instance;
    if (controller == nullptr) Log::Warning("VehicleEntering: there is no TrafficController in the scene");
    return controller;
}

/// A vehicle may be got into when it can be driven and its entry trigger, if it has one, is switched on.
bool Enterable(const GameObject& vehicle) {
    // Checked when a request comes and again at each step of the walk, so a vehicle that is
    // deactivated midway cancels the sequence.
    if (vehicle.destroyed() || !vehicle.activeInHierarchy()) return false;
    if (vehicle.GetComponent<VehicleDriving>() == nullptr) return false;
    if (const auto* ai = vehicle.GetComponent<AiDriving>();
        ai && ai->entryTrigger && !ai->entryTrigger->activeInHierarchy())
        return false;
    return true;
}
}  // namespace

void VehicleEntering::FindNearbyVehicle() {
    PhysicsWorld& physics = gameObject().scene().engine().physics();
    const Vec3 here = transform().position();
    GameObject* best = nullptr;
    float bestDistance = 1e9f;
    for (Collider* c : physics.OverlapCircle(here, enterDistance, {true, &transform()})) {
        // The overlap tests single colliders, but the ranking uses the root's position. A long
        // vehicle with a collider 3 away and its root 6 away is found, yet loses to one whose root
        // is 4 away.
        GameObject& root = c->transform().root().gameObject();
        if (!Enterable(root)) continue;
        const float d = kit::PlanarDistance(root.transform().position(), here);
        if (d < bestDistance) {
            best = &root;
            bestDistance = d;
        }
    }
    // Written even when nothing was found, so a vehicle left behind doesn't stay on offer.
    nearbyVehicle = best;
}

void VehicleEntering::Update() {
    if (phase_ == Phase::Idle && Input::Current().GetKeyDown(Key::E)) RequestEnterByKey();
}

void VehicleEntering::FixedUpdate() {
    if (phase_ == Phase::Idle) {
        FindNearbyVehicle();
        return;
    }
    const float dt = Time::fixedDeltaTime();
    if (phase_ == Phase::WalkingToDoor) {
        if (target_ == nullptr || !Enterable(*target_)) {
            Finish(true);  // the vehicle went away: back to idle
            return;
        }
        // The door point is read again each step, so the walk follows a vehicle that still moves.
        // Without a controller the last point stands.
        if (TrafficController* controller = TrafficController::instance)
            to_ = controller->DoorPoint(*target_);
    }
    elapsed_ += dt;
    // The share is capped at 1 so that a late step can't overshoot. With a duration of 0.8 s and
    // 0.2 s elapsed, the character is a quarter of the way along.
    const float share = duration_ > 0.0f ? std::min(1.0f, elapsed_ / duration_) : 1.0f;
    Vec3 at = from_ + (to_ - from_) * share;
    at.y = from_.y;
    if (auto* body = GetComponent<Rigidbody>(); body && body->isActiveAndEnabled()) {
        body->MovePosition(at);
    } else {
        transform().SetPosition(at);
    }
    const Vec3 way = kit::Flat(to_ - from_);
    // A path shorter than about 0.001 gives no usable heading, so the character keeps its facing.
    if (auto* motion = GetComponent<CharacterMotion>(); motion && way.x * way.x + way.z * way.z > 1e-6f)
        motion->TurnToward(kit::HeadingOf(way), dt);
    // The small tolerance absorbs rounding in the summed steps, which could otherwise cost one
    // extra step.
    if (elapsed_ + 1e-5f < duration_) return;

    if (phase_ == Phase::WalkingToDoor) {
        // Finish clears target_, so the pointer is kept first. Finishing before seating means the
        // phase is already Idle if seating disables this component, and OnDisable then has no
        // sequence to end.
        GameObject* vehicle = target_;
        Finish(false);
        if (TrafficController* controller = Controller()) controller->EnterVehicle(vehicle);
    } else {
        Finish(true);
    }
}

void VehicleEntering::Finish(bool notifyIdle) {
    // Must run before the phase and target are reset, as both tell whether a vehicle is being
    // held.
    if (phase_ == Phase::WalkingToDoor && target_ != nullptr)
        if (auto* ai = target_->GetComponent<AiDriving>()) ai->SetHeld(false);
    if (auto* motion = GetComponent<CharacterMotion>()) motion->Suspend(false);
    phase_ = Phase::Idle;
    target_ = nullptr;
    elapsed_ = duration_ = 0.0f;
    // Told last, so a gate that reacts with a new request finds the phase Idle.
    if (notifyIdle)
        if (VehicleGate* gate = TrafficController::Gate()) gate->OnPlayerIdle();
}

void VehicleEntering::PlaceAt(const Vec3& at) {
    if (phase_ != Phase::Idle) Finish(true);
    transform().SetPosition({at.x, transform().position().y, at.z});
    if (auto* body = GetComponent<Rigidbody>()) body->SetVelocity({0, 0, 0});
}

void VehicleEntering::OnDisable() {
    // Put away (seated by someone else, or deactivated): any sequence simply stops.
    if (phase_ != Phase::Idle) Finish(false);
    nearbyVehicle = nullptr;
}

bool VehicleEntering::StartEntering(GameObject* vehicle) {
    if (vehicle == nullptr) vehicle = nearbyVehicle;
    if (vehicle == nullptr || !enabled() || phase_ != Phase::Idle) return false;
    // No gate means no restriction.
    if (const VehicleGate* gate = TrafficController::Gate(); gate && !gate->CanEnterOrLeave()) return false;
    TrafficController* controller = Controller();
    if (controller == nullptr || controller->IsDriving()) return false;
    if (!Enterable(*vehicle)) return false;
    if (!gameObject().activeInHierarchy()) {
        // Nobody to walk: seat at once.
        controller->EnterVehicle(vehicle);
        return true;
    }
    phase_ = Phase::WalkingToDoor;
    target_ = vehicle;
    from_ = transform().position();
    to_ = controller->DoorPoint(*vehicle);
    const auto* motion = GetComponent<CharacterMotion>();
    const float speed = motion != nullptr ? std::max(0.1f, motion->walkSpeed) : 4.0f;
    // At speed 4, a distance of 1 gives 0.25 s, raised to the default minimum of 0.5, and a
    // distance of 3 gives 0.75 s. The inner max keeps the bounds in order, which std::clamp
    // requires, even if maxWalkTime is set below minWalkTime.
    duration_ =
        std::clamp(kit::PlanarDistance(from_, to_) / speed, minWalkTime, std::max(minWalkTime, maxWalkTime));
    elapsed_ = 0.0f;
    // Paired with the release in Finish.
    if (auto* ai = vehicle->GetComponent<AiDriving>()) ai->SetHeld(true);
    if (auto* m = GetComponent<CharacterMotion>()) m->Suspend(true);
    return true;
}

bool VehicleEntering::StartLeaving() {
    TrafficController* controller = Controller();
    if (controller == nullptr || !controller->IsDriving() || phase_ != Phase::Idle) return false;
    GameObject* vehicle = controller->ExitVehicleSeat();
    if (vehicle == nullptr) return false;
    // With no steps to play, the gate is told here, since Finish won't run.
    if (!gameObject().activeInHierarchy() || stepOutTime <= 0.0f) {
        if (VehicleGate* gate = TrafficController::Gate()) gate->OnPlayerIdle();
        return true;
    }
    phase_ = Phase::SteppingOut;
    target_ = vehicle;
    // Read only after ExitVehicleSeat, so the path starts where the character stands once out of
    // the seat.
    from_ = transform().position();
    to_ = controller->ExitPoint(*vehicle);
    duration_ = stepOutTime;
    elapsed_ = 0.0f;
    if (auto* m = GetComponent<CharacterMotion>()) m->Suspend(true);
    return true;
}

bool VehicleEntering::RequestEnter(GameObject* vehicle) {
    return StartEntering(vehicle);
}

bool VehicleEntering::RequestEnterByKey() {
    // Getting in by key is held to the same rule as the button: during a level's start it would take the
    // player out of the frozen start.
    return StartEntering(nullptr);
}

bool VehicleEntering::RequestLeave() {
    if (const VehicleGate* gate = TrafficController::Gate(); gate && !gate->CanEnterOrLeave()) return false;
    return StartLeaving();
}

bool VehicleEntering::RequestLeaveByKey() {
    // The key and the button ask the gate different questions, so the check sits in the two
    // callers and not in StartLeaving.
    if (const VehicleGate* gate = TrafficController::Gate(); gate && !gate->CanUseKey()) return false;
    return StartLeaving();
}

CITYDRIVE_COMPONENT(VehicleEntering) {
    // FindNearbyVehicle overwrites nearbyVehicle at each idle step, so a value set through this
    // field doesn't last.
    type.Field("nearbyVehicle", &VehicleEntering::nearbyVehicle)
        .Field("enterDistance", &VehicleEntering::enterDistance)
        .Field("minWalkTime", &VehicleEntering::minWalkTime)
        .Field("maxWalkTime", &VehicleEntering::maxWalkTime)
        .Field("stepOutTime", &VehicleEntering::stepOutTime)
        .Operation("EnterVehicle", &VehicleEntering::EnterVehicle)
        .Operation("LeaveVehicle", &VehicleEntering::LeaveVehicle);
}

}  // namespace citydrive
