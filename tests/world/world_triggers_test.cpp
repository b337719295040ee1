// Props that react to their trigger volume or fill the city at start: the AI-car gate, the sound zone, the
// breakable glass and the random money spawner.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/models/audio_source.h"
#include "engine/models/camera.h"
#include "kit/ai_driving.h"
#include "kit/traffic_controller.h"
#include "state/audio_manager.h"
#include "world/ai_car_trigger_point.h"
#include "world/breakable_glass.h"
#include "world/sound_trigger.h"
#include "world/spawn_random_money.h"
#include "world/world_fixture.h"

namespace citydrive::testing {
namespace {

// --- the AI-car gate ---------------------------------------------------------------------------------------

class AiCarTriggerPointTest : public PropsTest {
  protected:
    /// A car whose AI driver has `status` and a three-point route; its collider sits on a child, as car
    /// bodies do.
    Collider& Car(const std::string& name, VehicleStatus status) {
        // The driver goes on the parent and the collider on a child, so the gate has to find the
        // driver from the body that touched it.
        GameObject& car = Object(name);
        auto& driver = car.AddComponent<AiDriving>();
        driver.vehicleStatus = status;
        // Three points leave room for the index to move from 0 to 1 and for a wrong second advance
        // to show as 2. They all sit at the origin because the tests read only the index.
        driver.route = {&Object("P0"), &Object("P1"), &Object("P2")};
        return Toucher(name + " body", "Vehicle", &car);
    }
    static AiDriving& Driver(Collider& c) {
        // Climbs to the root because the collider's own object carries no driver. The result is
        // dereferenced unchecked, so pass only colliders made by `Car`.
        return *c.transform().root().gameObject().GetComponent<AiDriving>();
    }

    AiCarTriggerPoint& gate = Object("Gate").AddComponent<AiCarTriggerPoint>();
};

TEST_F(AiCarTriggerPointTest, OtherCarsPassAndTheFirstMissionCarDisarmsTheGateForGood) {
    // One gate meets all four statuses in turn, so it must still be armed after each of them.
    for (VehicleStatus passing :
         {VehicleStatus::AI, VehicleStatus::EmptyOff, VehicleStatus::EmptyOn, VehicleStatus::Player}) {
        Collider& car = Car(EnumName(passing), passing);
        gate.OnTriggerEnter(car);
        EXPECT_FALSE(gate.isTriggered) << EnumName(passing);
        EXPECT_EQ(Driver(car).currentWaypoint, 0);
    }
    // The gate logs for cars it lets pass too, so the message means a driver was seen, not that
    // the gate was disarmed.
    EXPECT_TRUE(engine.log().Contains("Triggered"));

    Collider& first = Car("First mission car", VehicleStatus::MissionAi);
    gate.OnTriggerEnter(first);
    EXPECT_TRUE(gate.isTriggered);
    EXPECT_EQ(Driver(first).currentWaypoint, 1);

    // The log still holds messages from the cars above. Without clearing it, the last check could
    // not show that a disarmed gate stays silent.
    engine.log().Clear();
    Collider& second = Car("Second mission car", VehicleStatus::MissionAi);
    gate.OnTriggerEnter(second);
    // The first car comes back as well: its waypoint must stay at 1 rather than advance to 2.
    gate.OnTriggerEnter(first);
    EXPECT_EQ(Driver(second).currentWaypoint, 0);
    EXPECT_EQ(Driver(first).currentWaypoint, 1);
    EXPECT_FALSE(engine.log().Contains("Triggered"));
}

TEST_F(AiCarTriggerPointTest, SomethingWithoutAnAiDriverIsIgnoredSilently) {
    gate.OnTriggerEnter(Toucher("Walker", "Player"));
    EXPECT_FALSE(gate.isTriggered);
    EXPECT_FALSE(engine.log().Contains("Triggered"));
}

// --- the sound zone ----------------------------------------------------------------------------------------

class SoundTriggerTest : public PropsTest {
  protected:
    void SetUp() override {
        GameObject& cues = Object("Audio");
        cues.AddComponent<AudioSource>();
        auto& audio = cues.AddComponent<AudioManager>();
        // Shares the clip pointer with the fixture, which is what lets `TaxiCalls` recognise the
        // cue.
        audio.TaxiCalling = taxiCall;

        GameObject& traffic = Object("Traffic");
        auto& controller = traffic.AddComponent<TrafficController>();
        controller.playerCamera = &Object("PlayerCamera").AddComponent<Camera>();
        // The walker is both tagged "Player" and the camera's target; the traffic car in the later
        // test is neither.
        controller.playerCamera->target = &walker.transform();

        // A size of 4 around the origin reaches from -2 to 2 on x and z, so movers starting 8
        // units away begin outside.
        GameObject& zone = Volume("Zone", {0, 0, 0}, 4);
        sound = &zone.AddComponent<SoundTrigger>();
        sound->TriggerFor = "Taxi";
        Frames(1);
    }

