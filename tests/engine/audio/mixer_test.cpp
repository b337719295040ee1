/*
 * Plays sound patches through a Mixer, renders them offline and checks the samples for clicks,
 * exact silence, balance and voice limits. Each case gets a new mixer, so no voice or level
 * carries over. The step checks compare neighbouring samples, and where a sound is faded they take
 * its own steps before the fade as the measure. The last test runs the single-producer queue on
 * its own between two real threads.
 */
#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "engine/audio/audio_measure.h"
#include "engine/audio/spsc_queue.h"

namespace citydrive {
namespace {

using testing::LargestStep;
using testing::Render;
using testing::Rms;
using testing::SilentFrom;

// A start or an end may not move a sample by more than this: a click is a jump of a good part of full scale.
constexpr float kSmallStep = 0.02f;

const SoundPatch& Patch(const char* name) {
    const SoundPatch* p = SoundPatch::Find(name);
    EXPECT_NE(p, nullptr) << name;
    return *p;
}

TEST(Mixer, EverySoundStartsFromSilenceAndEndsInSilenceWithoutAStep) {
    for (const SoundPatch* p = SoundPatch::begin(); p != SoundPatch::end(); ++p) {
        SCOPED_TRACE(p->name);
        auto mixer = std::make_unique<Mixer>();
        const uint32_t id = mixer->Play(*p);
        // A patch without a positive hold time sounds until it is released, so it needs the
        // Release below to end within the 3 s.
        const bool loops = p->hold <= 0.0f;
        const testing::Stereo s = Render(*mixer, 3.0f, [&](int tick) {
            if (loops && tick == 30) mixer->Release(id);  // a held sound let go mid-way
        });
        for (int ch = 0; ch < 2; ++ch) {
            // LargestStep starts at the second sample, so a jump on the very first one has to be
            // checked separately.
            EXPECT_LE(std::fabs(s.At(0, ch)), 0.01f);
            EXPECT_LE(LargestStep(s, ch, 0, 32), kSmallStep);
        }
        const size_t end = SilentFrom(s);
        // SilentFrom gives the frame count when the last frame still sounds, so reaching it means
        // there was no end.
        ASSERT_LT(end, s.frames()) << "the sound never ended";
        EXPECT_EQ(mixer->activeVoices(), 0);
        // The range runs to end + 1 so that it includes the step from the last sounding frame, end
        // - 1, to the first silent one, end.
        for (int ch = 0; ch < 2; ++ch) EXPECT_LE(LargestStep(s, ch, end - 32, end + 1), kSmallStep);
        if (loops) {
            // Letting go fades: no step while fading is bigger than the sound's own steps while held.
            const size_t letGo = 30 * Mixer::kSampleRate / 60;
            for (int ch = 0; ch < 2; ++ch)
                EXPECT_LE(LargestStep(s, ch, letGo, end),
                          LargestStep(s, ch, letGo / 2, letGo) * 1.05f + 1e-4f);
        }
    }
}

struct VolumeCase {
    const char* name;
    float master, effects;
};

class MixerVolumeZero : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(MixerVolumeZero, IsExactSilenceFromTheFirstSample) {
    auto mixer = std::make_unique<Mixer>();
    // Set before anything plays or renders, so there is no earlier level to fade from and even the
    // first sample must be 0.
    mixer->SetLevels(GetParam().master, GetParam().effects, false, false);
    for (const char* name : {"engineBus", "siren", "click", "success", "impact"}) mixer->Play(Patch(name));
    const testing::Stereo s = Render(*mixer, 1.0f);
    // ASSERT ends the test at the first wrong sample; EXPECT could report up to 88200 of them, one
    // second in two channels.
    for (float v : s.samples) ASSERT_EQ(v, 0.0f);
}

// The last argument names each case after its VolumeCase, so a failure reads "master" and not an
// index. GoogleTest needs these names to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Volumes, MixerVolumeZero,
                         ::testing::Values(VolumeCase{"master", 0.0f, 1.0f},
                                           VolumeCase{"effects", 1.0f, 0.0f}, VolumeCase{"both", 0.0f, 0.0f}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(Mixer, TurningTheVolumeDownFadesToExactSilenceWithoutAStep) {
    auto mixer = std::make_unique<Mixer>();
    mixer->Play(Patch("horn"));
    const testing::Stereo s = Render(*mixer, 1.0f, [&](int tick) {
        if (tick == 30) mixer->SetLevels(0.0f, 1.0f, false, false);
    });
    const size_t down = 30 * Mixer::kSampleRate / 60;
    EXPECT_LE(LargestStep(s, 0, down, s.frames()), LargestStep(s, 0, down / 2, down) * 1.05f);
    // The level drops at 0.5 s, so the fade has at most 0.1 s to reach exact silence.
    EXPECT_EQ(Rms(s, 0, 0.6f, 1.0f), 0.0);
    // Shows that the horn was sounding before the change; without this, a mute patch would pass
    // the checks above.
    EXPECT_GT(Rms(s, 0, 0.2f, 0.5f), 0.05);
}

TEST(Mixer, SilencedWorldKeepsTheInterfaceAndAPauseSilencesBoth) {
    struct Case {
        bool world, all;
        bool worldHeard, interfaceHeard;
    };
    // In the second case only the world is silenced, so the engine must vanish while the click
    // stays; in the third neither may be heard.
    for (const Case c :
         {Case{false, false, true, true}, Case{true, false, false, true}, Case{false, true, false, false}}) {
        // The trace shows the two flags as digits: "10" is the world silenced without a full
        // pause.
        SCOPED_TRACE(std::to_string(c.world) + std::to_string(c.all));
        for (const char* name : {"engineCar", "click"}) {
            auto mixer = std::make_unique<Mixer>();
            mixer->SetLevels(1.0f, 1.0f, c.world, c.all);
            mixer->Play(Patch(name));
            const testing::Stereo s = Render(*mixer, 0.1f);
            const bool heard = Rms(s, 0, 0.0f, 0.1f) > 1e-3;
            EXPECT_EQ(heard, std::string(name) == "click" ? c.interfaceHeard : c.worldHeard) << name;
        }
    }
}

TEST(Mixer, ASoundPannedLeftIsLouderInTheLeftChannel) {
    for (const float pan : {-0.8f, 0.0f, 0.8f}) {
        auto mixer = std::make_unique<Mixer>();
        VoiceControls c;
        c.pan = pan;
        mixer->Play(Patch("engineVan"), c);
        const testing::Stereo s = Render(*mixer, 0.5f);
        const double left = Rms(s, 0, 0.2f, 0.5f), right = Rms(s, 1, 0.2f, 0.5f);
        if (pan < 0.0f) {
            EXPECT_GT(left, 3.0 * right);
        } else if (pan > 0.0f) {
            EXPECT_GT(right, 3.0 * left);
        } else {
            // In the middle the channels may differ by 1 % at most, while a pan of 0.8 must make
            // one side more than three times the other.
            EXPECT_NEAR(left / right, 1.0, 0.01);
        }
    }
}

TEST(Mixer, ASoundBeyondTheLastFreeVoiceIsDroppedAndCounted) {
    auto mixer = std::make_unique<Mixer>();
    for (size_t i = 0; i < Mixer::kVoices + 5; ++i) mixer->Play(Patch("engineCar"));
    // Renders three ticks (0.05 * 60), so the mixer has run before its counts are read.
    Render(*mixer, 0.05f);
    EXPECT_EQ(mixer->activeVoices(), static_cast<int>(Mixer::kVoices));
    EXPECT_EQ(mixer->droppedSounds(), 5u);
}

TEST(SpscQueue, HandsEveryValueOverInOrderBetweenTwoThreads) {
    auto queue = std::make_unique<SpscQueue<int, 64>>();
    // Far more values than the queue of 64 can hold at once, so its slots are reused many times
    // over and either side may have to wait for the other.
    constexpr int kCount = 50000;
    std::thread producer([&] {
        for (int i = 0; i < kCount;)
            if (queue->Push(i)) ++i;
    });
    int expected = 0;
    while (expected < kCount) {
        int v = -1;
        if (queue->Pop(v)) {
            ASSERT_EQ(v, expected++);
        }
    }
    // Joined before the last Pop, so no push can still be under way when the queue is expected to
    // be empty.
    producer.join();
    int rest = 0;
    EXPECT_FALSE(queue->Pop(rest));
}

}  // namespace
}  // namespace citydrive
