#pragma once
// What the maps draw that does not move: the streets (renderers on the roads layer) and the places a player
// looks for, each with its icon colour and the legend line it belongs to: every mission kind's starters, the
// showroom, the single-car vendors, the parking garage and the gate runs. Looked up once per scene (again
// when the scenes' contents change); a starter is only drawn while it is shown.
#include <cstdint>
#include <string>
#include <vector>

#include "app/map_icon.h"
#include "engine/math.h"

namespace citydrive {

class Engine;
class GameObject;
class Renderer;
class Scene;

class MapPlaces {
  public:
    static constexpr int kRoadLayer = 1;  ///< Renderer layer of streets

    /// One legend line: an icon, its colour and what it stands for.
    struct Kind {
        std::string label;
        Color color;
        MapIcon icon = MapIcon::Circle;
    };
    /// A name the full map writes: a district's or a main street's (see MapLabel).
    struct Label {
        std::string text;
        Vec3 at;
        bool street = false;
        bool alongZ = false;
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
    const std::vector<Label>& labels() const { return labels_; }
    /// The icon and colour of a kind of place by its legend name; unknown names get a white circle.
    static Kind Style(const std::string& label);
    /// The player's arrow colour: no kind of place has it.
    static constexpr Color kPlayerColor{1.0f, 1.0f, 1.0f, 1.0f};
    /// The corners of the ground the streets cover (x, z): min and max; both zero without streets.
    Vec2 low() const { return low_; }
    Vec2 high() const { return high_; }

  private:
    size_t KindIndex(const std::string& label);

    const Scene* scene_ = nullptr;
    uint64_t epoch_ = 0;  ///< Scene::contentsEpoch when the lists were made
    std::vector<const Renderer*> roads_;
    std::vector<Place> places_;
    std::vector<Kind> kinds_;
    std::vector<Label> labels_;
    Vec2 low_{0, 0}, high_{0, 0};
};

}  // namespace citydrive
