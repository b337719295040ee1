// The scenes the game ships with (assets/scenes, written by scripts/make-scenes): every file checks clean,
// the City runs quietly, its mission data is complete and consistent, its street graph leads somewhere, its
// buttons are wired and on the screen, the ids QA scripts use exist, and a level of every mission kind can be
// played to its reward through the scene's own buttons and triggers.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/sound_patch.h"
#include "engine/audio_system.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene.h"
#include "engine/scene_checker.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "hub/all_missions_manager.h"
#include "kit/ai_driving.h"
#include "kit/car_components.h"
#include "kit/ground_math.h"
#include "kit/lane_node.h"
#include "kit/traffic_controller.h"
#include "kit/traffic_light.h"
#include "kit/traffic_spawner.h"
#include "kit/vehicle_driving.h"
#include "missions/mission_level.h"
#include "missions/mission_manager.h"
#include "missions/mission_trigger.h"
#include "missions/police/police_mission.h"
#include "missions/target_car.h"
#include "missions/van/van_mission_trigger.h"
#include "missions/van/van_missions_manager.h"
#include "platform/ads_package.h"
#include "platform/preference_store.h"
#include "scenes/scene_fixture.h"
#include "state/audio_manager.h"
#include "state/save_manager.h"

namespace citydrive {
namespace {

namespace fs = std::filesystem;

// The folder is fixed at build time through CITYDRIVE_ASSETS_DIR, so the tests find the scenes
// whatever directory they are run from. Both the scene files and the QA list in README.md are read
// from here.
const fs::path kScenes = fs::path(CITYDRIVE_ASSETS_DIR) / "scenes";
constexpr float kFrame = 1.0f / 60.0f;

// Puts every log line above Info on a line of its own with its frame number. The tests stream it
// behind a count of warnings and errors, so a failed count also says what was logged and when;
// with nothing but Info lines it returns an empty string.
std::string LogProblems(const Log& log) {
    std::string out;
    for (const LogLine& line : log.lines())
        if (line.level != LogLevel::Info) out += "\n  frame " + std::to_string(line.frame) + ": " + line.text;
    return out;
}

/// One shipped scene loaded into its own engine, as the game loads it (by name, from assets/scenes).
using ShippedScene = citydrive::testing::SceneFixture;

// --- Files -----------------------------------------------------------------------------------------------

TEST(ShippedSceneFiles, EveryFileLoadsWithEveryReferenceAndButtonResolved) {
    std::vector<fs::path> files;
    // The iterator does not go into subfolders, and the extension test leaves out other files such
    // as README.md. Its order is unspecified, so the list is sorted before use to report problems
    // in the same order on every machine.
    for (const auto& entry : fs::directory_iterator(kScenes))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    // Without a least count, a wrong or empty folder would give an empty loop and a passing test.
    ASSERT_GE(files.size(), 3u);
    for (const fs::path& file : files) {
        // The checker hands back a list of problems, empty for a sound scene. EXPECT rather than
        // ASSERT lets the remaining files be checked after a bad one, so one run reports them all.
        const std::vector<std::string> problems = SceneChecker::Check(file);
        EXPECT_TRUE(problems.empty()) << file << ::testing::PrintToString(problems);
    }
    Engine engine;
    // The build list is compared whole and in order, so adding, dropping or reordering a scene
    // shows up here. It has two names while at least three files are checked above, so a scene
    // file can be checked without being in the list.
    EXPECT_EQ(engine.sceneManager().buildList(), (std::vector<std::string>{"Splash", "City"}));
}

TEST(ShippedSceneFiles, AreWhatTheirGeneratorWrites) {
    // The scenes are written by scripts/make-scenes; a hand edit would be lost at its next run, and a change
    // to the script that was not run leaves the game on old data.
    if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no python3 here";
    // The script lives beside the assets folder, hence the step up. The quotes put round the path
    // in the command keep a checkout directory with spaces in its name as one shell argument.
    const fs::path script = fs::path(CITYDRIVE_ASSETS_DIR) / ".." / "scripts" / "make-scenes";
    EXPECT_EQ(std::system(("python3 \"" + script.string() + "\" --check").c_str()), 0)
        << "run scripts/make-scenes and commit its output";
}

// --- The City at rest --------------------------------------------------------------------------------------

class ShippedCity : public ShippedScene {
  protected:
    // Load also steps one frame, so each test body starts with the scene's first frame behind it.
    // A scene that does not load is a fatal failure inside SetUp, and GoogleTest then skips the
    // body instead of running it on an empty engine.
    void SetUp() override { Load("City"); }

