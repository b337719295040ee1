/*
 * Checks that the master and effects volumes outlive an engine run through the preference store,
 * and that bad values are dealt with when they are set and when they are loaded. Loading copies
 * the stored volumes into the engine's audio, and each setter changes both audio and store. Two
 * engines in turn on one shared store play the part of a restart.
 */
#include "state/sound_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/type_registry.h"
#include "platform/memory_preference_store.h"
#include "state/audio_manager.h"

namespace citydrive {
namespace {

struct SettingsRun {
    // The store has to be in place before Load, which reads the volumes through the engine's
    // services. Switching the echo off still leaves the lines in the log for Contains to find.
    explicit SettingsRun(std::shared_ptr<PreferenceStore> store) {
        engine.log().SetEcho(false);
        engine.services().SetPreferences(std::move(store));
        SoundSettings::Load(engine);
    }
    Engine engine;
};

TEST(SoundSettings, VolumesSetInOneRunAreThereInTheNext) {
    auto store = std::make_shared<MemoryPreferenceStore>();
    {
        // The inner block ends the first engine before the second starts, so only the store can
        // carry the volumes over.
        SettingsRun first(store);
        EXPECT_EQ(SoundSettings::MasterVolume(first.engine), 1.0f) << "full volume on a first run";
        EXPECT_EQ(SoundSettings::EffectsVolume(first.engine), 1.0f);
        SoundSettings::SetMasterVolume(first.engine, 0.25f);
        SoundSettings::SetEffectsVolume(first.engine, 0.5f);
        EXPECT_EQ(first.engine.audio().masterVolume, 0.25f) << "applied at once";
    }
    SettingsRun second(store);
    EXPECT_EQ(second.engine.audio().masterVolume, 0.25f);
    EXPECT_EQ(second.engine.audio().effectsVolume, 0.5f);
}

TEST(SoundSettings, AVolumeOutsideZeroToOneIsClampedAndANonNumberIsIgnored) {
    SettingsRun run(std::make_shared<MemoryPreferenceStore>());
    struct Case {
        float set, expected;
    };
    // The order matters: the last case sets NAN and expects the 0.3 left by the case before it.
    for (const Case c : {Case{1.7f, 1.0f}, Case{-0.5f, 0.0f}, Case{0.3f, 0.3f}, Case{NAN, 0.3f}}) {
        SoundSettings::SetEffectsVolume(run.engine, c.set);
        EXPECT_EQ(run.engine.audio().effectsVolume, c.expected) << c.set;
        EXPECT_EQ(run.engine.services().preferences().GetFloat(SoundSettings::kEffectsVolumeKey), c.expected);
    }
}

TEST(SoundSettings, AStoredValueThatIsNoVolumeGivesFullVolumeAndAWarning) {
    auto store = std::make_shared<MemoryPreferenceStore>();
    // Two kinds of bad value: a number outside 0 to 1, and text under a key that is read as a
    // number.
    store->SetFloat(SoundSettings::kMasterVolumeKey, 7.0f);
    store->SetString(SoundSettings::kEffectsVolumeKey, "loud");
    SettingsRun run(store);
    EXPECT_EQ(run.engine.audio().masterVolume, 1.0f);
    EXPECT_EQ(run.engine.audio().effectsVolume, 1.0f);
    EXPECT_TRUE(run.engine.log().Contains("is not a volume", LogLevel::Warning));
    EXPECT_EQ(store->GetString(SoundSettings::kEffectsVolumeKey), "loud")
        << "nothing stored is lost by reading";
}

TEST(SoundSettings, ASettingsScreenSetsThemThroughTheCuePlayerByName) {
    SettingsRun run(std::make_shared<MemoryPreferenceStore>());
    auto& manager = run.engine.activeScene().CreateObject("Audio").AddComponent<AudioManager>();
    const TypeInfo* info = TypeRegistry::Instance().Find("AudioManager");
    ASSERT_NE(info, nullptr);
    for (const char* op : {"SetMasterVolume", "SetEffectsVolume"})
        ASSERT_NE(info->FindOperation(op), nullptr) << op;
    manager.SetMasterVolume(0.0f);
    manager.SetEffectsVolume(0.75f);
    // The fallback of -1 tells a stored volume of 0 from a key that was never written.
    EXPECT_EQ(run.engine.services().preferences().GetFloat(SoundSettings::kMasterVolumeKey, -1.0f), 0.0f);
    EXPECT_EQ(run.engine.audio().effectsVolume, 0.75f);
}

}  // namespace
}  // namespace citydrive
