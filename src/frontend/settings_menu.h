#pragma once
#include <string>

#include "engine/component.h"

namespace citydrive {

class Button;
class Slider;
class Text;
class Toggle;

/// The settings screen, reached from the pause menu: master and effects volume, graphics quality, camera view
/// distance, full screen and the camera view (top-down or chase), each applied at once and kept across runs
/// (volumes and full screen in their own preferences, quality and view distance in the save record), and the
/// control reference. It sits on the screen's panel and shows the current values whenever the panel opens.
class SettingsMenu : public Component {
  public:
    Slider* masterVolumeSlider = nullptr;   ///< 0..1; scene data, default none
    Slider* effectsVolumeSlider = nullptr;  ///< 0..1; scene data, default none
    Slider* viewDistanceSlider = nullptr;   ///< camera view distance, world units; scene data, default none
    Toggle* fullScreenToggle = nullptr;     ///< scene data, default none
    Button* qualityLowButton = nullptr;     ///< graphics quality 0; scene data, default none
    Button* qualityMediumButton = nullptr;  ///< graphics quality 1; scene data, default none
    Button* qualityHighButton = nullptr;    ///< graphics quality 2; scene data, default none
    Button* cameraTopButton = nullptr;      ///< the top-down view; scene data, default none
    Button* cameraChaseButton = nullptr;    ///< the chase view; scene data, default none
    Text* viewDistanceText = nullptr;       ///< the distance in words; scene data, default none
    Text* controlsText = nullptr;           ///< the keyboard's controls; scene data, default none
    Text* padControlsText = nullptr;        ///< the controller's and touch screen's; scene data, default none

    /// What the front end knows of its controls, in the two columns; shown when set, else the scene's own
    /// texts stay.
    static inline std::string keyboardControls;
    static inline std::string padControls;

    void OnEnable() override;

    void SetMasterVolume(float volume);
    void SetEffectsVolume(float volume);
    /// Stores the view distance in the save record (the camera follows it).
    void SetViewDistance(float distance);
    /// 0 low, 1 medium, 2 high; stored in the save record.
    void SetGraphicsQuality(int32_t index);
    void SetFullScreen(bool on);
    /// "top" or "chase" (CameraSettings); kept in its own preference.
    void SetCameraView(const std::string& view);

  private:
    void ShowValues();
    void ShowQuality(int32_t index);
    void ShowCameraView();
};

}  // namespace citydrive
