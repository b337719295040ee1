#pragma once
// Clickable links inside a rich text: a tap on the text opens the address named by the `<link=...>` under
// the pointer; a tap beside every link opens nothing. The UI is drawn on the screen canvas, so the pointer's
// canvas position is used directly and `pCamera` only names the camera that renders the widget.
#include "engine/component.h"
#include "engine/math.h"

namespace citydrive {

class Camera;
class Text;

class OpenHyperlinksRichText : public Component {
  public:
    Text* pText = nullptr;      ///< the rich text that holds the links; scene data, default none
    Camera* pCamera = nullptr;  ///< the camera that renders it; scene data, default none

    void Update() override;
    /// A click or tap at `canvasPoint` on the text: opens the link there, if any.
    void OnPointerClick(Vec2 canvasPoint);
};

}  // namespace citydrive
