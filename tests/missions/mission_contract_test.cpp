// The parts of the mission contract the checkpoint race does not use: the vehicle rule at the starter, the
// vehicle-required screen and the out-of-vehicle guard, run here on a manager of a vehicle kind.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "engine/type_registry.h"
#include "missions/mission_level.h"
#include "missions/mission_manager.h"
#include "missions/mission_test_world.h"
#include "missions/mission_trigger.h"

namespace citydrive {
namespace {

using testing::MissionWorld;

// The smallest manager of a vehicle kind. It adds only the published instance, so what the tests
// see comes from the shared MissionManager code and the van kind's settings.
class VanLikeManager : public MissionManager {
  public:
    VanLikeManager() : MissionManager(MissionKinds::van) {}
    static inline VanLikeManager* instance = nullptr;
    // The instance is published before the base class starts, so a level or trigger asking for its
    // manager during that start can already find it.
    void Start() override {
        PublishInstance(instance);
        MissionManager::Start();
    }
};

class VanLikeLevel : public MissionLevel {
  protected:
    MissionManager* Manager() const override { return VanLikeManager::instance; }
};

// Finds its manager through the static instance, like the level above, so neither needs a
// reference wired by the scene.
class VanLikeTrigger : public MissionTrigger {
  public:
    MissionLevel* level = nullptr;

  protected:
    MissionManager* Manager() const override { return VanLikeManager::instance; }
    MissionLevel* Level() const override { return level; }
};

// Used both as the index of the container and as missionGroupID; the two have to match.
constexpr int kGroup = 2;

// Adds a van kind with one starter and one level to the common mission world. All of it is wired
// in the constructor, so a test can still change fields before calling Begin.
struct GuardedWorld : MissionWorld {
    GuardedWorld() {
        GameObject& container = *containers[kGroup];
        guarded = &scene.CreateObject("Van missions", &container.transform()).AddComponent<VanLikeManager>();
        hub->vanMissionsManager = guarded;
        guarded->missionGroupID = kGroup;
        guarded->missionsType = "not the key";  // vehicle kinds hand their fixed key to the hub
        // The tests rely on these positions: 0 is the offer, 2 the running mission, 5 the
        // vehicle-required message and 6 the out-of-vehicle warning.
        for (int i = 0; i < 7; ++i)
            vanScreens.push_back(&scene.CreateObject("Van screen " + std::to_string(i)));
        guarded->missionScreens = vanScreens;
        guarded->MissionTitleTxt = &scene.CreateObject("Van title").AddComponent<Text>();
        guarded->timerText = &scene.CreateObject("Van timer").AddComponent<Text>();
        guarded->notAllowedVehicleText = &scene.CreateObject("Not allowed").AddComponent<Text>();
        guarded->vehicleRequiredImage = &scene.CreateObject("Vehicle image").AddComponent<Image>();
        auto sprite = std::make_shared<Sprite>();
        sprite->name = "van";
        // The same sprite is kept in vanSprite so that a test can compare it with what the image
        // shows.
        guarded->vehicleRequiredSprite = vanSprite = sprite;
        guarded->warningDescription = &scene.CreateObject("Warning").AddComponent<Text>();
        guarded->warningTimer = &scene.CreateObject("Warning timer").AddComponent<Text>();

        starter = &scene.CreateObject("Van starter", &container.transform());
        starter->transform().SetPosition({0, 0, 200});
        auto& volume = starter->AddComponent<BoxCollider>();
        volume.isTrigger = true;
        volume.size = {6, 1, 6};
        auto& trigger = starter->AddComponent<VanLikeTrigger>();
        trigger.TriggerType = "starter";
        // Lets the world's taxi in and keeps its car out. The messages still say "Van", because
        // their wording comes from the kind and not from this value.
        trigger.carTypeAllowed = "taxi";

        GameObject& levelObject = scene.CreateObject("Van level", &container.transform());
        auto& level = levelObject.AddComponent<VanLikeLevel>();
        GameObject& start = scene.CreateObject("Van start", &levelObject.transform());
        start.transform().SetPosition({0, 0, 260});
        level.startingPoint = &start;
        levelObject.SetActive(false);
        // These lists are read by level index, so each has exactly one entry: level 0 has 60
        // seconds and pays 400. Unequal lengths would be reported at start.
        guarded->missionStarters = {starter};
        guarded->missionsList = {&levelObject};
        guarded->missionsTime = {60.0f};
        guarded->missionReward = {400};
    }