    // The search is asked for with true so that it takes in objects that are switched off; a
    // manager's place in the scene tree then does not decide whether it is tested.
    std::vector<MissionManager*> Managers() {
        return engine.activeScene().FindObjectsOfType<MissionManager>(true);
    }
    // Relies on the ids being the kind followed by "Manager", as in "vanManager". The component is
    // dereferenced straight away, so the kind must be one the loaded scene has.
    MissionManager& Manager(const std::string& kind) {
        return *Object(kind + "Manager").GetComponent<MissionManager>();
    }
};

TEST_F(ShippedCity, RunsTenSecondsWithoutAWarningAndStartsTheWayAPlayerFindsIt) {
    // 600 frames of 1/60 s are the ten seconds. The count that follows covers warnings and errors
    // together, and zero is the only accepted value, so a new harmless-looking warning fails this
    // test too.
    engine.StepFrames(600, kFrame);
    EXPECT_EQ(engine.log().Count(LogLevel::Warning) + engine.log().Count(LogLevel::Error), 0)
        << LogProblems(engine.log());

    ASSERT_NE(MissionHub(), nullptr);
    EXPECT_EQ(MissionHub()->drivingCarType, "none");
    EXPECT_FALSE(MissionHub()->inMission);
    // With nobody driving, the current player is the walking figure itself. Once a vehicle is
    // entered CurrentPlayer gives the vehicle instead, which StandAt further down depends on.
    EXPECT_EQ(AllMissionsManager::CurrentPlayer(), Find("player"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(TextOf("moneyText"), "$ 0");
    // Starters: shown for the kinds offered in the city, hidden for the kinds offered as calls.
    for (const char* kind : {"checkpoint", "collect", "van", "bus"})
        for (int i = 1; i <= 3; ++i)
            EXPECT_TRUE(Shown(kind + std::string("Starter") + std::to_string(i))) << kind << i;
    for (const char* kind : {"police", "taxi"})
        for (int i = 1; i <= 3; ++i)
            EXPECT_FALSE(Shown(kind + std::string("Starter") + std::to_string(i))) << kind << i;
    // Goes through the managers' own lists instead of naming the screens, so a screen added to a
    // kind is covered without a change here.
    for (MissionManager* m : Managers())
        for (GameObject* screen : m->missionScreens)
            EXPECT_FALSE(screen->activeInHierarchy()) << screen->id();
    for (const char* screen :
         {"pauseScreen", "exitMenu", "giftPanel", "adConsensusPanel", "wastedPanel", "loadingScreen"})
        EXPECT_FALSE(Shown(screen)) << screen;
    EXPECT_TRUE(Shown("walkControls"));
    EXPECT_FALSE(Shown("driveControls"));
    // Traffic and pedestrians come out around the player.
    auto* traffic = Object("traffic").GetComponent<TrafficSpawner>();
    ASSERT_NE(traffic, nullptr);
    // Only the presence of traffic matters here; how much there should be in each district is
    // tested in TheCentreIsBusyAndTheSuburbsQuieter.
    EXPECT_GT(traffic->activeCars(), 0);
    EXPECT_GT(traffic->activePedestrians(), 0);
}

TEST_F(ShippedCity, EveryKindHasFiveCompleteLevelsWithSaneTimesAndRewards) {
    // An empty vehicle means the kind is open to any of them. The same value decides several
    // checks below: how many screens the manager has, whether it needs a wrong-vehicle text and a
    // warning timer, and which car type its starters and goals ask for.
    const std::map<std::string, std::string> vehicleOf = {{"police", "police"}, {"taxi", "taxi"},
                                                          {"bus", "bus"},       {"van", "van"},
                                                          {"checkpoint", ""},   {"collect", ""}};
    std::set<std::string> carTypes;
    for (CarComponents* car : engine.activeScene().FindObjectsOfType<CarComponents>(true))
        carTypes.insert(car->carType);

    // Six is also the size of the table above, so a seventh kind fails here until it is given a
    // row and with it the checks in the loop.
    ASSERT_EQ(Managers().size(), 6u);
    std::set<GameObject*> screensSeen;
    for (const auto& [kind, vehicle] : vehicleOf) {
        SCOPED_TRACE(kind);
        MissionManager& m = Manager(kind);
        EXPECT_EQ(m.missionsType, kind);
        // The levels, starters, times and rewards are parallel lists: entry 2 of each belongs to
        // the same level. All four must have the same length, or a level would be started with
        // another's time or no reward at all.
        const size_t n = m.missionsList.size();
        EXPECT_GE(n, 5u);
        EXPECT_EQ(m.missionStarters.size(), n);
        EXPECT_EQ(m.missionsTime.size(), n);
        EXPECT_EQ(m.missionReward.size(), n);
        ASSERT_EQ(m.missionScreens.size(), vehicle.empty() ? 5u : 7u);  // vehicle kinds add two
        for (GameObject* screen : m.missionScreens) {
            ASSERT_NE(screen, nullptr);
            // Each kind's own: a kind closing its screens must never shut another kind's.
            EXPECT_TRUE(screensSeen.insert(screen).second) << screen->id() << " is shared";
        }
        // Levels across the city take longer and pay more than those in the centre.
        for (float t : m.missionsTime) EXPECT_TRUE(t >= 60.0f && t <= 300.0f) << t;
        for (int32_t r : m.missionReward) EXPECT_TRUE(r >= 500 && r <= 5000) << r;
        // The hub reaches a kind's container by the manager's group id, so the entry at that index
        // must be the manager's own parent, or null for a manager without one. An id past the end
        // makes at() throw, which GoogleTest reports as a failure.
        EXPECT_EQ(MissionHub()->MissionsContainers.at(static_cast<size_t>(m.missionGroupID)),
                  m.gameObject().transform().parent() ? &m.gameObject().transform().parent()->gameObject()
                                                      : nullptr);
        if (!vehicle.empty()) {
            EXPECT_TRUE(carTypes.count(vehicle)) << "no vehicle of type " << vehicle << " to play it with";
            EXPECT_NE(m.notAllowedVehicleText, nullptr);
            EXPECT_NE(m.warningTimer, nullptr);
        }
        for (size_t i = 0; i < n; ++i) {
            SCOPED_TRACE(i);
            auto* starter = m.missionStarters[i]->GetComponent<MissionTrigger>();
            ASSERT_NE(starter, nullptr);
            EXPECT_TRUE(starter->IsStarter());
            // The trigger carries the level number itself, apart from its place in the list. If
            // the two differed, standing in the third starter would offer some other level.
            EXPECT_EQ(starter->MissionID, static_cast<int32_t>(i));
            EXPECT_EQ(starter->carTypeAllowed, vehicle);
            auto* level = m.missionsList[i]->GetComponent<MissionLevel>();
            ASSERT_NE(level, nullptr);
            // Levels rest switched off, so that the goals of a level nobody has started cannot be
            // reached by driving through them.
            EXPECT_FALSE(m.missionsList[i]->activeSelf());
            ASSERT_FALSE(level->checkpoints.empty());
            for (GameObject* g : level->checkpoints) {
                ASSERT_NE(g, nullptr);
                // Such a goal is completed by taking the car over and not by arriving somewhere,
                // so it has no waypoint trigger to check.
                if (g->GetComponent<TargetCar>() != nullptr) continue;  // a chase's goal is the car it chases
                auto* trigger = g->GetComponent<MissionTrigger>();
                ASSERT_NE(trigger, nullptr) << g->name();
                EXPECT_TRUE(trigger->IsWaypoint()) << g->name();
                EXPECT_EQ(trigger->carTypeAllowed, vehicle) << g->name();
            }
        }
    }
    auto& van = static_cast<VanMissionsManager&>(Manager("van"));
    for (GameObject* s : van.missionStarters) {
        // The starter names the door of its warehouse by index. The range check covers both ends,
        // because a negative number would be as bad an index as one past the last warehouse.
        const int32_t door = s->GetComponent<VanMissionTrigger>()->warehouseDoorToOpen;
        EXPECT_TRUE(door >= 0 && door < static_cast<int32_t>(van.wharehouses.size())) << s->name();
    }
    std::set<std::string> policeTypes;
    for (GameObject* l : Manager("police").missionsList)
        policeTypes.insert(l->GetComponent<PoliceMission>()->missionType);
    // Compared as a set: the five or more police levels repeat some types, but each of the three
    // must occur and no fourth spelling may slip in. CallKinds picks its way through a level by
    // the string "chase".
    EXPECT_EQ(policeTypes, (std::set<std::string>{"chase", "robbery", "assistance"}));
}

/// The city's street lines (the same east-west and north-south): 72 apart in the centre, 144 in the districts
/// round it, the ring road along the outermost.
constexpr std::array<float, 12> kStreetLines = {-612, -468, -324, -180, -108, -36,
                                                36,   108,  180,  324,  468,  612};

TEST_F(ShippedCity, StreetGraphJoinsEveryIntersectionAndTrafficAlwaysHasAWayOn) {
    // Twelve lines each way give 144 intersections, node_0_0 to node_11_11. The row picks z and
    // the column picks x, so node_5_6 stands at x 36, z -36.
    constexpr int kSide = static_cast<int>(kStreetLines.size());
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c) {
            const std::string id = "node_" + std::to_string(r) + "_" + std::to_string(c);
            GameObject* node = Find(id);
            ASSERT_NE(node, nullptr) << id;
            auto* lane = node->GetComponent<LaneNode>();
            ASSERT_NE(lane, nullptr) << id;
            EXPECT_FALSE(lane->enabled()) << id << ": the map's nodes must not be lanes";
            EXPECT_FLOAT_EQ(node->transform().position().x, kStreetLines[static_cast<size_t>(c)]) << id;
            EXPECT_FLOAT_EQ(node->transform().position().z, kStreetLines[static_cast<size_t>(r)]) << id;
            // Four ways out, less one for each outer edge the node lies on; the comparisons count
            // as 0 or 1. node_0_0 is on two edges and has 2 ways, node_0_5 has 3, node_5_5 has 4.
            const size_t expected = 4 - (r == 0 || r == kSide - 1) - (c == 0 || c == kSide - 1);
            EXPECT_EQ(lane->next.size(), expected) << id;
            for (LaneNode* n : lane->next) {
                ASSERT_NE(n, nullptr);
                const auto& back = n->next;
                // Every link must be there in both directions; a one-way link would leave a
                // neighbour whose list does not lead back.
                EXPECT_NE(std::find(back.begin(), back.end(), lane), back.end())
                    << id << " <-> " << n->name();
            }
        }
    Random& random = engine.random();
    int roads = 0, sidewalks = 0;
    for (LaneNode* node : engine.activeScene().FindObjectsOfType<LaneNode>()) {
        // The intersection nodes checked above are switched off as lanes, so they are left out
        // here and the two counts below hold nothing but what traffic and walkers really follow.
        if (!node->enabled()) continue;
        (node->sidewalk ? sidewalks : roads)++;
        EXPECT_GE(node->next.size(), 1u) << node->name();
        if (node->sidewalk) continue;
        // A car on this lane, just before the node and facing along it, always finds a way on.
        const Vec3 forward = node->transform().forward();
        // The spot 3 m before the node, taken along its own facing, is where a car about to choose
        // would be. A null answer would mean a car arriving there has nowhere to go.
        EXPECT_NE(node->ChooseNext(node->position() - forward * 3.0f, forward, random), nullptr)
            << node->name();
    }
    // 2 * 12 * 11 is 264 stretches of street between neighbouring intersections, counting both
    // directions of the grid, and each has four lane nodes: 1056 in all. The sidewalks have four
    // nodes round each of the 11 * 11 blocks, which makes 484.
    EXPECT_EQ(roads, 2 * 2 * 2 * kSide * (kSide - 1));
    EXPECT_EQ(sidewalks, 4 * (kSide - 1) * (kSide - 1));
}

/// Within a road: near one of the street lines, east-west or north-south (roads 12 wide), or on the corner
/// of an intersection that a turning car cuts.
bool OnRoad(const Vec3& p) {
    // Tells whether a single coordinate lies within the given distance of a street line. Because
    // the grid is the same east-west and north-south, one table serves both x and z.
    const auto nearLine = [](float v, float within) {
        return std::any_of(kStreetLines.begin(), kStreetLines.end(),
                           [v, within](float line) { return std::fabs(v - line) <= within; });
    };
    // Half of a 12 wide road is 6, so 7 leaves a metre to spare. At (44, 45) the point is 8 and 9
    // from the lines at 36: too far for either road, yet within 9.5 of both, so it counts as a cut
    // corner. At (44, 72) the second distance is 36 and the point is off the road.
    return nearLine(p.x, 7.0f) || nearLine(p.z, 7.0f) || (nearLine(p.x, 9.5f) && nearLine(p.z, 9.5f));
}

TEST_F(ShippedCity, TrafficKeepsMovingOnTheRoadsWhereverThePlayerGoes) {
    // A fixed seed makes the traffic repeat from run to run, so a car that leaves the road or gets
    // stuck can be reproduced.
    engine.random().Seed(3);
    std::map<GameObject*, int> standing;  // seconds each traffic car has stood still
    int worst = 0, seen = 0;
    for (int second = 0; second < 180; ++second) {
        if (second % 30 == 0) {  // the player turns up somewhere else, so traffic comes out all over the city
            // The move number runs from 0 to 5. x takes -144, -72, 0, 72, 144 and -144 again,
            // while z steps twice as fast through the same values, so the stops are spread about
            // the centre and not lined up. Adding 28 to both puts the player 8 m short of a street
            // line, 2 m clear of the road's edge.
            const float x = static_cast<float>((second / 30) % 5 - 2) * 72.0f;
            const float z = static_cast<float>((second / 30 * 2) % 5 - 2) * 72.0f;
            Object("player").transform().SetPosition({x + 28, 0, z + 28});
        }
        engine.StepFrames(60, kFrame);
        for (GameObject* car : Object("traffic").GetComponent<TrafficSpawner>()->carPool) {
            if (!car->activeInHierarchy()) {
                // A car that has gone back to the pool loses its count; otherwise the seconds it
                // stood before would be added to its next outing.
                standing.erase(car);
                continue;
            }
            ++seen;
            EXPECT_TRUE(OnRoad(car->transform().position()))
                << car->name() << " left the road at " << car->transform().position().x << ", "
                << car->transform().position().z << " at " << second << " s";
            // Sampled once a second, a speed under 2 adds a second and anything faster starts
            // again from 0, so worst is the longest unbroken wait and not a total.
            const int s = car->GetComponent<AiDriving>()->currentSpeed < 2.0f ? standing[car] + 1 : 0;
            standing[car] = s;
            worst = std::max(worst, s);
        }
    }
    // seen counts car-seconds: more than 600 over 180 seconds is an average above three cars out
    // at a time. It keeps the road and waiting checks from passing because hardly any traffic
    // appeared.
    EXPECT_GT(seen, 600);
    // The longest wait is a red light's: every other approach's green, amber and clearance, plus a queue.
    const auto* light = Object("node_5_5").GetComponent<TrafficLight>();
    ASSERT_NE(light, nullptr);
    // What is left of the cycle after this approach's own green and amber is the time it is held
    // at red. The limit is worked out from the scene's light, so retiming the lights moves it
    // along; the 15 seconds on top are for the queue.
    const float longestRed = light->cycleLength() - light->greenTime - light->amberTime;
    EXPECT_LT(worst, longestRed + 15.0f) << "a traffic car stood still for " << worst << " seconds";
    EXPECT_EQ(engine.log().Count(LogLevel::Warning) + engine.log().Count(LogLevel::Error), 0)
        << LogProblems(engine.log());
}

/// Pool members alive within `radius` of `center`.
int AliveNear(const std::vector<GameObject*>& pool, const Vec3& center, float radius) {
    return static_cast<int>(std::count_if(pool.begin(), pool.end(), [&](const GameObject* o) {
        // The pool also holds members not in use, which still have a position, so being active is
        // tested first. Distance is measured in the ground plane, which leaves height out of it.
        return o->activeInHierarchy() && kit::PlanarDistance(o->transform().position(), center) <= radius;
    }));
}

TEST_F(ShippedCity, TheCentreIsBusyAndTheSuburbsQuieter) {
    engine.random().Seed(4);
    const auto* spawner = Object("traffic").GetComponent<TrafficSpawner>();
    ASSERT_NE(spawner, nullptr);
    struct Place {
        const char* district;
        Vec3 at;
        int carsAtLeast, carsAtMost, walkersAtLeast, walkersAtMost;
    };
    // The ranges do not meet: the centre needs at least 40 cars and 80 walkers, the other two
    // allow at most 30 cars and 50 walkers. That gap is what proves the suburbs quieter; keep it
    // when tuning the numbers.
    const Place places[] = {{"centre", {2, 0, -2}, 40, 60, 80, 100},
                            {"homes", {-540, 0, 540}, 5, 30, 10, 50},
                            {"harbour", {250, 0, -540}, 5, 30, 5, 30}};
    for (const Place& place : places) {
        SCOPED_TRACE(place.district);
        Object("player").transform().SetPosition(place.at);
        // Forty seconds after each move let the traffic round the previous place thin out and fill
        // in round the new one before it is counted.
        engine.StepFrames(60 * 40, kFrame);
        const int cars = AliveNear(spawner->carPool, place.at, 150.0f);
        const int walkers = AliveNear(spawner->pedestrianPool, place.at, 150.0f);
        EXPECT_GE(cars, place.carsAtLeast);
        EXPECT_LE(cars, place.carsAtMost);
        EXPECT_GE(walkers, place.walkersAtLeast);
        EXPECT_LE(walkers, place.walkersAtMost);
    }
}

TEST_F(ShippedCity, HalfAnHourOfFullTrafficKeepsEveryCarMoving) {
    // The player stands in the centre among the traffic lights; every car that drove there for a minute or
    // more kept moving on average: no intersection locks for good. With this seed a knot of cars waiting on
    // each other forms in one junction (they stood for 705 s before knots out of sight were cleared).
    engine.random().Seed(11);
    const auto& pool = Object("traffic").GetComponent<TrafficSpawner>()->carPool;
    std::map<const GameObject*, Vec3> last;
    std::map<const GameObject*, std::pair<float, int>> travel;  // metres, seconds alive
    std::map<const GameObject*, int> standing;                  // seconds in a row it has not moved
    int longestStand = 0;
    // Steps of 1/20 s cover the half hour in 36,000 frames instead of 108,000. Twenty of them make
    // one second, so each pass of the loop below is still a second of game time.
    constexpr float kCoarseFrame = 1.0f / 20.0f;
    for (int second = 0; second < 30 * 60; ++second) {
        engine.StepFrames(20, kCoarseFrame);
        for (const GameObject* car : pool) {
            // travel is left as it is: a car's metres and seconds add up over all its outings. Its
            // last position and its standing count belong to a single outing and must go, or the
            // next one would be measured from where this one ended.
            if (!car->activeInHierarchy()) {
                last.erase(car);
                standing.erase(car);
                continue;
            }
            const Vec3 now = car->transform().position();
            // A car seen for the first time has no earlier position, so its first second sets a
            // starting point and measures nothing.
            if (auto it = last.find(car); it != last.end()) {
                const float moved = kit::PlanarDistance(it->second, now);
                if (moved < 40.0f) {  // farther is a new start elsewhere from the pool
                    travel[car].first += moved;
                    travel[car].second += 1;
                }
                // A jump of 40 m or more was kept out of the travel totals above, but it still
                // lands here and sets the count to 0, as a fresh start should.
                standing[car] = moved < 0.5f ? standing[car] + 1 : 0;
                longestStand = std::max(longestStand, standing[car]);
            }
            last[car] = now;
        }
    }
    int judged = 0;
    for (const auto& [car, t] : travel) {
        // Short outings are left out because a single red light would weigh too much in their
        // average. A car that covered 300 m in 60 s averages 5 m/s and passes; 240 m in the same
        // time is exactly 4 and does not.
        if (t.second < 60) continue;
        ++judged;
        // The centre's lights give north-south and east-west traffic green in turn: every car here averages
        // 5 m/s or more (when each approach had a green of its own, some averaged 3.5).
        EXPECT_GT(t.first / static_cast<float>(t.second), 4.0f)
            << car->name() << " moved " << t.first << " m in " << t.second << " s";
    }
    // Guards the averages: with few cars out for a minute or more, the loop above would have had
    // little to judge.
    EXPECT_GE(judged, 40);
    EXPECT_LT(longestStand, 120) << "a car stood still for " << longestStand << " s";
    EXPECT_EQ(engine.log().Count(LogLevel::Warning) + engine.log().Count(LogLevel::Error), 0)
        << LogProblems(engine.log());
}

TEST_F(ShippedCity, TheStolenCarLapsItsRouteOnTheRoads) {
    auto* chase = Object("policeLevel1").GetComponent<PoliceMission>();
    ASSERT_EQ(chase->missionType, "chase");
    // The route alone: queues at the centre's red lights would hold the car up for a while (it does not
    // give way, but it cannot push a queue along either).
    Object("traffic").SetActive(false);
    // The car is switched on and given its route, speed and status by hand from the level's own
    // data, so the route is tested without a call being taken or a level's clock running.
    GameObject& car = Object("targetCar1");
    car.SetActive(true);
    auto* driver = car.GetComponent<AiDriving>();
    driver->AssignRoute(chase->MissionAiWaypoints);
    driver->SetSpeedAndStatus(chase->aiCarSpeed, VehicleStatus::MissionAi);
    int laps = 0, last = 0;
    for (int frame = 0; frame < 60 * 90; ++frame) {
        engine.Step(kFrame);
        ASSERT_TRUE(OnRoad(car.transform().position())) << "frame " << frame;
        // The waypoint number rises along the route and drops when the car starts over, say from
        // the last one to 0, so a fall marks a finished lap. The ASSERT above ends the test at the
        // first frame off the road, which points at the bend to blame.
        if (driver->currentWaypoint < last) ++laps;
        last = driver->currentWaypoint;
    }
    EXPECT_GE(laps, 2);
}

bool Overlap(const RectTransform::Rect& a, const RectTransform::Rect& b) {
    // Two rectangles overlap when they do so along both axes. The 1 taken off each far edge
    // forgives touching or rounded borders: next to a button from 0 to 100, one starting at 99 is
    // clear and one starting at 98 overlaps.
    return a.x < b.x + b.width - 1 && b.x < a.x + a.width - 1 && a.y < b.y + b.height - 1 &&
           b.y < a.y + a.height - 1;
}

void ExpectButtonsWiredAndOnScreen(Scene& scene) {
    std::map<Transform*, std::vector<const Button*>> byParent;
    // Buttons on closed panels are included, since a player will meet them once the panel opens
    // and nothing else would reveal a dead or misplaced one at rest.
    const std::vector<Button*> buttons = scene.FindObjectsOfType<Button>(true);
    EXPECT_FALSE(buttons.empty());
    for (const Button* b : buttons) {
        const std::string name = b->gameObject().name();
        // These are the calls stored in the scene file. Each needs a target as well, because a
        // call whose object was renamed or removed would leave a button that presses but reaches
        // nothing.
        EXPECT_GT(b->onClick.persistent.size(), 0u) << name << " does nothing";
        for (const auto& call : b->onClick.persistent) EXPECT_NE(call.target, nullptr) << name;
        const auto* rect = b->GetComponent<RectTransform>();
        // Ends this helper, not the calling test, and is needed because the rectangle is read
        // through the pointer on the next line.
        ASSERT_NE(rect, nullptr) << name;
        const RectTransform::Rect r = rect->CanvasRect();
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= RectTransform::kCanvasWidth &&
                    r.y + r.height <= RectTransform::kCanvasHeight)
            << name << " is off the canvas";
        EXPECT_TRUE(r.width >= 44 && r.height >= 44) << name << " is too small to press";
        // Looks at the button's own switch and not at its parents', so buttons on a closed panel
        // are still compared with each other. One that is itself off is left out, since it may
        // share its place with the button it takes turns with.
        if (b->gameObject().activeSelf()) byParent[b->transform().parent()].push_back(b);
    }
    // Only buttons under the same parent are compared. Separate panels may well use the same part
    // of the canvas, as they are not meant to be judged against each other here.
    for (const auto& [parent, siblings] : byParent)
        for (size_t i = 0; i < siblings.size(); ++i)
            for (size_t j = i + 1; j < siblings.size(); ++j)
                EXPECT_FALSE(Overlap(siblings[i]->GetComponent<RectTransform>()->CanvasRect(),
                                     siblings[j]->GetComponent<RectTransform>()->CanvasRect()))
                    << siblings[i]->gameObject().name() << " overlaps " << siblings[j]->gameObject().name();
}

TEST_F(ShippedCity, EveryButtonIsWiredBigEnoughAndClearOfItsNeighbours) {
    ExpectButtonsWiredAndOnScreen(engine.activeScene());
}

TEST_F(ShippedScene, EverySplashButtonIsWiredBigEnoughAndClearOfItsNeighbours) {
    Load("Splash");
    ExpectButtonsWiredAndOnScreen(engine.activeScene());
}

TEST_F(ShippedScene, EveryIdInTheQaListExists) {
    std::ifstream readme(kScenes / "README.md");
    ASSERT_TRUE(readme.good());
    std::stringstream text;
    text << readme.rdbuf();
    const std::string all = text.str();
    const size_t section = all.find("## Object ids for QA");
    ASSERT_NE(section, std::string::npos);
    // Cuts out the section up to the next heading of the same level. When it is the last one, find
    // gives npos, the length comes out very large and substr stops at the end of the text.
    const std::string list = all.substr(section, all.find("\n## ", section + 4) - section);

    std::map<std::string, std::string> scenes;  // id -> scene that must hold it
    // Matches a table row such as "| City | `moneyText`, `hud` |", with the scene in the first
    // group and the rest of the row in the second. Heading and divider rows do not match and are
    // passed over; the ids are then taken from between backquotes.
    const std::regex line(R"(^\| *(Splash|City) *\|(.*)$)");
    const std::regex id("`([A-Za-z0-9_.-]+)`");
    std::istringstream lines(list);
    for (std::string l; std::getline(lines, l);) {
        std::smatch m;
        if (!std::regex_match(l, m, line)) continue;
        // A named string is needed: the regex iterators point into it for the whole loop and would
        // dangle over a temporary made from the match.
        const std::string cells = m[2];
        for (auto it = std::sregex_iterator(cells.begin(), cells.end(), id); it != std::sregex_iterator();
             ++it)
            scenes[(*it)[1]] = m[1];
    }
    // If the table's layout changed and the expressions stopped matching, the loops below would
    // check nothing; this count makes that a failure.
    ASSERT_GE(scenes.size(), 60u);
    for (const char* scene : {"Splash", "City"}) {
        // Each scene gets a fresh engine, so an id is found because that scene holds it and not
        // because the other one was loaded before.
        Engine e;
        ASSERT_TRUE(e.sceneManager().LoadScene(scene));
        for (const auto& [ident, where] : scenes) {
            if (where != scene) continue;
            EXPECT_NE(e.activeScene().FindById(ident), nullptr) << scene << ": " << ident;
        }
    }
}

// --- The splash
// ----------------------------------------------------------------------------------------------

TEST_F(ShippedScene, SplashAsksForThePolicyAndTheAdvertsThenLoadsTheCity) {
    Load("Splash");
    engine.StepFrames(60, kFrame);
    // After one second the panel must still be closed; the next line gives it up to four more
    // seconds to open. Together they bound the splash's wait from both sides.
    EXPECT_FALSE(Shown("splashGDPRPanel"));  // the splash's wait
    ASSERT_TRUE(StepUntil([&] { return Shown("splashPrivacyWindow"); }, 4.0f));
    EXPECT_FALSE(Shown("splashAdsWindow"));
    // Click returns false for a button that cannot be pressed yet. The same call must succeed two
    // lines on, where the only change is the ticked toggle.
    EXPECT_FALSE(Click("splashAcceptButton"));  // not before the policy is ticked
    ASSERT_TRUE(Object("splashPolicyToggle").GetComponent<Toggle>()->Click());
    ASSERT_TRUE(Click("splashAcceptButton"));
    EXPECT_TRUE(Shown("splashAdsWindow"));
    EXPECT_FALSE(Shown("splashPrivacyWindow"));
    ASSERT_TRUE(Click("splashPersonalizedAdsButton"));
    EXPECT_FALSE(Shown("splashGDPRPanel"));
    ASSERT_TRUE(StepUntil([&] { return engine.sceneManager().activeSceneName() == "City"; }, 20.0f));
    EXPECT_EQ(engine.services().ads().GetUserConsent(), true);
    ASSERT_NE(SaveManager::Instance, nullptr);
    EXPECT_EQ(SaveManager::Instance->state.userAcceptedPrivacyPolicy, 3);
    engine.StepFrames(30, kFrame);
    EXPECT_EQ(engine.log().Count(LogLevel::Warning) + engine.log().Count(LogLevel::Error), 0)
        << LogProblems(engine.log());
}

// The percentage as the player sees it, frame by frame, until the City replaces the splash: it climbs and
// its last drawn value is "100%".
TEST_F(ShippedScene, TheSplashShowsAHundredPercentBeforeTheCity) {
    // With an answer on the adverts already stored, accepting the policy is the last press: this
    // test goes on to the City without touching the adverts window that the test above has to
    // answer.
    engine.services().ads().SetUserConsent(true);
    Load("Splash");
    ASSERT_TRUE(StepUntil([&] { return Shown("splashPrivacyWindow"); }, 4.0f));
    ASSERT_TRUE(Object("splashPolicyToggle").GetComponent<Toggle>()->Click());
    ASSERT_TRUE(Click("splashAcceptButton"));
    std::vector<int> drawn;  // the percentage at the end of each frame the splash was drawn in
    // The text is read before the frame is stepped, so what is stored is what the previous frame
    // left on the screen. When the City takes over, the last entry is therefore the last value a
    // player saw. The 1200 frames cap the wait at 20 seconds.
    for (int frame = 0; frame < 1200 && engine.sceneManager().activeSceneName() == "Splash"; ++frame) {
        const std::string text = TextOf("splashPercentText");
        // Checked before back() and stoi, which need a text with something in it; the sign is then
        // cut off so that "45%" is read as 45.
        ASSERT_FALSE(text.empty());
        ASSERT_EQ(text.back(), '%');
        drawn.push_back(std::stoi(text.substr(0, text.size() - 1)));
        engine.Step(kFrame);
    }
    ASSERT_EQ(engine.sceneManager().activeSceneName(), "City");
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back(), 100) << "the last percentage shown before the City";
    for (size_t i = 1; i < drawn.size(); ++i) EXPECT_GE(drawn[i], drawn[i - 1]) << "frame " << i;
    // The figure may climb to 89 and must then go straight to 100; anything from 90 to 99 on the
    // screen is a failure.
    for (int p : drawn) EXPECT_TRUE(p <= 89 || p == 100) << p << "%";
}

// --- A level of every kind, played through the scene's own wiring
// --------------------------------------------

class ShippedCityPlay : public ShippedCity {
  protected:
    void Drive(const std::string& vehicle) {
        GameObject& car = Object(vehicle);
        // Puts the player into the vehicle directly, without walking up to it. From then on
        // CurrentPlayer is that vehicle, so StandAt moves the car, and the mission triggers see
        // its type.
        TrafficController::instance->EnterVehicle(&car);
        engine.StepFrames(2, kFrame);
    }
    /// The player's object placed at `at`, standing, for a few frames.
    void StandAt(const Vec3& at, int frames = 4) {
        GameObject* player = AllMissionsManager::CurrentPlayer();
        ASSERT_NE(player, nullptr);
        for (int i = 0; i < frames; ++i) {
            // Set again before every frame, because a car on its wheels or a figure on its feet
            // could otherwise be carried off by physics. The height stays the player's own: a
            // goal's centre may lie above or below the ground. Clearing the velocity stops a
            // moving vehicle from rolling out of the trigger.
            player->transform().SetPosition({at.x, player->transform().position().y, at.z});
            if (auto* body = player->GetComponent<Rigidbody>()) body->SetVelocity({0, 0, 0});
            engine.Step(kFrame);
        }
    }
    /// Reaches every goal of the running level in turn and waits out the scripted moments.
    void ReachEveryGoal(MissionManager& m) {
        MissionLevel* level = m.SelectedLevel();
        ASSERT_NE(level, nullptr);
        const size_t goals = level->checkpoints.size();
        for (size_t g = 0; g < goals; ++g) {
            SCOPED_TRACE(g);
            // The goals are opened one after another, so each must be active when its turn comes.
            // Reaching one out of turn would say nothing about the level's order.
            ASSERT_TRUE(level->checkpoints[g]->activeInHierarchy());
            const int32_t before = level->checkPointIndex;
            StandAt(level->checkpoints[g]->transform().position());
            // Standing in the goal for StandAt's few frames has to be enough for it to count; a
            // goal with the wrong vehicle type or a missing trigger leaves the index where it was.
            EXPECT_GT(level->checkPointIndex, before);
            // Stops, fares and police scenes hold the player for a few seconds.
            ASSERT_TRUE(StepUntil([&] { return !MissionHub()->IsPlayerBusy; }, 12.0f));
        }
    }
    /// The finished screen's reward taken, or its double reward through a watched video.
    void ExpectPaid(MissionManager& m, int32_t moneyBefore, bool doubled = false) {
        const std::string& k = m.missionsType;  // the kind's own screens
        ASSERT_TRUE(Shown(k + "FinishedScreen"));
        // Read from the scene's data, so the amounts shown and paid are checked against each other
        // without repeating a figure that the scene may change.
        const int32_t reward = m.missionReward[static_cast<size_t>(m.selectMissionIndex)];
        EXPECT_EQ(TextOf(k + "RewardAmountText"), "$ " + FormatReward(reward));
        EXPECT_EQ(TextOf(k + "DoubleRewardAmountText"), "$ " + FormatReward(2 * reward));
        EXPECT_EQ(Time::timeScale(), 0.0f);
        if (doubled) {
            ASSERT_TRUE(Click(k + "DoubleRewardButton"));
            ASSERT_TRUE(Shown("adConsensusPanel"));
            // The offer writes its amount differently from the finished screen: for a reward of
            // 1500 the button's text is "$ 3,000" and the offer's is "3000 $".
            EXPECT_EQ(TextOf("adRewardAmountText"), std::to_string(2 * reward) + " $");
            ASSERT_TRUE(Click("adWatchButton"));
            // The finished screen has stopped game time, but StepUntil counts the frames it steps,
            // so its limit still runs while the video plays. Leaving the mission is the sign that
            // the video's reward has been handled.
            ASSERT_TRUE(StepUntil([&] { return !MissionHub()->inMission; }, 10.0f));
            EXPECT_FALSE(Shown("adConsensusPanel"));
        } else {
            ASSERT_TRUE(Click(k + "RewardButton"));
        }
        // Doubled means twice the reward in total, not the plain reward with two more on top.
        // Starting from 0 with a reward of 1500, the record must read 3000.
        EXPECT_EQ(SaveManager::Instance->state.money, moneyBefore + (doubled ? 2 : 1) * reward);
        EXPECT_EQ((*m.missionFinished)[static_cast<size_t>(m.selectMissionIndex)], 1);
        EXPECT_FALSE(MissionHub()->inMission);
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_FALSE(Shown(k + "FinishedScreen"));
        // Paid once: the reward button went with its screen, and nothing pays later.
        EXPECT_FALSE(Click(k + "RewardButton"));
        // One more second with the clock running again gives a late payment the chance to show
        // itself before the money is compared a second time.
        engine.StepFrames(60, kFrame);
        EXPECT_EQ(SaveManager::Instance->state.money, moneyBefore + (doubled ? 2 : 1) * reward);
    }
    static std::string FormatReward(int32_t r) {
        std::string digits = std::to_string(r), out;
        for (size_t i = 0; i < digits.size(); ++i) {
            // A comma goes before a digit when the number of digits left is a multiple of three,
            // but not at the front. For 12500 that is at index 2, with three left, giving
            // "12,500"; 500 stays as it is. The amount must not be negative, as the sign would be
            // counted as a digit.
            if (i > 0 && (digits.size() - i) % 3 == 0) out += ",";
            out += digits[i];
        }
        return out;
    }
};

struct StarterKindCase {
    const char* kind;
    const char* vehicle;  ///< what the player drives to take the level
    const char* title;    ///< offer title of its first level
    bool countdown;       ///< a "3, 2, 1, GO" before the level runs
    bool doubled;         ///< the reward is doubled through a video
};

// Runs one test body for the four kinds that are offered at starters in the city. The other two
// kinds come as calls and are played by CallKinds.
class StarterKinds : public ShippedCityPlay, public ::testing::WithParamInterface<StarterKindCase> {};

TEST_P(StarterKinds, TheFirstLevelIsOfferedPlayedAndPaid) {
    const StarterKindCase& c = GetParam();
    MissionManager& m = Manager(c.kind);
    Drive(c.vehicle);
    const std::string starter = std::string(c.kind) + "Starter1";
    StandAt(Object(starter).transform().position());
    const std::string k = c.kind;
    ASSERT_TRUE(Shown(k + "OfferScreen"));
    EXPECT_EQ(TextOf(k + "TitleText"), c.title);
    // Find rather than Shown: the button must not exist in the scene at all, where a merely hidden
    // one would pass the weaker check.
    EXPECT_EQ(Find(k + "RejectButton"), nullptr);  // offers from starters cannot be turned down
    const int32_t money = SaveManager::Instance->state.money;

    ASSERT_TRUE(Click(k + "StartButton"));
    EXPECT_TRUE(MissionHub()->inMission);
    // Kinds without a countdown must show their running screen straight after the press, so
    // nothing is stepped for them here.
    if (c.countdown) {
        EXPECT_TRUE(Shown(k + "CountdownScreen"));
        ASSERT_TRUE(StepUntil([&] { return m.counting; }, 6.0f));
    }
    EXPECT_TRUE(Shown(std::string(c.kind) + "RunningScreen"));
    EXPECT_TRUE(Shown(std::string(c.kind) + "Arrow"));
    EXPECT_NE(TextOf(std::string(c.kind) + "TimerText"), "");
    ReachEveryGoal(m);
    ExpectPaid(m, money, c.doubled);
    // A level that has been paid is no longer offered, so its starter is gone from the street.
    EXPECT_FALSE(Shown(starter));
    EXPECT_EQ(engine.log().Count(LogLevel::Warning) + engine.log().Count(LogLevel::Error), 0)
        << LogProblems(engine.log());
}

// Titles are compared character for character, including the space that opens the van's. Two kinds
// take the plain reward and two the doubled one, so both ways of being paid are played. The kind
// names the test, which must be unique in the suite and free of punctuation.
INSTANTIATE_TEST_SUITE_P(
    ShippedCity, StarterKinds,
    ::testing::Values(StarterKindCase{"checkpoint", "car1", "Checkpoints Mission 1", true, false},
                      StarterKindCase{"collect", "bike1", "Collect Mission 1", true, true},
                      StarterKindCase{"van", "van1", " Delivery Mission 1", true, false},
                      StarterKindCase{"bus", "schoolBus1", "School Bus Mission 1", false, true}),
    [](const ::testing::TestParamInfo<StarterKindCase>& p) { return std::string(p.param.kind); });

struct CallKindCase {
    const char* kind;
    const char* vehicle;
    const char* requestButton;
};

// Plays the kinds that come as calls. Which level a call brings is not up to the test, so it keeps
// asking until it has had each one, instead of starting a given level.
class CallKinds : public ShippedCityPlay, public ::testing::WithParamInterface<CallKindCase> {};

TEST_P(CallKinds, EveryLevelComesAsACallAndIsPlayedAndPaid) {
    const CallKindCase& c = GetParam();
    MissionManager& m = Manager(c.kind);
    Drive(c.vehicle);
    // Calls are asked for where the vehicle stood at first: a level may end in a starter, whose offer
    // keeps calls away while it is up.
    const Vec3 home = Object(c.vehicle).transform().position();
    std::set<int32_t> played;
    // A call may bring a level that was already played; it is turned down and the attempt is used
    // up. Forty attempts for a handful of levels leave ample room for repeats and still end the
    // test if one level does not come.
    for (int attempt = 0; attempt < 40 && played.size() < m.missionsList.size(); ++attempt) {
        StandAt(home);
        ASSERT_TRUE(StepUntil([&] { return Shown(c.requestButton); }, 3.0f)) << attempt;
        ASSERT_TRUE(Click(c.requestButton));
        engine.Step(kFrame);  // the offer is on the screen for a frame before anyone can press it
        const std::string k = c.kind;
        ASSERT_TRUE(Shown(k + "OfferScreen"));
        EXPECT_TRUE(Shown(k + "RejectButton"));
        // The call has picked the level by now. It is read before the start because it decides
        // between playing this one and turning it down.
        const int32_t level = m.selectMissionIndex;
        if (played.count(level)) {  // seen already: turn it down and ask again
            ASSERT_TRUE(Click(k + "RejectButton"));
            ASSERT_TRUE(StepUntil([&] { return !Shown(k + "OfferScreen"); }, 1.0f));
            continue;
        }
        SCOPED_TRACE(level);
        const int32_t money = SaveManager::Instance->state.money;
        ASSERT_TRUE(Click(k + "StartButton"));
        ASSERT_TRUE(StepUntil([&] { return m.counting; }, 2.0f));
        EXPECT_TRUE(Shown(std::string(c.kind) + "RunningScreen"));
        // Null for a taxi level, which then takes the ordinary way through its goals. Among police
        // levels only a chase needs its own handling, because its goal drives away and has to be
        // taken over.
        auto* police = m.SelectedLevel() ? dynamic_cast<PoliceMission*>(m.SelectedLevel()) : nullptr;
        if (police != nullptr && police->missionType == "chase") {
            // The stolen car drives its route; the player gets out and takes it over.
            GameObject* target = police->checkpoints.at(0);
            ASSERT_TRUE(target->activeInHierarchy());
            engine.StepFrames(60, kFrame);
            EXPECT_GT(target->GetComponent<AiDriving>()->currentSpeed, 5.0f) << "the stolen car stands still";
            // The police car must be left before the stolen one is entered. Entering it is what
            // completes the goal, and the finished screen is given a few seconds to follow.
            TrafficController::instance->LeaveVehicle();
            TrafficController::instance->EnterVehicle(target);
            ASSERT_TRUE(StepUntil([&] { return Shown(k + "FinishedScreen"); }, 6.0f));
            ExpectPaid(m, money);
            StandAt(home);  // drives the taken car away from where it stopped (in a starter, maybe)
            // The next call is for the police car, so the player changes back into it before the
            // loop asks again.
            TrafficController::instance->LeaveVehicle();
            Drive(c.vehicle);
        } else {
            ReachEveryGoal(m);
            ExpectPaid(m, money);
        }
        played.insert(level);
    }
    EXPECT_EQ(played.size(), m.missionsList.size());
    EXPECT_EQ(engine.log().Count(LogLevel::Warning) + engine.log().Count(LogLevel::Error), 0)
        << LogProblems(engine.log());
}

INSTANTIATE_TEST_SUITE_P(ShippedCity, CallKinds,
                         ::testing::Values(CallKindCase{"police", "policeCar1", "policeRequestButton"},
                                           CallKindCase{"taxi", "taxi1", "taxiRequestButton"}),
                         [](const ::testing::TestParamInfo<CallKindCase>& p) {
                             return std::string(p.param.kind);
                         });

// --- Sound
// ---------------------------------------------------------------------------------------------------

TEST_F(ShippedCity, EveryNamedCueHasADesignedSoundOfItsOwn) {
    const AudioManager* sounds = AudioManager::Instance;
    ASSERT_NE(sounds, nullptr);
    std::set<std::string> designs;
    // Pointers to members let one loop check every cue by field. The list is kept by hand: a cue
    // added to AudioManager has to be added here to be covered.
    const AudioClipRef AudioManager::*cues[] = {
        &AudioManager::buttonClicked,  &AudioManager::checkpointCompleted,
        &AudioManager::coinCollected,  &AudioManager::missionStarter,
        &AudioManager::moneyCollected, &AudioManager::timerbeep,
        &AudioManager::TaxiCalling,    &AudioManager::BusStop,
        &AudioManager::PoliceSound,    &AudioManager::countdownBeep,
        &AudioManager::countdownGo,    &AudioManager::missionSuccess,
        &AudioManager::missionFailed};
    for (const auto cue : cues) {
        const AudioClipRef& clip = sounds->*cue;
        ASSERT_NE(clip, nullptr);
        EXPECT_NE(SoundPatch::Find(clip->synth), nullptr) << clip->name;
        // The design's name is collected, not the clip's, so two clips with different names that
        // play the same design leave the set smaller than the list of cues and fail the count
        // below.
        designs.insert(clip->synth);
    }
    EXPECT_EQ(designs.size(), std::size(cues)) << "two cues share a sound";
}

/// How many times a clip of that table name was played.
size_t PlayedCount(Engine& engine, const std::string& clip) {
    // Counts over the engine's record of played sounds, so a result covers the test so far and not
    // just the last step. Entries without a clip are passed over before their name is read.
    return static_cast<size_t>(
        std::count_if(engine.audio().played().begin(), engine.audio().played().end(),
                      [&](const PlayedSound& s) { return s.clip && s.clip->name == clip; }));
}

TEST_F(ShippedCityPlay, ACheckpointRaceSoundsItsCountdownItsGoalsAndItsSuccess) {
    MissionManager& m = Manager("checkpoint");
    Drive("car1");
    StandAt(Object("checkpointStarter1").transform().position());
    // StandAt stays in the starter for several frames; a single sound shows that it is tied to
    // arriving and not repeated while the player stands there.
    EXPECT_EQ(PlayedCount(engine, "missionStarter"), 1u);
    ASSERT_TRUE(Click(std::string(m.kind().typeKey) + "StartButton"));
    ASSERT_TRUE(StepUntil([&] { return m.counting; }, 6.0f));
    EXPECT_EQ(PlayedCount(engine, "countdownBeep"), 3u) << "3, 2, 1";
    EXPECT_EQ(PlayedCount(engine, "countdownGo"), 1u);
    ReachEveryGoal(m);
    EXPECT_EQ(PlayedCount(engine, "checkpoint"), m.SelectedLevel()->checkpoints.size());
    EXPECT_EQ(PlayedCount(engine, "missionSuccess"), 1u);
    EXPECT_EQ(PlayedCount(engine, "missionFailed"), 0u);
}

TEST_F(ShippedCityPlay, ThePoliceCarsSirenWailsWhileItsCallRunsAndStopsWithIt) {
    MissionManager& m = Manager("police");
    Drive("policeCar1");
    const VehicleDriving& car = *Object("policeCar1").GetComponent<VehicleDriving>();
    ASSERT_TRUE(StepUntil([&] { return Shown("policeRequestButton"); }, 3.0f));
    // The call is waiting but not taken, and the siren must still be silent. It comes on only with
    // the running level, which is why the check below waits for the counting and one more frame.
    EXPECT_FALSE(car.sirenOn);
    ASSERT_TRUE(Click("policeRequestButton"));
    engine.Step(kFrame);
    ASSERT_TRUE(Click(std::string(m.kind().typeKey) + "StartButton"));
    ASSERT_TRUE(StepUntil([&] { return m.counting; }, 2.0f));
    engine.Step(kFrame);
    EXPECT_TRUE(car.sirenOn);
    m.QuitMission();
    engine.StepFrames(2, kFrame);
    EXPECT_FALSE(car.sirenOn);
}

// --- The shop, the gifts, the gates, the menus and the props, through the scene's own wiring
// ------------------

class ShippedCityWorld : public ShippedCityPlay {
  protected:
    Vec3 At(const std::string& id) { return Object(id).transform().position(); }
    int32_t Money() { return SaveManager::Instance->state.money; }
    int Played(const std::string& clip) {
        int n = 0;
        for (const PlayedSound& sound : engine.audio().played())
            if (sound.clip && sound.clip->name == clip) ++n;
        return n;
    }
};

TEST_F(ShippedCityWorld, TheShowroomShowsItsCarsAndSellsOneForTheRecordsMoney) {
    const Vec3 gate = At("showroomEntrance");
    // StandAt moves the player in jumps, so passing through the entrance is played as three stops:
    // 8 m before it, in it, and 8 m past it. The stop in the middle is what touches the trigger.
    // Going out later takes the same stops in reverse.
    const Vec3 inside = gate + Vec3{8, 0, 0};
    const Vec3 outside = gate - Vec3{8, 0, 0};
    StandAt(outside);
    StandAt(gate);
    StandAt(inside);  // through the entrance
    EXPECT_TRUE(Shown("showroomDisplayCar1"));
    EXPECT_EQ(At("showroomDisplayCar1"), At("showroomDisplaySpot"));
    EXPECT_FALSE(Shown("showroomEntrance"));
    EXPECT_TRUE(Shown("showroomExit"));
    EXPECT_FALSE(Shown("showroomMarker"));

    StandAt(At("showroomSalesSpot"));
    ASSERT_TRUE(Shown("showroomPanel"));
    EXPECT_EQ(TextOf("showroomPriceText"), "$ 3,000");
    EXPECT_TRUE(Shown("showroomNotEnoughMoney"));
    EXPECT_EQ(TextOf("showroomMoneyNeededText"), "$ 3,000");
    EXPECT_FALSE(Shown("showroomBuyButton"));

    // Despite its name this adds to the money: 3500 on top of nothing, less the price of 3000,
    // leaves the 500 checked below.
    SaveManager::Instance->GetMoney(3500);
    // The panel was opened with no money. Stepping off the sales spot closes it, and coming back
    // opens it anew with the 3500 counted, now with the buy button.
    StandAt(inside);
    EXPECT_FALSE(Shown("showroomPanel"));
    StandAt(At("showroomSalesSpot"));
    ASSERT_TRUE(Shown("showroomBuyButton"));
    ASSERT_TRUE(Click("showroomBuyButton"));
    EXPECT_EQ(Money(), 500);
    EXPECT_EQ(TextOf("moneyText"), "$ 500");
    ASSERT_NE(SaveManager::Instance->state.cars, nullptr);
    EXPECT_EQ(SaveManager::Instance->state.cars->at(0), 1);
    // The car that was bought is another object than the one on display, and it must take over
    // exactly the same spot.
    EXPECT_TRUE(Shown("showroomCar1"));
    EXPECT_EQ(At("showroomCar1"), At("showroomDisplaySpot"));
    ASSERT_TRUE(Click("showroomNextButton"));
    EXPECT_EQ(TextOf("showroomPriceText"), "$ 5,000");
    EXPECT_TRUE(Shown("showroomNotEnoughMoney"));

    StandAt(inside);
    StandAt(gate);
    StandAt(outside);  // out through the exit
    EXPECT_TRUE(Shown("showroomEntrance"));
    EXPECT_FALSE(Shown("showroomExit"));
    // The second car was the one on show when the player left, so neither its bought nor its
    // display object may stay behind in the empty showroom.
    EXPECT_FALSE(Shown("showroomCar2"));
    EXPECT_FALSE(Shown("showroomDisplayCar2"));
    EXPECT_EQ(engine.log().Count(LogLevel::Warning) + engine.log().Count(LogLevel::Error), 0)
        << LogProblems(engine.log());
}

TEST_F(ShippedCityWorld, TheTwoVendorsSellTheirCarsEachFromItsOwnMoney) {
    SaveManager::Instance->GetMoney(4000);
    StandAt(At("vendor1"));
    ASSERT_TRUE(Shown("vendor1BuyButton"));
    ASSERT_TRUE(Click("vendor1BuyButton"));
    EXPECT_EQ(Money(), 0);
    EXPECT_TRUE(Shown("vendor1Car"));
    EXPECT_FALSE(Shown("vendor1DisplayCar"));
    EXPECT_EQ(engine.services().preferences().GetInt("vendor1Sold"), 3);
    StandAt(At("player") + Vec3{0, 0, 1});

    StandAt(At("vendor2"));  // pays from the gate cash, which is empty
    EXPECT_TRUE(Shown("vendor2NotEnoughMoney"));
    EXPECT_FALSE(Shown("vendor2BuyButton"));
}

TEST_F(ShippedCityWorld, AGiftIsPaidTwoSecondsAfterItsPageOpens) {
    ASSERT_TRUE(Click("giftButton"));
    ASSERT_TRUE(Shown("giftPanel"));
    EXPECT_NE(TextOf("giftYoutubeText").find("Subscribe us to earn"), std::string::npos);
    ASSERT_TRUE(Click("giftYoutubeButton"));
    // 60 frames are one second, too early for the gift. Another 70 bring it to 130 frames or about
    // 2.2 seconds, just past the two seconds after which it is paid.
    engine.StepFrames(60, kFrame);
    EXPECT_EQ(Money(), 0);
    engine.StepFrames(70, kFrame);
    EXPECT_EQ(Money(), 5000);
    EXPECT_TRUE(Shown("giftYoutubeClaimed"));
    EXPECT_FALSE(Shown("giftYoutubeButton"));
    EXPECT_EQ(TextOf("giftYoutubeText"), "You have already claimed your reward");
    ASSERT_TRUE(Click("giftCloseButton"));
    EXPECT_FALSE(Shown("giftPanel"));
}

TEST_F(ShippedCityWorld, AGateRunIsOfferedRunAndPaysTheGateCash) {
    StandAt(At("gate1Start"));
    ASSERT_TRUE(Shown("gate1OfferPanel"));
    ASSERT_TRUE(Click("gate1StartButton"));
    EXPECT_TRUE(Shown("gate1Waypoints"));
    EXPECT_TRUE(Shown("gateCheckpointsText"));
    EXPECT_FALSE(Shown("gateStarters"));
    StandAt(At("gate1Finish"));
    ASSERT_TRUE(Shown("gate1RewardPanel"));
    EXPECT_EQ(TextOf("gate1RewardText"), "Get Reward: \n $ 1500");
    ASSERT_TRUE(Click("gate1DoubleRewardButton"));
    // The doubled 1500 goes to the gate cash as soon as the button is pressed, with no video
    // between. The main money staying at 0 on the next line shows that the two are kept apart.
    EXPECT_EQ(TextOf("cashText"), "$ 3,000");
    EXPECT_EQ(Money(), 0);
    EXPECT_EQ(engine.services().preferences().GetInt("Mission_1"), 3);
    EXPECT_TRUE(Shown("gateStarters"));
    EXPECT_FALSE(Shown("gate1RewardPanel"));
}

TEST_F(ShippedCityWorld, PauseExitAndAVideoOfferWorkFromTheirButtons) {
    ASSERT_TRUE(Click("pauseButton"));
    EXPECT_TRUE(Shown("pauseScreen"));
    EXPECT_FALSE(Shown("hud"));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    ASSERT_TRUE(Click("exitGameButton"));
    EXPECT_TRUE(Shown("exitMenu"));
    // Answering no closes the exit menu alone: the game is still paused behind it and needs its
    // own press on resume before the screen and the clock come back.
    ASSERT_TRUE(Click("exitNoButton"));
    EXPECT_FALSE(Shown("exitMenu"));
    ASSERT_TRUE(Click("resumeButton"));
    EXPECT_FALSE(Shown("pauseScreen"));
    EXPECT_TRUE(Shown("hud"));
    EXPECT_EQ(Time::timeScale(), 1.0f);

    ASSERT_TRUE(Click("freeMoneyButton"));
    ASSERT_TRUE(Shown("adConsensusPanel"));
    EXPECT_EQ(TextOf("adRewardAmountText"), "1000 $");
    ASSERT_TRUE(Click("adWatchButton"));
    ASSERT_TRUE(StepUntil([&] { return Money() == 1000; }, 10.0f));
    EXPECT_FALSE(Shown("adConsensusPanel"));
}

TEST_F(ShippedCityWorld, ThePropsReactToThePlayer) {
    const int32_t before = Money();
    StandAt(At("moneyPickup1"));
    // The player stands on the pickup for several frames, yet it must pay its 250 a single time.
    EXPECT_EQ(Money(), before + 250);
    EXPECT_EQ(TextOf("pickupCounterText"), "Pickups: 1");
    EXPECT_EQ(Object("spawnedMoney").transform().childCount(), 5);

    StandAt(At("taxiStandSound"));
    EXPECT_EQ(Played("taxiCall"), 1);

    // Starts 2 m to the side so that the next stop is a fresh arrival at the pane, not a player
    // who was already inside it.
    StandAt(At("glass1") - Vec3{2, 0, 0});
    StandAt(At("glass1"));
    EXPECT_FALSE(Shown("glass1Pane"));
    // Looked up by object name because the pieces appear when the pane breaks and have no id to
    // search for.
    EXPECT_NE(engine.activeScene().Find("Broken glass"), nullptr);

    const Vec3 lift = At("elevator");
    engine.StepFrames(600, kFrame);
    EXPECT_NE(At("elevator"), lift);
    EXPECT_NEAR(At("stadiumArrow").x, At("stadium").x, 1.0f);
    EXPECT_NEAR(At("stadiumArrow").z, At("stadium").z, 1.0f);

    StandAt(At("lakeWasted"));
    ASSERT_TRUE(Shown("wastedPanel"));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    ASSERT_TRUE(Click("wastedRestartButton"));
    // Shown is also false for an object that does not exist, so while the scene is being replaced
    // a hidden panel and a missing one look alike. Asking for the panel itself and for a visible
    // player makes sure the new scene is really there.
    ASSERT_TRUE(
        StepUntil([&] { return Find("wastedPanel") && !Shown("wastedPanel") && Shown("player"); }, 10.0f));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Money(), before + 250);  // a restart keeps the record
}

}  // namespace
}  // namespace citydrive
