#pragma once
// The UI elements a frame paints, without walking every object of a big city each frame: the objects that
// carry a RectTransform (shown or not) and the parts the painter draws of each are looked up again only when
// the scenes' contents change; each frame only keeps the active ones and works out their rectangles.
#include <cstdint>
#include <vector>

#include "app/ui_elements.h"

namespace citydrive {

class Button;
class Image;
class Scene;
class Slider;
class Text;
class Toggle;

/// What the painter draws of one element: its images, slider, toggle and texts, and the button it belongs
/// to (its own or an ancestor's).
struct UiElementParts {
    const Button* button = nullptr;
    std::vector<const Image*> images;
    const Slider* slider = nullptr;
    const Toggle* toggle = nullptr;
    std::vector<const Text*> texts;
};

class UiElementList {
  public:
    /// Brings the list up to date: every active UI element now, in the order CollectUiElements gives.
    void Refresh(Engine& engine);
    const std::vector<UiElement>& elements() const { return elements_; }
    /// The parts of `elements()[index]`.
    const UiElementParts& parts(size_t index) const { return entries_[shown_[index]].parts; }

  private:
    struct Entry {
        GameObject* object = nullptr;
        RectTransform* rect = nullptr;
        UiElementParts parts;
    };
    void Gather(GameObject& object);

    uint64_t epoch_ = 0;
    const Scene* active_ = nullptr;
    const Scene* persistent_ = nullptr;
    bool gathered_ = false;
    std::vector<Entry> entries_;  ///< every object with a RectTransform, in walk order
    std::vector<UiElement> elements_;
    std::vector<size_t> shown_;  ///< entry of each element
};

}  // namespace citydrive