    // Counts since the engine was created, by clip identity, so the expected totals grow over a
    // test instead of restarting at each entry.
    int TaxiCalls() {
        const auto& played = engine.audio().played();
        return static_cast<int>(std::count_if(played.begin(), played.end(),
                                              [&](const PlayedSound& s) { return s.clip == taxiCall; }));
    }

    /// Moves `who` a straight line to `to` over `seconds`, by its transform every frame.
    void WalkTo(GameObject& who, Vec3 to, float seconds) {
        // Taken once before the loop: every step is computed from the fixed start, so rounding
        // errors do not add up.
        const Vec3 from = who.transform().position();
        // The cast drops any fraction, but the last step has i equal to `frames`, a factor of 1,
        // so the walk still ends on `to`. `seconds` must cover at least one frame or nothing
        // moves.
        const int frames = static_cast<int>(seconds / kFrame);
        for (int i = 1; i <= frames; ++i) {
            who.transform().SetPosition(from +
                                        (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
            // Stepping after each small move lets physics see the body cross the edge. Eight units
            // in one second is about 0.13 per frame, far less than the zone's width.
            Frames(1);
        }
    }

    AudioClipRef taxiCall = std::make_shared<AudioClip>(AudioClip{"taxi", "", 0.3f, 660.0f, ""});
    GameObject& walker = Mover("Walker", {0, 0, -8}, "Player");
    SoundTrigger* sound = nullptr;
};

TEST_F(SoundTriggerTest, PlaysOncePerEntryOfThePlayer) {
    WalkTo(walker, {0, 0, 0}, 1.0f);
    EXPECT_EQ(TaxiCalls(), 1);
    EXPECT_TRUE(sound->isTriggerActive);
    RunFor(2.0f);  // standing inside: a stay every physics step, no further cue
    EXPECT_EQ(TaxiCalls(), 1);
    // Leaving must clear the flag, and the walk back in then counts as a new entry with a second
    // cue.
    WalkTo(walker, {0, 0, 8}, 1.0f);
    EXPECT_FALSE(sound->isTriggerActive);
    WalkTo(walker, {0, 0, 0}, 1.0f);
    EXPECT_EQ(TaxiCalls(), 2);
}

TEST_F(SoundTriggerTest, AnotherVehicleEnteringPlaysNothing) {
    GameObject& traffic = Mover("Traffic car", {8, 0, 0}, "Vehicle");
    WalkTo(traffic, {0, 0, 0}, 1.0f);
    EXPECT_EQ(TaxiCalls(), 0);
    EXPECT_FALSE(sound->isTriggerActive);
}

TEST_F(SoundTriggerTest, OtherZonesMarkThePlayerButPlayNothing) {
    // Changed after the frame run in `SetUp`, so the test passes only if the value is read at
    // entry and not cached at start.
    sound->TriggerFor = "Bus";
    WalkTo(walker, {0, 0, 0}, 1.0f);
    EXPECT_TRUE(sound->isTriggerActive);
    EXPECT_EQ(TaxiCalls(), 0);
}

// --- the breakable glass -----------------------------------------------------------------------------------

class BreakableGlassTest : public PropsTest {
  protected:
    void SetUp() override {
        // Position, yaw and scale all differ from the defaults and from the template at (50, 0,
        // 50), so a copy that missed any one of them would fail its check.
        GameObject& pane = Object("Pane", {3, 0.5f, 7});
        pane.transform().SetRotation(YawDegrees(30));
        pane.transform().SetLocalScale({2, 1, 0.2f});
        glass = &pane.AddComponent<BreakableGlass>();
        glass->wholeGlass = &Object("Whole", {0, 0, 0}, &pane);
        shards = &Object("Shards", {50, 0, 50});
        shards->SetActive(false);
        glass->breakableGlass = shards;
    }

    // Finds copies by the template's name among the root objects, leaving out the template itself.
    // A copy that was renamed or parented elsewhere would not be counted.
    std::vector<GameObject*> Copies() {
        std::vector<GameObject*> out;
        for (GameObject* o : engine.activeScene().rootObjects())
            if (o->name() == "Shards" && o != shards) out.push_back(o);
        return out;
    }

    BreakableGlass* glass = nullptr;
    GameObject* shards = nullptr;
};

TEST_F(BreakableGlassTest, ThePlayerBreaksItIntoACopyInItsPlaceEveryTime) {
    glass->OnTriggerEnter(Toucher("Car", "Vehicle"));
    EXPECT_TRUE(Copies().empty()) << "only the player breaks it";
    EXPECT_TRUE(glass->wholeGlass->activeSelf());

    glass->OnTriggerEnter(Toucher("Walker", "Player"));
    ASSERT_EQ(Copies().size(), 1u);
    const Transform& copy = Copies()[0]->transform();
    EXPECT_NEAR(glm::length(copy.position() - Vec3(3, 0.5f, 7)), 0.0f, 1e-5f);
    EXPECT_NEAR(YawOf(copy.rotation()), 30.0f, 1e-3f);
    EXPECT_EQ(copy.localScale(), Vec3(2, 1, 0.2f));
    EXPECT_FALSE(glass->wholeGlass->activeSelf());

    // The whole pane is already hidden here, yet a second entry still adds another copy.
    glass->OnTriggerEnter(Toucher("Walker again", "Player"));
    EXPECT_EQ(Copies().size(), 2u) << "no broken flag of its own";

    glass->RespawnGlass();
    EXPECT_TRUE(glass->wholeGlass->activeSelf());
}

// --- the random money spawner ------------------------------------------------------------------------------

class SpawnRandomMoneyTest : public PropsTest {
  protected:
    SpawnRandomMoney& Spawner(int spots, int32_t requested) {
        GameObject& root = Object("Spawner");
        auto& spawner = root.AddComponent<SpawnRandomMoney>();
        for (int i = 0; i < spots; ++i) {
            GameObject& spot = Object("Spot", {10.0f * static_cast<float>(i), 0, 5}, &root);
            // Spot i stands at x = 10 * i and is turned by 10 * i degrees, so spot 3 is at x = 30
            // with yaw 30. Both values identify a single spot.
            spot.transform().SetRotation(YawDegrees(10.0f * static_cast<float>(i)));
            spawner.spawnPoints.push_back(&spot.transform());
        }
        spawner.numberOfObjectsToSpawn = requested;
        spawner.objectToSpawn = &Object("Coin");
        spawner.objectToSpawn->SetActive(false);
        // A new parent for each spawner keeps its copies apart from those of earlier spawners in
        // the same scene.
        spawner.instantiateParent = &Object("Pickups");
        return spawner;
    }

    /// The spot index each spawned copy stands on (-1 when it stands on none or is turned otherwise).
    std::vector<int> SpotsUsed(const SpawnRandomMoney& spawner) const {
        std::vector<int> used;
        for (Transform* child : spawner.instantiateParent->transform().children()) {
            // Stays -1 unless position and yaw both match the same spot, so a copy in the right
            // place with the wrong turn is reported too.
            int at = -1;
            for (size_t i = 0; i < spawner.spawnPoints.size(); ++i) {
                const Transform& spot = *spawner.spawnPoints[i];
                if (glm::length(child->position() - spot.position()) < 1e-4f &&
                    std::abs(YawOf(child->rotation()) - YawOf(spot.rotation())) < 1e-3f)
                    at = static_cast<int>(i);
            }
            used.push_back(at);
        }
        return used;
    }
};

TEST_F(SpawnRandomMoneyTest, FiveSpotsTakeThreeOnDifferentSpotsAndSevenFillAllFive) {
    struct Case {
        int32_t requested;
        size_t placed;
    };
    // Asking for 7 with 5 spots is capped at 5, and asking for 0 places none.
    for (const Case& c : {Case{3, 3}, Case{7, 5}, Case{5, 5}, Case{0, 0}}) {
        for (uint32_t seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(::testing::Message() << c.requested << " requested, seed " << seed);
            // Seeded before the frame in which the spawner draws, so each seed named in the trace
            // can be repeated.
            engine.random().Seed(seed);
            SpawnRandomMoney& spawner = Spawner(5, c.requested);
            Frames(1);
            const std::vector<int> used = SpotsUsed(spawner);
            ASSERT_EQ(used.size(), c.placed);
            const std::set<int> distinct(used.begin(), used.end());
            EXPECT_EQ(distinct.size(), c.placed) << "no spot used twice";
            EXPECT_EQ(distinct.count(-1), 0u) << "every copy on a spot, turned like it";
            // Drawn spots leave `possibleSpawns`: 3 placed out of 5 leaves 2, and a full draw
            // leaves none.
            EXPECT_EQ(spawner.possibleSpawns.size(), 5 - c.placed);
        }
    }
}

TEST_F(SpawnRandomMoneyTest, EverySpotCanBeDrawn) {
    std::set<int> seen;
    // One draw for each of 40 fixed seeds, gathered into a set. The exact comparison below fails
    // if a spot never comes up, or if a -1 shows a misplaced copy.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        engine.random().Seed(seed);
        SpawnRandomMoney& spawner = Spawner(5, 1);
        Frames(1);
        for (int at : SpotsUsed(spawner)) seen.insert(at);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4}));
}

TEST_F(SpawnRandomMoneyTest, NoSpotsSpawnNothing) {
    // Four are requested with nothing to draw from, so the spawner must cope with an empty list.
    SpawnRandomMoney& spawner = Spawner(0, 4);
    Frames(1);
    EXPECT_TRUE(spawner.instantiateParent->transform().children().empty());
}

}  // namespace
}  // namespace citydrive::testing
