#pragma once
#include <vector>

#include "engine/ui/rect_transform.h"

namespace citydrive {

class Engine;
class GameObject;

/// One UI element on the canvas: an active object with a RectTransform and the rectangle it covers.
struct UiElement {
    GameObject* object = nullptr;
    RectTransform* rect = nullptr;
    RectTransform::Rect area;  ///< canvas rectangle
};

/// The object's live RectTransform (null when it has none), by an exact type test: the class has no
/// subclasses, and a failing cast on each component of every object of a big city costs about a millisecond.
RectTransform* LiveRectTransformOf(const GameObject& object);

/// Every active UI element in draw order (back to front): the active scene's hierarchy depth-first, parents
/// before children, then the persistent scene's on top (loading screens outlive the scene they cover).
std::vector<UiElement> CollectUiElements(Engine& engine);

}  // namespace citydrive
