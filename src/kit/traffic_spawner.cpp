/*
 * Does two jobs on the physics step. UpdateDetail looks at one share of agents_ each step and
 * switches movers to or from going without a body; when timer_ runs out, Refresh first deactivates
 * what Removable allows, then fills the shortfall from the pools through Candidates,
 * TakeSpawnPoint and the two Place methods. Both jobs measure from Center and switch or place
 * nothing while it fails. agents_ mirrors the pools, cars first, so RefreshAgents has to run
 * before anything indexes it by pool position, and simplifiedPlaces_ has to be noted before spawn
 * points are taken.
 */
#include "kit/traffic_spawner.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/models/camera.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/time.h"
#include "engine/type_registry.h"
#include "kit/ai_driving.h"
#include "kit/ground_math.h"
#include "kit/lane_node.h"
#include "kit/street_pedestrian.h"
#include "kit/traffic_controller.h"
#include "kit/traffic_zone.h"

namespace citydrive {

namespace {
bool Live(const GameObject* o) {
    return o != nullptr && !o->destroyed() && o->activeInHierarchy();
}
constexpr size_t kDetailSteps = static_cast<size_t>(kit::kSimpleEverySteps);  // steps per detail round
constexpr int kFarStride = 4;  // beyond farDetailRadius, moves without a body come this many times rarer

// Tests the object's own flag where Live tests the whole hierarchy: an object switched on beneath
// an inactive parent is neither, so it is not counted and not placed.
bool Usable(const GameObject* o) {
    return o != nullptr && !o->destroyed() && !o->activeSelf();
}

// While driving, the vehicle camera is returned even when it is null or disabled, and CurrentView
// then falls back to the player's place. On foot, a disabled player camera gives way to the main
// one.
const Camera* ViewCamera() {
    const TrafficController* traffic = TrafficController::instance;
    if (traffic != nullptr) {
        if (traffic->IsDriving()) return traffic->vehicleCamera;
        if (traffic->playerCamera != nullptr && traffic->playerCamera->isActiveAndEnabled())
            return traffic->playerCamera;
    }
    return Camera::Main();
}
}  // namespace

// timer_ starts at zero, so the first step already makes a pass. It is set afresh instead of added
// to, so an overshoot is dropped, and the floor of 0.02 s also covers a zero or negative
// checkInterval.
void TrafficSpawner::FixedUpdate() {
    UpdateDetail();
    timer_ -= Time::fixedDeltaTime();
    if (timer_ > 0.0f) return;
    timer_ = std::max(checkInterval, 0.02f);
    Refresh();
}

// The driven vehicle comes before the player object. On false `center` is left untouched, so
// callers have to check the result before using it.
bool TrafficSpawner::Center(Vec3& center) const {
    const TrafficController* traffic = TrafficController::instance;
    if (traffic == nullptr) return false;
    if (GameObject* vehicle = traffic->DrivenVehicle()) {
        center = vehicle->transform().position();
        return true;
    }
    if (Live(traffic->player)) {
        center = traffic->player->transform().position();
        return true;
    }
    return false;
}

// Builds a rectangle along the world's x and z axes around the eye; the camera's rotation is not
// used. Without a camera the half height is 30 m, which at the default aspect and margin gives 36
// m north-south and 30 x 16/9 + 6 = 59.3 m east-west. With neither camera nor player the view
// stays invalid and contains nothing.
TrafficSpawner::View TrafficSpawner::CurrentView() const {
    View view;
    const Camera* camera = ViewCamera();
    float halfHeight = 30.0f;
    if (camera != nullptr) {
        view.eye = camera->transform().position();
        halfHeight = camera->viewHeight * 0.5f;
    } else if (!Center(view.eye)) {
        return view;
    }
    view.halfWidth = halfHeight * viewAspect + viewMargin;
    view.halfHeight = halfHeight + viewMargin;
    view.valid = true;
    return view;
}

// Works the view out anew on each call; the passes here take one View and reuse it for the whole
// loop.
bool TrafficSpawner::InView(const Vec3& point) const {
    return CurrentView().Contains(point);
}

// Compares the pools with agents_ slot by slot and looks components up again only when an entry
// differs. Null entries keep their slot, so a pedestrian at pool index i is always at
// carPool.size() + i.
void TrafficSpawner::RefreshAgents() {
    const size_t count = carPool.size() + pedestrianPool.size();
    bool same = agents_.size() == count;
    for (size_t i = 0; same && i < count; ++i)
        same = agents_[i].object == (i < carPool.size() ? carPool[i] : pedestrianPool[i - carPool.size()]);
    if (same) return;
    agents_.clear();
    for (GameObject* o : carPool) agents_.push_back({o, o ? o->GetComponent<AiDriving>() : nullptr, nullptr});
    for (GameObject* o : pedestrianPool)
        agents_.push_back({o, nullptr, o ? o->GetComponent<StreetPedestrian>() : nullptr});
}

void TrafficSpawner::UpdateDetail() {
    // A share of them each step, all of them over as many steps as those without a body take to move.
    const size_t phase = detailPhase_;
    detailPhase_ = (detailPhase_ + 1) % kDetailSteps;
    // A changed pool size is noticed at once; an entry swapped for another without a change of
    // size is picked up when the round comes back to phase 0, or by Refresh.
    if (phase == 0 || agents_.size() != carPool.size() + pedestrianPool.size()) RefreshAgents();
    Vec3 center;
    if (!Center(center)) return;
    const View view = CurrentView();
    const float nearRadius = std::max(0.0f, physicsRadius);
    const float farRadius = nearRadius + std::max(0.0f, physicsRadiusMargin);
    // Squared to compare without a square root. With the defaults, bodies come back inside 70 m
    // (4900) and go beyond 80 m (6400), so one out of view at 75 m (5625) stays as it is. Clamping
    // the margin at zero keeps the outer radius from falling inside the inner one.
    const float near2 = nearRadius * nearRadius, far2 = farRadius * farRadius;
    const float far2Detail = farDetailRadius * farDetailRadius;
    for (size_t i = phase; i < agents_.size(); i += kDetailSteps) {
        const Agent& a = agents_[i];
        if (!Live(a.object)) continue;
        const Component* mover = a.car != nullptr ? static_cast<const Component*>(a.car) : a.walker;
        if (mover == nullptr) continue;
        const bool off = a.car != nullptr ? a.car->simplified() : a.walker->simplified();
        const Vec3 p = a.object->transform().position();
        const float d2 = kit::PlanarDistanceSquared(p, center);
        // Set whether or not the mover has its body, so the stride already fits when it gives the
        // body up. At 300 m, 90000 exceeds the default 62500 and the stride is 4.
        const int stride = d2 > far2Detail ? kFarStride : 1;
        if (a.car != nullptr) a.car->SetSimplifiedStride(stride);
        if (a.walker != nullptr) a.walker->SetSimplifiedStride(stride);
        bool change;
        if (off) {
            // Back on its body near the player, in view, or when its mover was switched off (nothing moves
            // it then). A position that is not a number counts as near.
            change = !(d2 >= near2) || view.Contains(p) || !mover->isActiveAndEnabled();
        } else {
            // Both conditions are needed to give up the body. A position that is not a number
            // fails the comparison, so such a mover keeps its body.
            change = d2 > far2 && !view.Contains(p);
        }
        if (!change) continue;
        if (a.car != nullptr) a.car->SetSimplified(!off);
        if (a.walker != nullptr) a.walker->SetSimplified(!off);
    }
}

// Objects that Refresh has just deactivated are not Live, so their places do not block a spawn
// point.
void TrafficSpawner::NoteSimplifiedPlaces() {
    simplifiedPlaces_.clear();
    for (const Agent& a : agents_) {
        const bool off =
            a.car != nullptr ? a.car->simplified() : a.walker != nullptr && a.walker->simplified();
        if (off && Live(a.object)) simplifiedPlaces_.push_back(a.object->transform().position());
    }
}

// Measures on the ground plane only, and a place exactly clearRadius away still blocks the point.
bool TrafficSpawner::ClearOfSimplified(const Vec3& point) const {
    const float r2 = clearRadius * clearRadius;
    for (const Vec3& p : simplifiedPlaces_)
        if (kit::PlanarDistanceSquared(p, point) <= r2) return false;
    return true;
}

// Counts every live car in the pool, including one the player drives, which therefore takes up one
// of the wanted places.
int32_t TrafficSpawner::activeCars() const {
    return static_cast<int32_t>(std::count_if(carPool.begin(), carPool.end(), Live));
}

int32_t TrafficSpawner::activePedestrians() const {
    return static_cast<int32_t>(std::count_if(pedestrianPool.begin(), pedestrianPool.end(), Live));
}

// Where zones overlap, the order of `zones` decides. Null means no zone holds the point, and the
// callers then use the full counts.
const TrafficZone* TrafficSpawner::ZoneAt(const Vec3& center) const {
    for (const TrafficZone* zone : zones)
        if (zone != nullptr && !zone->destroyed() && zone->Contains(center)) return zone;
    return nullptr;
}

namespace {
int32_t Scaled(int32_t count, float density) {
    const float scaled = static_cast<float>(std::max(0, count)) * std::clamp(density, 0.0f, 1.0f);
    return static_cast<int32_t>(std::lround(scaled));
}
}  // namespace

int32_t TrafficSpawner::WantedCars(const Vec3& center) const {
    const TrafficZone* zone = ZoneAt(center);
    return Scaled(carCount, zone != nullptr ? zone->carDensity : 1.0f);
}

int32_t TrafficSpawner::WantedPedestrians(const Vec3& center) const {
    const TrafficZone* zone = ZoneAt(center);
    return Scaled(pedestrianCount, zone != nullptr ? zone->pedestrianDensity : 1.0f);
}

// Needs a non-null object, which Refresh ensures by testing Live first. The exemptions come before
// any distance, so player and mission cars stay however far away they are; the driven vehicle is
// also matched by object, whatever its status says.
bool TrafficSpawner::Removable(const Agent& agent, const Vec3& center, const View& view) const {
    if (const AiDriving* ai = agent.car) {
        if (ai->vehicleStatus == VehicleStatus::Player || ai->vehicleStatus == VehicleStatus::MissionAi)
            return false;
    }
    if (const TrafficController* traffic = TrafficController::instance;
        traffic && traffic->DrivenVehicle() == agent.object)
        return false;
    const Vec3 p = agent.object->transform().position();
    if (view.Contains(p)) return false;
    // A knot of cars waiting on each other in a junction can last minutes; out of sight it is simply cleared.
    const bool stuck = agent.car != nullptr && agent.car->stuckSeconds() >= stuckRemoveSeconds;
    // By default a car 100 m away stays until it has been stuck for 30 s. despawnDistance has to
    // exceed maxSpawnDistance (110 against 90), or a car placed at the ring's outer edge could be
    // removed on the next pass.
    return stuck || kit::PlanarDistance(p, center) > despawnDistance;
}

std::vector<LaneNode*> TrafficSpawner::Candidates(const std::vector<LaneNode*>& nodes, const Vec3& center,
                                                  const View& view) const {
    std::vector<LaneNode*> out;
    for (LaneNode* node : nodes) {
        // Not at a stop line: a car placed there would be in the intersection without having asked.
        if (node->junction != nullptr) continue;
        const Vec3 p = node->position();
        const float d = kit::PlanarDistance(p, center);
        if (d >= minSpawnDistance && d <= maxSpawnDistance && !view.Contains(p)) out.push_back(node);
    }
    return out;
}

// Each node drawn is erased whether it is free or not, so the loop ends and no node is handed out
// twice from the same list.
LaneNode* TrafficSpawner::TakeSpawnPoint(std::vector<LaneNode*>& candidates) {
    PhysicsWorld& physics = gameObject().scene().engine().physics();
    Random& random = gameObject().scene().engine().random();
    while (!candidates.empty()) {
        const auto pick = static_cast<size_t>(random.RangeInt(0, static_cast<int32_t>(candidates.size())));
        LaneNode* node = candidates[pick];
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
        // Those going without a body are not in the physics world: they are asked separately.
        bool clear = ClearOfSimplified(node->position());
        // Only colliders attached to a rigidbody block the node; fixed scenery without one does
        // not.
        for (Collider* c : physics.OverlapCircle(node->position(), clearRadius))
            if (c->attachedRigidbody() != nullptr) clear = false;
        if (clear) return node;
    }
    return nullptr;
}

// Draws one of the enabled following nodes, then faces the car towards it and makes it the target.
// With none, the car faces +z and targets the node it stands on. Its height is kept, since only x
// and z come from the node.
void TrafficSpawner::PlaceCar(GameObject& car, LaneNode& node) {
    Random& random = gameObject().scene().engine().random();
    LaneNode* on = nullptr;
    std::vector<LaneNode*> ways;
    for (LaneNode* n : node.next)
        if (n != nullptr && n->isActiveAndEnabled()) ways.push_back(n);
    if (!ways.empty()) on = ways[static_cast<size_t>(random.RangeInt(0, static_cast<int32_t>(ways.size())))];
    const Vec3 at = node.position();
    const Vec3 way = on != nullptr ? kit::Flat(on->position() - at) : Vec3{0, 0, 1};
    car.transform().SetPositionAndRotation({at.x, car.transform().position().y, at.z},
                                           YawDegrees(kit::HeadingOf(way)));
    if (auto* ai = car.GetComponent<AiDriving>()) {
        // Status AI also makes the car removable again, which Player or MissionAi would prevent.
        ai->SetSpeedAndStatus(ai->cruisingSpeed, VehicleStatus::AI);
        // A route left from the car's last use must not lead it away from its new target.
        ai->route.clear();
        ai->targetNode = on != nullptr ? on : &node;
        ai->SetHeld(false);
    }
    car.SetActive(true);
    if (auto* body = car.GetComponent<Rigidbody>()) body->SetVelocity({0, 0, 0});
}

void TrafficSpawner::PlacePedestrian(GameObject& pedestrian, LaneNode& node) {
    const Vec3 at = node.position();
    pedestrian.transform().SetPosition({at.x, pedestrian.transform().position().y, at.z});
    if (auto* walker = pedestrian.GetComponent<StreetPedestrian>()) {
        walker->route.clear();
        walker->targetNode = &node;
    }
    pedestrian.SetActive(true);
}

// Removal comes first so that the freed objects count as missing and can be placed again in the
// same pass. A negative shortfall, as after entering a quieter zone, removes nobody; the surplus
// leaves only as Removable allows.
void TrafficSpawner::Refresh() {
    RefreshAgents();  // the pools may have changed since the last step
    Vec3 center;
    if (!Center(center)) return;
    const View view = CurrentView();

    // Cars first, then pedestrians, each in pool order.
    for (const Agent& a : agents_)
        if (Live(a.object) && Removable(a, center, view)) a.object->SetActive(false);

    int32_t missing = WantedCars(center) - activeCars();
    const int32_t missingWalkers = WantedPedestrians(center) - activePedestrians();
    if (missing > 0 || missingWalkers > 0) NoteSimplifiedPlaces();
    if (missing > 0) {
        std::vector<LaneNode*> roads = Candidates(LaneNode::Live(false), center, view);
        for (GameObject* car : carPool) {
            if (missing <= 0) break;
            if (!Usable(car)) continue;
            LaneNode* node = TakeSpawnPoint(roads);
            // Null means the list is used up, so trying further cars is pointless until the next
            // pass.
            if (node == nullptr) break;
            PlaceCar(*car, *node);
            --missing;
        }
    }

    missing = WantedPedestrians(center) - activePedestrians();
    if (missing > 0) {
        std::vector<LaneNode*> sidewalks = Candidates(LaneNode::Live(true), center, view);
        for (size_t i = 0; i < pedestrianPool.size(); ++i) {
            if (missing <= 0) break;
            GameObject* walker = pedestrianPool[i];
            if (!Usable(walker)) continue;
            // This index relies on the RefreshAgents call at the top of the pass.
            if (const StreetPedestrian* p = agents_[carPool.size() + i].walker; p && p->runOver) continue;
            LaneNode* node = TakeSpawnPoint(sidewalks);
            if (node == nullptr) break;
            PlacePedestrian(*walker, *node);
            --missing;
        }
    }
}

CITYDRIVE_COMPONENT(TrafficSpawner) {
    using S = TrafficSpawner;
    type.Field("carPool", &S::carPool)
        .Field("pedestrianPool", &S::pedestrianPool)
        .Field("carCount", &S::carCount)
        .Field("pedestrianCount", &S::pedestrianCount)
        .Field("minSpawnDistance", &S::minSpawnDistance)
        .Field("maxSpawnDistance", &S::maxSpawnDistance)
        .Field("despawnDistance", &S::despawnDistance)
        .Field("stuckRemoveSeconds", &S::stuckRemoveSeconds)
        .Field("checkInterval", &S::checkInterval)
        .Field("viewAspect", &S::viewAspect)
        .Field("viewMargin", &S::viewMargin)
        .Field("clearRadius", &S::clearRadius)
        .Field("physicsRadius", &S::physicsRadius)
        .Field("physicsRadiusMargin", &S::physicsRadiusMargin)
        .Field("farDetailRadius", &S::farDetailRadius)
        .Field("zones", &S::zones)
        .Operation("Refresh", &S::Refresh);
}

}  // namespace citydrive
