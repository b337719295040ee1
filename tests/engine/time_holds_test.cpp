// Holds on the time: whatever covers the game stops it while up, and the scale the game sets meanwhile waits
// for the last hold to go.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/time.h"

namespace citydrive {
namespace {

// Runs one engine's clock through holds, releases and scale changes and checks what the game sees.
// The first test works on the Time object directly, with a table whose steps share that object, so
// a step's result depends on the steps before it. The second goes through the static calls and
// steps whole frames, comparing game time with real time. In both, a holder is known by its
// address alone, so the value of the two ints plays no part.
class TimeHolds : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    Engine engine;
    Time& time = engine.time();
    const int pause = 0, dialog = 0;  // two holders, named by their addresses
};

TEST_F(TimeHolds, AHoldStopsTheTimeAndTheScaleSetUnderItWaitsForTheLastHoldToGo) {
    struct Step {
        const char* what;
        void (*act)(Time&, const void*, const void*);
        float scaleAfter;
    };
    // Order matters here. The pause holds twice and releases once, yet the scale comes back as
    // soon as the dialog lets go, so repeated holds by one holder count as one.
    const Step steps[] = {
        {"the pause holds", [](Time& t, const void* p, const void*) { t.Hold(p); }, 0.0f},
        {"a dialog holds too", [](Time& t, const void*, const void* d) { t.Hold(d); }, 0.0f},
        {"the game sets 1 under them", [](Time& t, const void*, const void*) { t.SetScale(1.0f); }, 0.0f},
        {"the pause holds again", [](Time& t, const void* p, const void*) { t.Hold(p); }, 0.0f},
        {"the pause lets go once", [](Time& t, const void* p, const void*) { t.Release(p); }, 0.0f},
        {"the game sets 0.5", [](Time& t, const void*, const void*) { t.SetScale(0.5f); }, 0.0f},
        {"the dialog lets go", [](Time& t, const void*, const void* d) { t.Release(d); }, 0.5f},
        {"a release of nothing held", [](Time& t, const void* p, const void*) { t.Release(p); }, 0.5f},
    };
    for (const Step& s : steps) {
        s.act(time, &pause, &dialog);
        EXPECT_EQ(time.scale(), s.scaleAfter) << s.what;
        // A zero scale can stand for "held" because no step sets the scale itself to 0.
        EXPECT_EQ(time.held(), s.scaleAfter == 0.0f) << s.what;
    }
    // The scale the game asked for is kept apart from the one in force.
    EXPECT_EQ(time.setScale(), 0.5f);
}

TEST_F(TimeHolds, UnderAHoldNoGameTimePassesWhileRealTimeRunsOn) {
    engine.StepFrames(6, kFrame);
    const float game = time.elapsed(), real = time.unscaledElapsed();
    Time::HoldTime(&pause);
    engine.StepFrames(60, kFrame);
    // Exact equality, since a held clock adds nothing; the sums of 60 frames below need a
    // tolerance.
    EXPECT_EQ(time.elapsed(), game);
    EXPECT_EQ(time.delta(), 0.0f);
    EXPECT_NEAR(time.unscaledElapsed(), real + 1.0f, 1e-3f);
    Time::ReleaseTime(&pause);
    engine.StepFrames(60, kFrame);
    EXPECT_NEAR(time.elapsed(), game + 1.0f, 1e-3f);
}

}  // namespace
}  // namespace citydrive
