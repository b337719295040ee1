/*
 * Sorts the active scene's components into streets, places and written names, and measures the
 * ground the streets cover. Refresh does this in one walk and skips it while scene and epoch are
 * unchanged. Each place carries an index into the kinds list, which KindIndex fills as new labels
 * turn up, taking shape and colour from Style. The lists hold plain pointers into the scene, so
 * Refresh has to run before they are read.
 */
#include "app/map_places.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/models/renderer.h"
#include "missions/gates/mission_start.h"
#include "missions/mission_trigger.h"
#include "shop/car_vendor.h"
#include "shop/car_vendor_backup.h"
#include "shop/showroom_trigger_enter.h"
#include "world/elevator_script.h"
#include "world/map_label.h"

namespace citydrive {

namespace {
/// Legend names of the mission kinds, by their type key.
std::string KindLabel(const std::string& key) {
    // These labels must match kStyles letter for letter, or Style falls back to the white circle.
    static const std::pair<const char*, const char*> kLabels[] = {
        {"checkpoint", "Race"}, {"collect", "Coins"}, {"van", "Delivery"},
        {"bus", "School bus"},  {"taxi", "Taxi"},     {"police", "Police"}};
    for (const auto& [k, label] : kLabels)
        if (key == k) return label;
    return key;
}

// Every kind of place a shape and a hue of its own (the player's white arrow is none of them), so no two
// read alike on the map or in the legend.
const MapPlaces::Kind kStyles[] = {
    {"Race", {1.0f, 0.55f, 0.1f, 1}, MapIcon::Diamond},
    {"Coins", {1.0f, 0.88f, 0.15f, 1}, MapIcon::Circle},
    {"Delivery", {0.72f, 0.46f, 0.24f, 1}, MapIcon::Square},
    {"School bus", {0.2f, 0.75f, 1.0f, 1}, MapIcon::Triangle},
    {"Taxi", {0.3f, 0.9f, 0.4f, 1}, MapIcon::Hexagon},
    {"Police", {0.3f, 0.4f, 1.0f, 1}, MapIcon::Star},
    {"Showroom", {0.95f, 0.35f, 0.8f, 1}, MapIcon::Star},
    {"Car for sale", {0.65f, 1.0f, 0.45f, 1}, MapIcon::Diamond},
    {"Garage", {0.62f, 0.58f, 0.95f, 1}, MapIcon::Square},
    {"Gate run", {0.95f, 0.22f, 0.28f, 1}, MapIcon::Cross},
};
}  // namespace

MapPlaces::Kind MapPlaces::Style(const std::string& label) {
    for (const Kind& kind : kStyles)
        if (kind.label == label) return kind;
    return {label, {1, 1, 1, 1}, MapIcon::Circle};
}

size_t MapPlaces::KindIndex(const std::string& label) {
    for (size_t i = 0; i < kinds_.size(); ++i)
        if (kinds_[i].label == label) return i;
    // Kinds are only appended until the next rebuild clears both lists, so indexes already stored
    // in places_ stay right.
    kinds_.push_back(Style(label));
    return kinds_.size() - 1;
}

void MapPlaces::Refresh(Engine& engine) {
    Scene& scene = engine.activeScene();
    if (&scene == scene_ && Scene::contentsEpoch() == epoch_) return;
    scene_ = &scene;
    epoch_ = Scene::contentsEpoch();
    roads_.clear();
    places_.clear();
    kinds_.clear();
    labels_.clear();
    // Starts inside out, so the first street replaces both corners.
    low_ = {1e9f, 1e9f};
    high_ = {-1e9f, -1e9f};
    for (Component* c : scene.components()) {
        if (c->destroyed()) continue;
        // The first matching branch takes the component; a renderer off the road layer still goes
        // on to the later tests.
        if (auto* r = dynamic_cast<Renderer*>(c); r && r->layer == kRoadLayer) {
            roads_.push_back(r);
            const Vec3 p = r->transform().position();
            const float a = glm::radians(YawOf(r->transform().rotation()));
            // Gives the upright box round a turned street: one of 10 by 40 at 90 degrees gets half
            // sizes 20 along x and 5 along z.
            const float ca = std::fabs(std::cos(a)), sa = std::fabs(std::sin(a));
            const Vec2 half{0.5f * (r->size.x * ca + r->size.y * sa),
                            0.5f * (r->size.x * sa + r->size.y * ca)};
            low_ = glm::min(low_, Vec2{p.x, p.z} - half);
            high_ = glm::max(high_, Vec2{p.x, p.z} + half);
        } else if (auto* trigger = dynamic_cast<MissionTrigger*>(c); trigger && trigger->IsStarter()) {
            // Starters are named after their kind ("taxiStarter2"); the legend groups them by it.
            const std::string& id = trigger->gameObject().id();
            // "taxiStarter2" cuts at 4, giving "taxi" and so "Taxi"; an id without "Starter" goes
            // under "Mission", which has no style of its own.
            const size_t cut = id.find("Starter");
            places_.push_back(
                {&trigger->gameObject(),
                 KindIndex(cut == std::string::npos ? "Mission" : KindLabel(id.substr(0, cut)))});
        } else if (dynamic_cast<ShowroomTriggerEnter*>(c) != nullptr) {
            places_.push_back({&c->gameObject(), KindIndex("Showroom")});
        } else if (dynamic_cast<CarVendor*>(c) != nullptr || dynamic_cast<CarVendorBackup*>(c) != nullptr) {
            places_.push_back({&c->gameObject(), KindIndex("Car for sale")});
        } else if (dynamic_cast<ElevatorScript*>(c) != nullptr) {
            places_.push_back({&c->gameObject(), KindIndex("Garage")});
        } else if (dynamic_cast<MissionStart*>(c) != nullptr) {
            places_.push_back({&c->gameObject(), KindIndex("Gate run")});
        } else if (auto* label = dynamic_cast<MapLabel*>(c); label && !label->text.empty()) {
            // The position is copied, so a label moved later keeps its old spot here until the
            // next rebuild.
            labels_.push_back({label->text, label->transform().position(), label->street, label->alongZ});
        }
    }
    if (roads_.empty()) low_ = high_ = {0, 0};
}

}  // namespace citydrive