    // Gives the index of the one visible screen, -1 for none and -2 for several. With 2 and 5
    // open, shown goes from -1 to 2 and then to -2, where it stays, so comparing with one index
    // also proves that the others are closed.
    int VanScreen() const {
        int shown = -1;
        for (size_t i = 0; i < vanScreens.size(); ++i)
            if (vanScreens[i]->activeSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
        return shown;
    }

    VanLikeManager* guarded = nullptr;
    std::vector<GameObject*> vanScreens;
    SpriteRef vanSprite;
    GameObject* starter = nullptr;
};

class GuardedMission : public ::testing::Test {
  protected:
    // Begin has already run when a test body starts. A test that must set fields earlier builds
    // its own GuardedWorld.
    void SetUp() override { world.Begin(); }

    void StartInTaxi() {
        world.Drive(world.taxi);
        world.MovePlayerInto(*world.starter);
        ASSERT_EQ(world.VanScreen(), 0);
        world.hub->StartMission();
        // 17 frames of 0.25 s are 4.25 s, enough to get from the accepted offer to the running
        // screen.
        world.Frames(17, 0.25f);
        ASSERT_EQ(world.VanScreen(), 2);
    }

    GuardedWorld world;
};

TEST_F(GuardedMission, TheWrongVehicleShowsTheVehicleRequiredScreenInsteadOfTheOffer) {
    world.Drive(world.car);
    world.MovePlayerInto(*world.starter);
    EXPECT_EQ(world.VanScreen(), 5);
    EXPECT_EQ(world.guarded->notAllowedVehicleText->text, "Please find a Van vehicle to start this mission");
    EXPECT_EQ(world.guarded->vehicleRequiredImage->sprite, world.vanSprite);
    // The hub has no mission selected after a refusal, although the starter's cue still sounds
    // once.
    EXPECT_EQ(world.hub->missionTypeSelected, "");
    EXPECT_EQ(world.PlayCount(world.starterCue), 1);
    // Leaving closes it after the kind's two seconds.
    world.MovePlayerAway();
    // The closing has to fall between 100 and 130 frames after this point; at 60 frames a second,
    // two seconds are 120.
    world.Frames(100);
    EXPECT_EQ(world.VanScreen(), 5);
    world.Frames(30);
    EXPECT_EQ(world.VanScreen(), -1);
}

TEST_F(GuardedMission, TheRightVehicleGetsTheOfferWithTheKindsOwnKey) {
    world.Drive(world.taxi);
    world.MovePlayerInto(*world.starter);
    EXPECT_EQ(world.VanScreen(), 0);
    EXPECT_EQ(world.guarded->MissionTitleTxt->text, " Delivery Mission 1");
    // GuardedWorld set missionsType to "not the key", so this value can only come from the kind.
    EXPECT_EQ(world.hub->missionTypeSelected, "van");
    EXPECT_EQ(world.hub->MissionUsedVehicle, world.taxi);
}

TEST_F(GuardedMission, LeavingTheVehicleStopsTheClockAndGettingBackInResumesIt) {
    StartInTaxi();
    world.Frames(4, 0.25f);
    const float left = world.guarded->currentLevelTime;
    world.Drive(nullptr);
    EXPECT_EQ(world.VanScreen(), 6);
    EXPECT_TRUE(world.guarded->outOfVehicleWarning);
    EXPECT_FALSE(world.guarded->counting);
    // Read after Drive, because getting out still uses up some clock time, as the next check
    // shows. From here on the value must stay exactly the same.
    const float stood = world.guarded->currentLevelTime;
    EXPECT_LT(stood, left);
    world.Frames(5, 0.25f);  // 8.75 seconds of grace left
    EXPECT_EQ(world.guarded->currentLevelTime, stood);
    EXPECT_EQ(world.guarded->warningDescription->text, "Get back in the Van to continue the mission.");
    // The remaining 8.75 s appear as 08: whole seconds, rounded down and padded to two digits.
    EXPECT_EQ(world.guarded->warningTimer->text, "Mission will fail in 08 seconds!");

    world.Drive(world.taxi);
    EXPECT_EQ(world.VanScreen(), 2);
    EXPECT_FALSE(world.guarded->outOfVehicleWarning);
    EXPECT_TRUE(world.guarded->counting);
    // Four quarter frames are one second. Drive ran one ordinary frame before them, which is why
    // kFrame is subtracted as well.
    world.Frames(4, 0.25f);
    // The clock ran again from the frame of getting back in.
    EXPECT_NEAR(world.guarded->currentLevelTime, stood - MissionWorld::kFrame - 1.0f, 1e-4f);
}

TEST_F(GuardedMission, StayingOutQuitsTheMissionWithoutTheFailedScreen) {
    struct Case {
        float grace;
        int framesBefore;  // quarter frames after which the mission still runs
    };
    // The checks lie on both sides of the limit. For 10 s, 39 quarter frames are 9.75 s and two
    // more make 10.25 s; for 3 s, 11 are 2.75 s and 13 are 3.25 s.
    for (const Case& c : {Case{10.0f, 39}, Case{3.0f, 11}}) {
        SCOPED_TRACE(c.grace);
        // A fresh world for each case, so the grace is set before Begin and no mission has run in
        // it yet.
        GuardedWorld w;
        w.guarded->outOfVehicleDelay = c.grace;
        w.Begin();
        w.Drive(w.taxi);
        w.MovePlayerInto(*w.starter);
        w.hub->StartMission();
        w.Frames(17, 0.25f);
        w.Drive(nullptr);
        ASSERT_EQ(w.VanScreen(), 6);
        w.Frames(c.framesBefore, 0.25f);
        EXPECT_TRUE(w.hub->inMission);
        EXPECT_EQ(w.VanScreen(), 6);
        w.Frames(2, 0.25f);
        EXPECT_FALSE(w.hub->inMission);
        EXPECT_EQ(w.VanScreen(), -1);
        EXPECT_FALSE(w.guarded->counting);
        EXPECT_FALSE(w.guarded->outOfVehicleWarning);
        // Completing a level stops time at scale 0, but quitting this way has to leave the game
        // running, with the starter ready to offer the mission again.
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_TRUE(w.starter->activeSelf());
    }
}

TEST_F(GuardedMission, TheContinueMessageComesAndGoesWithoutClosingTheRunningScreen) {
    StartInTaxi();
    world.guarded->ShowVechileNotAllowedCheckPoint();
    EXPECT_EQ(world.guarded->notAllowedVehicleText->text,
              "Please find a Van vehicle to continue with this mission");
    // Two screens are open at once here, for which VanScreen would give only -2, so each is
    // checked by itself.
    EXPECT_TRUE(world.vanScreens[5]->activeSelf());
    EXPECT_TRUE(world.vanScreens[2]->activeSelf());
    world.guarded->RemoveVehicleNotAllowedCheckPoint();
    EXPECT_EQ(world.VanScreen(), 2);
}

}  // namespace
}  // namespace citydrive

namespace citydrive {
namespace {

// Level indices and list lengths come from scene data: a starter whose MissionID names no level, or lists
// of different lengths, are reported, and nothing reads past a list.
TEST(MissionSceneData, ListsOfDifferentLengthsAreReportedAtStart) {
    MissionWorld world;
    // Done before Begin because the lengths are compared when the manager starts. The world has
    // two levels, so one time is left for two.
    world.manager->missionsTime.pop_back();
    world.Begin();
    EXPECT_TRUE(
        world.engine.log().Contains("missionsTime has 1 entries but missionsList has 2", LogLevel::Warning));
}

TEST(MissionSceneData, AStarterNamingNoLevelOffersNothingReadable) {
    MissionWorld world;
    // The world has only levels 0 and 1, so every lookup with 7 misses: the reward line stays
    // without an amount, the reward counts as 0 and the level gets no time.
    world.starters[1]->GetComponent<CheckPointMissionTrigger>()->MissionID = 7;
    world.Begin();
    world.Drive(world.car);
    world.MovePlayerInto(*world.starters[1]);
    EXPECT_EQ(world.rewardLine->text, "Reward: $ ");
    EXPECT_TRUE(world.engine.log().Contains("missionReward has no entry 7", LogLevel::Warning));
    EXPECT_EQ(world.hub->GetCurrentMissionReward(), 0);
    world.startButton->Click();
    EXPECT_TRUE(world.engine.log().Contains("missionsList has no level 7", LogLevel::Warning));
    EXPECT_EQ(world.manager->currentLevelTime, 0.0f);
    // 20 quarter frames are 5 s, enough to pass the start sequence and let the level with zero
    // time run out.
    world.Frames(20, 0.25f);
    // With no time the level fails at once instead of reading another level's data.
    EXPECT_EQ(world.ShownScreen(), 4);
    world.hub->GetReward();
    EXPECT_EQ(world.saves->state.money, 0);
}

TEST(MissionSceneData, AManagerWithoutScreensOrTextsStillRunsItsLevel) {
    MissionWorld world;
    checkpointMissionManager& m = *world.manager;
    // The screens and widgets are removed before Begin, so the whole course from start to reward
    // runs without them.
    m.missionScreens.clear();
    m.MissionTitleTxt = m.MissionRewardTxt = m.MissionDescriptionTxt = m.countDownTimer = nullptr;
    m.timerText = m.goalText = m.rewardButtonText = m.doubleRewardButtonText = nullptr;
    m.countDownCheckpointImage = nullptr;
    m.MissionStartbutton = nullptr;
    m.waypointArrow = nullptr;
    world.Begin();
    world.Drive(world.car);
    world.MovePlayerInto(*world.starters[0]);
    world.hub->StartMission();
    world.Frames(17, 0.25f);
    // With no screen to look at, the running clock is the sign that the level has begun.
    EXPECT_TRUE(m.counting);
    for (GameObject* cp : world.levels[0]->checkpoints) world.MovePlayerInto(*cp);
    // Reaching the last checkpoint stops time even though there is no screen to show, and the
    // reward can still be taken.
    EXPECT_EQ(Time::timeScale(), 0.0f);
    world.hub->GetReward();
    EXPECT_EQ(world.saves->state.money, 1500);
}

// Only the kinds whose goals leave an effect (checkpoint, van) have `effectUsed` as scene data; a scene that
// gives one to another kind's trigger is told so at load instead of leaving copies at its goals.
TEST(MissionSceneData, OnlyCheckpointAndVanTriggersTakeAnEffect) {
    for (const auto& [type, hasEffect] :
         std::initializer_list<std::pair<const char*, bool>>{{"CheckPointMissionTrigger", true},
                                                             {"VanMissionTrigger", true},
                                                             {"BusMissionTrigger", false},
                                                             {"CollectMissionTrigger", false},
                                                             {"PoliceMissionTrigger", false},
                                                             {"TaxiMissionTrigger", false}}) {
        const TypeInfo* info = TypeRegistry::Instance().Find(type);
        // Must hold before going on, because the checks below read through info.
        ASSERT_NE(info, nullptr) << type;
        // Compares presence with the expected flag, so it fails both when a field is missing and
        // when one is there that should not be.
        EXPECT_EQ(info->FindField("effectUsed") != nullptr, hasEffect) << type;
        // Every kind has TriggerType. Finding it shows that a missing effectUsed is not just a
        // type registered without fields.
        EXPECT_NE(info->FindField("TriggerType"), nullptr) << type;
    }
}

}  // namespace
}  // namespace citydrive
