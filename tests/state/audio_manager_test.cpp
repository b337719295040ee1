/*
 * Checks that each sound cue of AudioManager sends its own clip to the engine's audio log, whether
 * it is called directly or looked up by name. A table pairs a cue's operation name, clip field and
 * method, and the fixture fills those fields before a test body runs. The tests then play cues and
 * read back engine.audio().played(), clearing it first wherever a loop would otherwise count
 * earlier cues. The remaining tests cover when the shared Instance pointer is set and what a cue
 * does without an AudioSource.
 */
#include "state/audio_manager.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/models/audio_source.h"
#include "engine/type_registry.h"

namespace citydrive {
namespace {

// One row ties together three ways to reach a cue: the name the registry knows, a member pointer
// to the clip field, and a plain function pointer, to which the capture-free lambdas below
// convert.
struct Cue {
    const char* operation;
    AudioClipRef AudioManager::*clip;
    void (*play)(AudioManager&);
};

// A cue is tested only if it has a row here: the constructor, the direct test and the by-name test
// all walk this table.
const Cue kCues[] = {
    {"PlaySoundButtonClicked", &AudioManager::buttonClicked,
     [](AudioManager& a) { a.PlaySoundButtonClicked(); }},
    {"PlaySoundCheckpointCompleted", &AudioManager::checkpointCompleted,
     [](AudioManager& a) { a.PlaySoundCheckpointCompleted(); }},
    {"PlaySoundCoinCollected", &AudioManager::coinCollected,
     [](AudioManager& a) { a.PlaySoundCoinCollected(); }},
    {"PlaySoundMissionStarter", &AudioManager::missionStarter,
     [](AudioManager& a) { a.PlaySoundMissionStarter(); }},
    {"PlaySoundMoneyCollected", &AudioManager::moneyCollected,
     [](AudioManager& a) { a.PlaySoundMoneyCollected(); }},
    {"PlaySoundTimerBeep", &AudioManager::timerbeep, [](AudioManager& a) { a.PlaySoundTimerBeep(); }},
    {"PlaySoundTaxiCall", &AudioManager::TaxiCalling, [](AudioManager& a) { a.PlaySoundTaxiCall(); }},
    {"PlaySoundBusStop", &AudioManager::BusStop, [](AudioManager& a) { a.PlaySoundBusStop(); }},
    {"PlaySoundPoliceStop", &AudioManager::PoliceSound, [](AudioManager& a) { a.PlaySoundPoliceStop(); }},
    {"PlaySoundCountdownBeep", &AudioManager::countdownBeep,
     [](AudioManager& a) { a.PlaySoundCountdownBeep(); }},
    {"PlaySoundCountdownGo", &AudioManager::countdownGo, [](AudioManager& a) { a.PlaySoundCountdownGo(); }},
    {"PlaySoundMissionSuccess", &AudioManager::missionSuccess,
     [](AudioManager& a) { a.PlaySoundMissionSuccess(); }},
    {"PlaySoundMissionFailed", &AudioManager::missionFailed,
     [](AudioManager& a) { a.PlaySoundMissionFailed(); }},
};

class AudioManagerTest : public ::testing::Test {
  protected:
    AudioManagerTest() {
        GameObject& object = engine.activeScene().CreateObject("Audio");
        object.AddComponent<AudioSource>();
        manager = &object.AddComponent<AudioManager>();
        for (const Cue& cue : kCues) {
            // A separate clip per row lets a method wired to the wrong field show up as a
            // mismatch; with one shared clip the comparison would pass anyway.
            manager->*cue.clip = std::make_shared<AudioClip>(AudioClip{cue.operation, "", 0.3f, 880.0f, ""});
        }
    }
    Engine engine;
    AudioManager* manager = nullptr;
};

TEST_F(AudioManagerTest, EachCuePlaysItsOwnClipOnce) {
    for (const Cue& cue : kCues) {
        engine.audio().Clear();
        cue.play(*manager);
        ASSERT_EQ(engine.audio().played().size(), 1u) << cue.operation;
        EXPECT_EQ(engine.audio().played()[0].clip, manager->*cue.clip) << cue.operation;
    }
}

TEST_F(AudioManagerTest, CuesInTheSameFrameOverlap) {
    manager->PlaySoundTimerBeep();
    manager->PlaySoundCheckpointCompleted();
    manager->PlaySoundTimerBeep();
    ASSERT_EQ(engine.audio().played().size(), 3u);
    EXPECT_EQ(engine.audio().played()[1].clip, manager->checkpointCompleted);
}

TEST_F(AudioManagerTest, InstanceIsPublishedWhenItStartsAndTheLastStarterWins) {
    // The fixture has already added the component, so a null here shows that adding alone does not
    // publish it; the first Step does. It also needs the pointer to be null again after any
    // earlier test in the process.
    EXPECT_EQ(AudioManager::Instance, nullptr);
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(AudioManager::Instance, manager);
    GameObject& other = engine.activeScene().CreateObject("Audio2");
    auto& second = other.AddComponent<AudioManager>();
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(AudioManager::Instance, &second);
}

TEST_F(AudioManagerTest, WithoutAnAudioSourceACueOnlyLogs) {
    GameObject& bare = engine.activeScene().CreateObject("Bare");
    auto& silent = bare.AddComponent<AudioManager>();
    silent.PlaySoundBusStop();
    EXPECT_TRUE(engine.audio().played().empty());
    EXPECT_TRUE(engine.log().Contains("has no AudioSource", LogLevel::Warning));
}

// Scenes and buttons reach the cues by name.
TEST_F(AudioManagerTest, EveryCueAndClipIsReachableByName) {
    const TypeInfo* info = TypeRegistry::Instance().Find("AudioManager");
    ASSERT_NE(info, nullptr);
    for (const Cue& cue : kCues) {
        const OperationInfo* op = info->FindOperation(cue.operation);
        ASSERT_NE(op, nullptr) << cue.operation;
        engine.audio().Clear();
        op->call(*manager, {});
        ASSERT_EQ(engine.audio().played().size(), 1u) << cue.operation;
        EXPECT_EQ(engine.audio().played()[0].clip, manager->*cue.clip);
    }
    // The field names are spelled out because the member pointers in the table carry no name to
    // look up.
    for (const char* field : {"buttonClicked", "checkpointCompleted", "coinCollected", "missionStarter",
                              "moneyCollected", "timerbeep", "TaxiCalling", "BusStop", "PoliceSound",
                              "countdownBeep", "countdownGo", "missionSuccess", "missionFailed"}) {
        EXPECT_NE(info->FindField(field), nullptr) << field;
    }
}

}  // namespace
}  // namespace citydrive
