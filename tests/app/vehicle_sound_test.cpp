/*
 * Renders vehicle sounds offline and measures pitch, band power and level in the samples. For a
 * single vehicle, Driving builds a state, Sound feeds it to VehicleVoices tick by tick, and the
 * mixer turns the voices into samples. HeardWorld does the same for a whole scene, stepping the
 * engine and then the soundscape before each piece is rendered. Measuring windows mostly start
 * some time after a change, so that starts and fades do not blur the result.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/sound/engine_profile.h"
#include "app/sound/game_soundscape.h"
#include "app/sound/vehicle_voices.h"
#include "engine/audio/audio_measure.h"
#include "engine/audio/mixer.h"
#include "engine/models/audio_source.h"
#include "kit/kit_world.h"

namespace citydrive {
namespace {

using testing::BandPower;
using testing::DominantHz;
using testing::Mono;
using testing::Render;
using testing::Rms;

/// Renders a vehicle's sounds, `change` adjusting its state before each 1/60 s.
testing::Stereo Sound(VehicleSoundState state, float seconds,
                      const std::function<void(int tick, VehicleSoundState&)>& change = nullptr,
                      VehicleVoices* voicesOut = nullptr) {
    auto mixer = std::make_unique<Mixer>();
    VehicleVoices local;
    // A caller that passes `voicesOut` can read values such as engineHz() after the render; the
    // mixer itself is gone by then.
    VehicleVoices& voices = voicesOut ? *voicesOut : local;
    // `state` is this function's own copy, kept across ticks: what `change` sets in one tick stays
    // set in the following ones until it is changed again.
    return Render(*mixer, seconds, [&](int tick) {
        if (change) change(tick, state);
        voices.Update(state, 1.0f / 60.0f, 1.0f, 0.0f, *mixer);
    });
}

// Sets just the engine kind, speed and throttle. The other fields keep their defaults, so a test
// that wants no engine note has to clear engineOn itself.
VehicleSoundState Driving(const char* kind, float speedFraction, float throttle) {
    VehicleSoundState s;
    s.profile = &EngineProfile::Named(kind);
    s.speedFraction = speedFraction;
    s.throttle = throttle;
    return s;
}

TEST(VehicleSound, EngineNoteRisesWithEngineSpeedAndDiffersByVehicleKind) {
    // Starts far above any engine note, so the first kind, the bike, passes the comparison and
    // sets the mark for the next.
    double previousTop = 1e9;
    for (const char* kind : {"bike", "car", "van", "bus"}) {
        SCOPED_TRACE(kind);
        const EngineProfile& profile = EngineProfile::Named(kind);
        const float gears = static_cast<float>(profile.gears);
        double previous = 0.0;
        // Idle, then low and high in first gear at full throttle.
        for (const auto& [speed, throttle] :
             {std::pair{0.0f, 0.0f}, {0.2f / gears, 1.0f}, {0.8f / gears, 1.0f}}) {
            // New voices for each speed, so no pitch carries over from the previous case.
            VehicleVoices voices;
            const testing::Stereo s = Sound(Driving(kind, speed, throttle), 2.0f, nullptr, &voices);
            // Uses the last half second, when the note has had 1.5 s to settle.
            const double hz = DominantHz(Mono(s, 1.5f, 2.0f), 10.0, 600.0);
            // The margin is 6 % plus 2 Hz: for a note of 100 Hz, anything from 92 to 108 Hz
            // passes.
            EXPECT_NEAR(hz, voices.engineHz(), 0.06 * voices.engineHz() + 2.0) << speed;
            // Each step must raise the note by more than a fifth. `previous` is 0 at idle, so
            // there any positive pitch will do.
            EXPECT_GT(hz, previous * 1.2) << speed;
            previous = hz;
        }
        // One second is 60 ticks of 44100 / 60 = 735 frames, which makes 44100.
        EXPECT_NEAR(Sound(Driving(kind, 0.0f, 0.0f), 1.0f).frames(), 44100u, 1u);
        // At the same point of the gear the bike sings highest and the bus lowest.
        EXPECT_LT(previous, previousTop);
        previousTop = previous;
    }
}

TEST(VehicleSound, TyresScreechOnlyWhileTheDrivingModelReportsSkidding) {
    // A second of grip, a second of sliding, a second of grip again.
    const testing::Stereo s = Sound(Driving("car", 0.3f, 0.6f), 3.0f, [](int tick, VehicleSoundState& state) {
        // Ticks 60 to 119 are the second from 1.0 s to 2.0 s.
        state.skidding = tick >= 60 && tick < 120;
        state.slipSpeed = state.skidding ? 3.0f : 0.0f;
    });
    const auto screech = [&](float from, float to) { return BandPower(Mono(s, from, to), 2000.0, 3500.0); };
    // The windows begin 0.3 s into the slide and 0.5 s after it, leaving the screech time to build
    // up and die away.
    const double sliding = screech(1.3f, 2.0f);
    EXPECT_GT(sliding, 30.0 * screech(0.3f, 1.0f));
    EXPECT_GT(sliding, 30.0 * screech(2.5f, 3.0f));
}

TEST(VehicleSound, AnImpactSoundsOnceAndLouderTheHarderTheHit) {
    // Despite its name this returns an RMS level, taken on the left channel from the hit at tick
    // 10 (10/60 s) up to 0.5 s. The engine is off, so that the level comes from the hit alone.
    const auto peakOfHit = [](float speed) {
        VehicleSoundState state = Driving("car", 0.0f, 0.0f);
        state.engineOn = false;
        const testing::Stereo s = Sound(state, 1.0f, [&](int tick, VehicleSoundState& st) {
            if (tick == 10) {
                // The count stays at 1 for the rest of the render; it is the rise from 0 to 1 that
                // marks a new hit.
                st.impacts = 1;
                st.impactSpeed = speed;
            }
        });
        return Rms(s, 0, 10.0f / 60.0f, 0.5f);
    };
    EXPECT_EQ(peakOfHit(VehicleVoices::kQuietImpact * 0.5f), 0.0);
    const double soft = peakOfHit(3.0f), hard = peakOfHit(VehicleVoices::kHardImpact);
    EXPECT_GT(soft, 0.0);
    EXPECT_GT(hard, 2.5 * soft);
    // Collisions from before the vehicle was first heard make no sound.
    VehicleSoundState old = Driving("car", 0.0f, 0.0f);
    old.engineOn = false;
    // The count is already 3 at the first Update, so it has to be taken as the starting point and
    // not as three new hits.
    old.impacts = 3;
    old.impactSpeed = 20.0f;
    EXPECT_EQ(Rms(Sound(old, 0.5f), 0, 0.0f, 0.5f), 0.0);
}

TEST(VehicleSound, PlacingASoundPansItByItsSideAndQuietensItWithDistance) {
    struct Case {
        Vec3 at;
        float panAtLeast, panAtMost;
    };
    const GameSoundscape::Listener listener;  // at the origin, the screen's right along +x
    // Above any gain expected here, so the first distance is not held back by the comparison.
    float lastGain = 2.0f;
    for (const Case& c : {Case{{-10, 0, 0}, -1.0f, -0.9f}, Case{{10, 0, 0}, 0.9f, 1.0f},
                          Case{{1, 0, 0}, 0.0f, 0.3f}, Case{{0, 0, 20}, -0.01f, 0.01f}}) {
        float gain = 0.0f, pan = 0.0f;
        GameSoundscape::Place(listener, c.at, gain, pan);
        EXPECT_GE(pan, c.panAtLeast) << c.at.x << "," << c.at.z;
        EXPECT_LE(pan, c.panAtMost) << c.at.x << "," << c.at.z;
        EXPECT_GT(gain, 0.0f);
    }
    for (float d : {2.0f, 10.0f, 20.0f, 40.0f, 50.0f}) {
        float gain = 0.0f, pan = 0.0f;
        GameSoundscape::Place(listener, {0, 0, d}, gain, pan);
        // Equal gains pass, so the curve may be flat in places but must not rise with distance.
        EXPECT_LE(gain, lastGain) << d;
        lastGain = gain;
    }
    // Starts at 1, so the 0 expected below must have been written by Place.
    float gain = 1.0f, pan = 0.0f;
    GameSoundscape::Place(listener, {0, 0, GameSoundscape::kHearingRadius + 1.0f}, gain, pan);
    EXPECT_EQ(gain, 0.0f);
}

// The kind comes from different places: the bus is known by its carType, the sports car by its
// handling, and a taxi, having no engine of its own, falls back to "car".
TEST(VehicleSound, EachKindOfVehicleHasItsOwnEngine) {
    kittest::KitWorld w;
    GameObject& bike = w.Bike("bike", {0, 0, 0});
    GameObject& bus = w.Car("bus", {10, 0, 0});
    bus.GetComponent<CarComponents>()->carType = "bus";
    GameObject& sports = w.Car("sports", {20, 0, 0});
    sports.GetComponent<CarDriving>()->handling = "sports";
    GameObject& taxi = w.Car("taxi", {30, 0, 0});
    taxi.GetComponent<CarComponents>()->carType = "taxi";
    EXPECT_STREQ(EngineProfile::Of(bike).kind, "bike");
    EXPECT_STREQ(EngineProfile::Of(bus).kind, "bus");
    EXPECT_STREQ(EngineProfile::Of(sports).kind, "sports");
    EXPECT_STREQ(EngineProfile::Of(taxi).kind, "car");
}

/// The kit's small city with a soundscape listening to it.
struct HeardWorld {
    kittest::KitWorld w;
    std::unique_ptr<Mixer> mixer = std::make_unique<Mixer>();
    // Built from *mixer, so it must stay declared after it: members are made in this order and
    // destroyed in reverse.
    GameSoundscape soundscape{*mixer};

    // The world moves first, so the soundscape places sounds where things are in this tick.
    // Repeated calls carry on with the same world and mixer.
    testing::Stereo Run(float seconds) {
        return Render(*mixer, seconds, [&](int) {
            w.engine.Step(1.0f / 60.0f);
            soundscape.Update(w.engine, 1.0f / 60.0f);
        });
    }
};

TEST(Soundscape, TrafficToThePlayersLeftIsLouderInTheLeftChannel) {
    for (const float side : {-1.0f, 1.0f}) {
        HeardWorld h;
        h.w.Player({0, 0, 0});
        h.w.Car("idling", {15.0f * side, 0, 0}, 0.0f, VehicleStatus::EmptyOn);
        const testing::Stereo s = h.Run(1.0f);
        const double left = Rms(s, 0, 0.5f, 1.0f), right = Rms(s, 1, 0.5f, 1.0f);
        EXPECT_GT(side < 0 ? left : right, 2.0 * (side < 0 ? right : left)) << side;
        // Guards the ratio above, which two nearly silent channels could also satisfy.
        EXPECT_GT(left + right, 0.01);
    }
}

TEST(Soundscape, StoppedTimeSilencesTheWorldButNotAClick) {
    HeardWorld h;
    h.w.Player({0, 0, 0});
    GameObject& car = h.w.Car("mine", {0, 0, 3});
    h.w.traffic->EnterVehicle(&car);
    auto clip = std::make_shared<AudioClip>();
    clip->synth = "click";
    AudioSource& ui = h.w.scene.CreateObject("ui").AddComponent<AudioSource>();
    const testing::Stereo running = h.Run(0.5f);
    EXPECT_GT(Rms(running, 0, 0.3f, 0.5f), 0.01) << "the engine idles";
    EXPECT_GT(h.soundscape.playerEngineHz(), 0.0f);

    h.w.engine.time().SetScale(0.0f);
    const testing::Stereo paused = h.Run(0.5f);
    // The first 0.1 s is left out to let the engine fade; after that the samples must be exactly
    // 0.
    EXPECT_EQ(Rms(paused, 0, 0.1f, 0.5f), 0.0);
    // Time is still stopped here, and the window below starts at 0 because a click is short.
    ui.PlayOneShot(clip);
    const testing::Stereo clicked = h.Run(0.1f);
    EXPECT_GT(Rms(clicked, 0, 0.0f, 0.1f), 0.001);
}

}  // namespace
}  // namespace citydrive
