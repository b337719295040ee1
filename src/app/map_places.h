#pragma once
// What the maps draw that does not move: the streets (renderers on the roads layer) and the places a player
// looks for, each with its icon colour and the legend line it belongs to: every mission kind's starters, the
// showroom, the single-car vendors, the parking garage and the gate runs. Looked up once per scene (again
// when the scenes' contents change); a starter is only drawn while it is shown.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math.h"

namespace citydrive {

class Engine;
class GameObject;
class Renderer;
class Scene;

class MapPlaces {
  public:
    static constexpr int kRoadLayer = 1;  ///< Renderer layer of streets

    /// One legend line: an icon colour and what it stands for.
    struct Kind {
        std::string label;
        Color color;
    };
    struct Place {
        const GameObject* object;
        size_t kind;  ///< index into kinds()
    };

    /// Brings the lists up to date with the active scene.
    void Refresh(Engine& engine);

    const std::vector<const Renderer*>& roads() const { return roads_; }
    const std::vector<Place>& places() const { return places_; }
    const std::vector<Kind>& kinds() const { return kinds_; }
    /// The corners of the ground the streets cover (x, z): min and max; both zero without streets.
    Vec2 low() const { return low_; }
    Vec2 high() const { return high_; }

  private:
    size_t KindIndex(const std::string& label, Color color);

    const Scene* scene_ = nullptr;
    uint64_t epoch_ = 0;  ///< Scene::contentsEpoch when the lists were made
    std::vector<const Renderer*> roads_;
    std::vector<Place> places_;
    std::vector<Kind> kinds_;
    Vec2 low_{0, 0}, high_{0, 0};
};

}  // namespace citydrive
