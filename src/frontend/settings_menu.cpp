/*
 * Fills the settings panel from the stored values and writes each change the player makes straight
 * back to its store. Enabling the panel runs ShowValues, which reads the stores into the controls;
 * from then on the Set operations, reached by the names registered at the bottom, carry values the
 * other way and refresh the label or highlight that belongs to them. Volumes, full screen and
 * camera view live in settings classes that are handed the engine, while quality and view distance
 * go through SaveManager, which may be absent. Control pointers are checked before use, so a panel
 * may leave some of them out.
 */
#include "frontend/settings_menu.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "state/camera_settings.h"
#include "state/display_settings.h"
#include "state/save_manager.h"
#include "state/sound_settings.h"

namespace citydrive {

namespace {

// Sizes the button array in ShowQuality and bounds the index in SetGraphicsQuality, so a further
// level needs a further button in that array.
constexpr int32_t kQualityLevels = 3;
const Color kChosen{0.95f, 0.72f, 0.15f, 1.0f};
const Color kNotChosen{0.32f, 0.36f, 0.44f, 1.0f};

}  // namespace

void SettingsMenu::OnEnable() {
    ShowValues();
}

// Uses the WithoutNotify setters so that filling the controls does not count as a change by the
// player and write the values back to the stores.
void SettingsMenu::ShowValues() {
    Engine& engine = gameObject().scene().engine();
    if (masterVolumeSlider) masterVolumeSlider->SetValueWithoutNotify(SoundSettings::MasterVolume(engine));
    if (effectsVolumeSlider) effectsVolumeSlider->SetValueWithoutNotify(SoundSettings::EffectsVolume(engine));
    if (fullScreenToggle) fullScreenToggle->SetIsOnWithoutNotify(DisplaySettings::FullScreen(engine));
    if (SaveManager* save = SaveManager::Instance) {
        // Without a SaveManager the slider and the quality highlight stay as the scene has them.
        if (viewDistanceSlider) viewDistanceSlider->SetValueWithoutNotify(save->state.cameraViewDistance);
        ShowQuality(save->state.qualityGraphics);
    }
    ShowCameraView();
    // Reads the slider and not the record, so the label agrees with the handle even when there is
    // no record. The format rounds to whole metres: 149.6 shows as "150 m".
    if (viewDistanceText && viewDistanceSlider)
        viewDistanceText->text = fmt::format("{:.0f} m", viewDistanceSlider->value());
    // The strings are paired by address, so they are not copied. An empty one leaves the scene's
    // text standing, though that text is still aligned left.
    for (auto [text, content] :
         {std::pair{controlsText, &keyboardControls}, std::pair{padControlsText, &padControls}}) {
        if (!text) continue;
        text->alignment = TextAlignment::Left;
        if (!content->empty()) text->text = *content;
    }
}

// Recolours all three buttons on each call, which also clears the previous choice. Index 1 marks
// medium and unmarks low and high; an index outside 0 to 2 marks none.
void SettingsMenu::ShowQuality(int32_t index) {
    const Button* buttons[kQualityLevels] = {qualityLowButton, qualityMediumButton, qualityHighButton};
    for (int32_t i = 0; i < kQualityLevels; ++i)
        if (buttons[i])
            if (Image* image = buttons[i]->gameObject().GetComponent<Image>())
                image->color = i == index ? kChosen : kNotChosen;
}

// Whatever view is stored, one of the two is marked: anything other than kChase counts as
// top-down.
void SettingsMenu::ShowCameraView() {
    const bool chase = CameraSettings::View(gameObject().scene().engine()) == CameraSettings::kChase;
    for (auto [button, chosen] : {std::pair{cameraTopButton, !chase}, std::pair{cameraChaseButton, chase}})
        if (button)
            if (Image* image = button->gameObject().GetComponent<Image>())
                image->color = chosen ? kChosen : kNotChosen;
}

// The highlight is read back from CameraSettings instead of taken from `view`, so it shows the
// setting actually in force.
void SettingsMenu::SetCameraView(const std::string& view) {
    CameraSettings::SetView(gameObject().scene().engine(), view);
    ShowCameraView();
}

void SettingsMenu::SetMasterVolume(float volume) {
    SoundSettings::SetMasterVolume(gameObject().scene().engine(), volume);
}

void SettingsMenu::SetEffectsVolume(float volume) {
    SoundSettings::SetEffectsVolume(gameObject().scene().engine(), volume);
}

void SettingsMenu::SetViewDistance(float distance) {
    // NaN and infinity stop here, before they can reach the save record or the label.
    if (!std::isfinite(distance)) return;
    if (SaveManager* save = SaveManager::Instance) {
        save->PlayerPreferenceCameraViewDistance(distance);
    } else {
        Log::Warningf("SettingsMenu on \"{}\": there is no SaveManager; the view distance is not kept",
                      name());
    }
    // Runs with or without a SaveManager, so the label keeps following the slider even when the
    // value is not kept.
    if (viewDistanceText) viewDistanceText->text = fmt::format("{:.0f} m", distance);
}

void SettingsMenu::SetGraphicsQuality(int32_t index) {
    // Clamped before storing and showing, so both use the same valid level: -1 becomes 0 and 7
    // becomes 2.
    index = std::clamp(index, 0, kQualityLevels - 1);
    if (SaveManager* save = SaveManager::Instance) {
        save->PlayerPreferenceGraphicsQuality(index);
    } else {
        Log::Warningf("SettingsMenu on \"{}\": there is no SaveManager; the quality is not kept", name());
    }
    ShowQuality(index);
}

void SettingsMenu::SetFullScreen(bool on) {
    DisplaySettings::SetFullScreen(gameObject().scene().engine(), on);
}

// The quoted names are what scene data refers to, so they have to stay as they are even if a
// member is renamed in the code.
CITYDRIVE_COMPONENT(SettingsMenu) {
    type.Field("masterVolumeSlider", &SettingsMenu::masterVolumeSlider)
        .Field("effectsVolumeSlider", &SettingsMenu::effectsVolumeSlider)
        .Field("viewDistanceSlider", &SettingsMenu::viewDistanceSlider)
        .Field("fullScreenToggle", &SettingsMenu::fullScreenToggle)
        .Field("qualityLowButton", &SettingsMenu::qualityLowButton)
        .Field("qualityMediumButton", &SettingsMenu::qualityMediumButton)
        .Field("qualityHighButton", &SettingsMenu::qualityHighButton)
        .Field("cameraTopButton", &SettingsMenu::cameraTopButton)
        .Field("cameraChaseButton", &SettingsMenu::cameraChaseButton)
        .Field("viewDistanceText", &SettingsMenu::viewDistanceText)
        .Field("controlsText", &SettingsMenu::controlsText)
        .Field("padControlsText", &SettingsMenu::padControlsText)
        .Operation("SetMasterVolume", &SettingsMenu::SetMasterVolume)
        .Operation("SetEffectsVolume", &SettingsMenu::SetEffectsVolume)
        .Operation("SetViewDistance", &SettingsMenu::SetViewDistance)
        .Operation("SetGraphicsQuality", &SettingsMenu::SetGraphicsQuality)
        .Operation("SetFullScreen", &SettingsMenu::SetFullScreen)
        .Operation("SetCameraView", &SettingsMenu::SetCameraView);
}

}  // namespace citydrive
