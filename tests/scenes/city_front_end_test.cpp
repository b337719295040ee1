// The shipped City played as a player finds it, for the rules that span its wiring: one back press does one
// thing and resuming gives back the stopped time it found; the showroom, the sales spot and the vendors' lots
// know the car the player drives; the on-screen controls follow the player in and out of cars and missions;
// texts stay on their panels and the countdown leaves the player's vehicle in sight.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/render3d/scene_reader.h"
#include "engine/audio_system.h"
#include "engine/time.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "frontend/rate_us_more_games_link.h"
#include "kit/vehicle_entering.h"
#include "missions/mission_level.h"
#include "platform/preference_store.h"
#include "platform/recording_link_opener.h"
#include "scenes/city_play.h"
#include "shop/car_vendor_backup.h"
#include "state/save_manager.h"

namespace citydrive::testing {
namespace {

class CityFrontEnd : public CityPlay {
  protected:
    Vec3 At(const std::string& id) { return Object(id).transform().position(); }

    /// A key pressed as a player does: down for a frame, up in the next.
    void Press(Key key) {
        engine.input().SetKey(key, true);
        engine.Step(kFrame);
        engine.input().SetKey(key, false);
        engine.Step(kFrame);
    }
    /// Walks up to `vehicle` and gets in with E; true once seated.
    bool GetInWithE(const std::string& vehicle) {
        const Transform& car = Object(vehicle).transform();
        StandAt(car.position() - car.right() * 2.5f);
        Press(Key::E);
        return StepUntil([&] { return AllMissionsManager::CurrentPlayer() == &Object(vehicle); }, 5.0f);
    }
    /// Gets out with E and waits until the character has stepped away from the car.
    bool GetOutWithE() {
        Press(Key::E);
        const auto* walker = Object("player").GetComponent<VehicleEntering>();
        return StepUntil(
            [&] { return Hub().drivingCarType == "none" && walker->phase() == VehicleEntering::Phase::Idle; },
            5.0f);
    }
    /// Takes checkpoint level 1 in car1, up to the running screen.
    void StartCheckpointLevel() {
        MissionManager& m = Manager("checkpoint");
        Drive("car1");
        StandAt("checkpointStarter1");
        ASSERT_TRUE(ScreenShown(m, MissionScreen::Offer));
        ASSERT_TRUE(Click("checkpointStartButton"));
        ASSERT_TRUE(StepUntil([&] { return m.counting; }, 6.0f));
    }
    void FinishCheckpointLevel() {
        MissionManager& m = Manager("checkpoint");
        MissionLevel* level = m.SelectedLevel();
        ASSERT_NE(level, nullptr);
        for (GameObject* goal : level->checkpoints) StandAt(goal->transform().position());
        ASSERT_TRUE(ScreenShown(m, MissionScreen::Finished));
    }

    /// The HUD's controls: "walk" (the on-foot hint), "drive" (the driving hint and the get-out button) or
    /// "none"; "both" is the fault.
    std::string ControlsShown() {
        const bool walk = Shown("walkHint"), drive = Shown("driveHint") && Shown("getOutButton");
        if (Shown("driveHint") != Shown("getOutButton")) return "half the driving controls";
        return walk && drive ? "both" : walk ? "walk" : drive ? "drive" : "none";
    }
};

// --- The back key ------------------------------------------------------------------------------------------

TEST_F(CityFrontEnd, OneBackPressDoesOneThingAndTheQuitDialogClosesFirst) {
    Press(Key::Escape);
    EXPECT_TRUE(Shown("pauseScreen"));
    EXPECT_FALSE(Shown("exitMenu")) << "the back key pauses; it does not also ask to quit";
    EXPECT_EQ(Time::timeScale(), 0.0f);

    ASSERT_TRUE(Click("exitGameButton"));
    ASSERT_TRUE(Shown("exitMenu"));
    Press(Key::Escape);
    EXPECT_FALSE(Shown("exitMenu"));
    EXPECT_TRUE(Shown("pauseScreen")) << "the press that closed the dialog did nothing else";
    EXPECT_EQ(Time::timeScale(), 0.0f);

    Press(Key::Escape);
    EXPECT_FALSE(Shown("pauseScreen"));
    EXPECT_FALSE(Shown("exitMenu"));
    EXPECT_TRUE(Shown("hud"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    for (int i = 0; i < 4; ++i) Press(Key::Escape);
    EXPECT_FALSE(Shown("exitMenu")) << "no quit dialog is ever left over a running game";
    EXPECT_FALSE(Shown("pauseScreen"));
}

// The pause menu's store links each open the scene's own address: "More games" the maker's games (then the
// developer page the build adds), not the developer page twice.
TEST_F(CityFrontEnd, MoreGamesOpensTheScenesMoreGamesPageThenTheDeveloperPage) {
    auto links = std::make_shared<RecordingLinkOpener>();
    engine.services().SetLinks(links);
    const auto* store = Object("storeLinks").GetComponent<RateUsMoreGamesLink>();
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->buildForGoogleStore);
    Press(Key::Escape);
    ASSERT_TRUE(Click("moreGamesButton"));
    EXPECT_EQ(links->Opened(),
              (std::vector<std::string>{store->googleMoreGamesURL, RateUsMoreGamesLink::kDeveloperPage}));
    EXPECT_NE(store->googleMoreGamesURL, RateUsMoreGamesLink::kDeveloperPage)
        << "the more-games page is the developer page";
    ASSERT_TRUE(Click("rateUsButton"));
    ASSERT_EQ(links->Opened().size(), 3u);
    EXPECT_EQ(links->Opened()[2], store->googleRateUsURL);
    for (const std::string& address : links->Opened()) {
        std::string why;
        EXPECT_TRUE(LinkOpener::IsAllowedAddress(address, why)) << address << ": " << why;
    }
}

/// What froze time before the pause, and how to check it still stands after resuming.
struct StoppedScreen {
    const char* over;
    bool finished;  ///< a finished checkpoint level
    bool failed;    ///< a checkpoint level whose time ran out
    bool wasted;    ///< the player drove into the lake
};

class PauseOver : public CityFrontEnd, public ::testing::WithParamInterface<StoppedScreen> {};

TEST_P(PauseOver, ResumingGivesBackTheTimeAndAudioThatPausingFound) {
    const StoppedScreen& c = GetParam();
    MissionManager& m = Manager("checkpoint");
    if (c.finished || c.failed) StartCheckpointLevel();
    if (c.finished) FinishCheckpointLevel();
    if (c.failed) {
        ASSERT_TRUE(StepUntil([&] { return ScreenShown(m, MissionScreen::Failed); }, 200.0f));
    }
    if (c.wasted) {
        StandAt("lakeWasted");
        ASSERT_TRUE(Shown("wastedPanel"));
    }
    auto screenStands = [&] {
        return (!c.finished || ScreenShown(m, MissionScreen::Finished)) &&
               (!c.failed || ScreenShown(m, MissionScreen::Failed)) && (!c.wasted || Shown("wastedPanel"));
    };
    const float scale = Time::timeScale();
    const bool audioPaused = engine.audio().paused;
    EXPECT_EQ(scale, c.finished || c.failed || c.wasted ? 0.0f : 1.0f);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Press(Key::Escape);
        EXPECT_TRUE(Shown("pauseScreen"));
        EXPECT_EQ(Time::timeScale(), 0.0f);
        Press(Key::Escape);
        EXPECT_FALSE(Shown("pauseScreen"));
        EXPECT_EQ(Time::timeScale(), scale);
        EXPECT_EQ(engine.audio().paused, audioPaused);
        EXPECT_TRUE(screenStands());
    }
    ASSERT_TRUE(Click("pauseButton"));  // the HUD's pause button and the screen's resume button alike
    ASSERT_TRUE(Click("resumeButton"));
    EXPECT_EQ(Time::timeScale(), scale);
    EXPECT_EQ(engine.audio().paused, audioPaused);
    engine.StepFrames(120, kFrame);
    EXPECT_TRUE(screenStands()) << "time does not run on behind the screen";
}

INSTANTIATE_TEST_SUITE_P(City, PauseOver,
                         ::testing::Values(StoppedScreen{"freeRoam", false, false, false},
                                           StoppedScreen{"aFinishedScreen", true, false, false},
                                           StoppedScreen{"aFailedScreen", false, true, false},
                                           StoppedScreen{"theWastedScreen", false, false, true}),
                         [](const ::testing::TestParamInfo<StoppedScreen>& p) {
                             return std::string(p.param.over);
                         });

// --- The showroom and the sales spot -----------------------------------------------------------------------

TEST_F(CityFrontEnd, ABoughtCarDrivenOutResetsTheShowroomAndWalkingBackInShowsCarOneAgain) {
    const Vec3 gate = At("showroomEntrance");
    const Vec3 inside = gate + Vec3{8, 0, 0}, outside = gate - Vec3{8, 0, 0};
    SaveManager::Instance->GetMoney(3500);
    StandAt(outside);
    StandAt(gate);
    StandAt(inside);
    StandAt(At("showroomSalesSpot"));
    ASSERT_TRUE(Click("showroomBuyButton"));
    ASSERT_TRUE(Shown("showroomCar1"));
    EXPECT_TRUE(Shown("showroomDriveNowButton")) << "an owned car on the spot can be driven";
    ASSERT_TRUE(Click("showroomDriveNowButton"));
    EXPECT_FALSE(Shown("showroomPanel"));

    ASSERT_TRUE(GetInWithE("showroomCar1"));
    StandAt(inside);
    StandAt(gate);
    StandAt(outside);  // driven out through the exit
    EXPECT_TRUE(Shown("showroomCar1")) << "the car being driven stays";
    EXPECT_EQ(AllMissionsManager::CurrentPlayer(), &Object("showroomCar1"));
    EXPECT_TRUE(Shown("showroomEntrance"));
    EXPECT_TRUE(Shown("showroomMarker"));
    EXPECT_FALSE(Shown("showroomExit"));
    EXPECT_FALSE(Shown("showroomDisplayCar1"));

    StandAt(outside + Vec3{0, 0, 30});
    ASSERT_TRUE(GetOutWithE());
    StandAt(outside);
    StandAt(gate);
    StandAt(inside);  // walked back in
    EXPECT_TRUE(Shown("showroomDisplayCar1"));
    EXPECT_EQ(At("showroomDisplayCar1"), At("showroomDisplaySpot"));
    EXPECT_FALSE(Shown("showroomEntrance"));
    EXPECT_TRUE(Shown("showroomExit"));
    StandAt(At("showroomSalesSpot"));  // the bought car is back on the spot, ready to drive again
    EXPECT_TRUE(Shown("showroomCar1"));
    EXPECT_EQ(At("showroomCar1"), At("showroomDisplaySpot"));
    EXPECT_TRUE(Shown("showroomDriveNowButton"));
}

TEST_F(CityFrontEnd, ThePlayersCarDrivenOntoTheSalesSpotGoesWhenThePlayerStepsOnIt) {
    const Vec3 gate = At("showroomEntrance");
    StandAt(gate - Vec3{8, 0, 0});
    ASSERT_TRUE(GetInWithE("car1"));
    StandAt(gate);
    StandAt(gate + Vec3{8, 0, 0});
    StandAt(At("showroomSalesSpot"));
    EXPECT_TRUE(Shown("car1")) << "nothing happens while the player sits in it";
    EXPECT_FALSE(Shown("showroomPanel"));
    ASSERT_TRUE(GetOutWithE());
    StandAt(At("showroomSalesSpot") + Vec3{0, 0, 6});
    StandAt(At("showroomSalesSpot"));
    EXPECT_FALSE(Shown("car1"));
    EXPECT_TRUE(Shown("showroomPanel"));
}

// Driven onto the sales spot and left there with E, as a player does: the car goes and the player stands at
// the panel (stepped off it, the player shut the panel at once).
TEST_F(CityFrontEnd, GettingOutOnTheSalesSpotLeavesThePlayerAtThePanel) {
    const Vec3 gate = At("showroomEntrance"), desk = At("showroomSalesSpot");
    StandAt(gate - Vec3{8, 0, 0});
    ASSERT_TRUE(GetInWithE("car1"));
    StandAt(gate);
    StandAt(gate + Vec3{8, 0, 0});
    StandAt(desk);
    ASSERT_TRUE(GetOutWithE());
    StepSeconds(2.0f);
    EXPECT_FALSE(Shown("car1"));
    EXPECT_TRUE(Shown("showroomPanel")) << "the panel shut as the player got out";
    EXPECT_LT(glm::length(At("player") - desk), 1.0f) << "the player is not at the panel";
}

// A car bought at the sales spot is driven away with the drive-now button and E: the spot itself is out of
// the get-in key's reach.
TEST_F(CityFrontEnd, TheDriveNowButtonThenEDrivesTheBoughtCar) {
    const Vec3 gate = At("showroomEntrance");
    SaveManager::Instance->GetMoney(3500);
    StandAt(gate - Vec3{8, 0, 0});
    StandAt(gate);
    StandAt(gate + Vec3{8, 0, 0});
    StandAt(At("showroomSalesSpot"));
    ASSERT_TRUE(Click("showroomBuyButton"));
    ASSERT_TRUE(Click("showroomDriveNowButton"));
    EXPECT_FALSE(Shown("showroomPanel"));
    Press(Key::E);
    EXPECT_TRUE(
        StepUntil([&] { return AllMissionsManager::CurrentPlayer() == &Object("showroomCar1"); }, 5.0f))
        << "E does not get into the bought car";
    EXPECT_EQ(Hub().drivingCarType, "normalCar");
}

// A vehicle a running level uses, driven onto the sales spot and left there, stays: the level goes on with
// it and the player gets back in.
struct LevelVehicleCase {
    const char* kind;
    const char* vehicle;
    int32_t level;
};

class LevelVehicleOnTheSalesSpot : public CityFrontEnd,
                                   public ::testing::WithParamInterface<LevelVehicleCase> {};

TEST_P(LevelVehicleOnTheSalesSpot, IsNeverTaken) {
    const LevelVehicleCase& c = GetParam();
    MissionManager& m = Manager(c.kind);
    const Vec3 gate = At("showroomEntrance");
    StandAt(gate - Vec3{8, 0, 0});
    ASSERT_TRUE(GetInWithE(c.vehicle));
    ASSERT_TRUE(CallOffers(c.kind, c.level));
    ASSERT_TRUE(m.MissionStartbutton->Click());
    ASSERT_TRUE(StepUntil([&] { return m.counting; }, 6.0f));
    StandAt(gate);
    StandAt(gate + Vec3{8, 0, 0});
    StandAt(At("showroomSalesSpot"));
    ASSERT_TRUE(GetOutWithE());
    StepSeconds(1.0f);
    EXPECT_TRUE(Shown(c.vehicle)) << "the level's vehicle was taken away";
    EXPECT_TRUE(Hub().inMission);
    ASSERT_TRUE(GetInWithE(c.vehicle));
    ASSERT_TRUE(StepUntil([&] { return m.counting && !m.outOfVehicleWarning; }, 2.0f));
    EXPECT_TRUE(ScreenShown(m, MissionScreen::Running));
}

INSTANTIATE_TEST_SUITE_P(City, LevelVehicleOnTheSalesSpot,
                         ::testing::Values(LevelVehicleCase{"police", "policeCar1", 0},
                                           LevelVehicleCase{"taxi", "taxi1", 0}),
                         [](const ::testing::TestParamInfo<LevelVehicleCase>& p) {
                             return std::string(p.param.kind);
                         });

// The price tags by the vendors' cars show the price texts the vendors write, each in its own format: the
// newer vendor's grouped in threes, the older one's as a plain number.
TEST_F(CityFrontEnd, TheVendorsPriceTagsShowThePricesTheVendorsWrite) {
    const auto drawnOn = [&](const std::string& tag) {
        SceneReader reader;
        FrameScene scene;
        reader.Read(engine, scene);
        std::vector<std::string> labels;
        for (const PropItem& p : scene.props)
            if (glm::length(Vec2{p.position.x - At(tag).x, p.position.z - At(tag).z}) < 0.1f)
                labels.push_back(p.label);
        return labels;
    };
    struct TagCase {
        const char* vendor;
        const char* price;
    };
    for (const TagCase& c : {TagCase{"vendor1", "$ 4,000"}, TagCase{"vendor2", "$ 2500"}}) {
        SCOPED_TRACE(c.vendor);
        const std::string tag = std::string(c.vendor) + "PriceTag";
        EXPECT_EQ(TextOf(tag), c.price) << "the vendor's own price text";
        EXPECT_EQ(drawnOn(tag), std::vector<std::string>{c.price});
    }
}

// The older vendor puts its display car back when the player walks off its lot; a car the player left
// standing in that place must not get a second car on top of it.
TEST_F(CityFrontEnd, TheBackupVendorsDisplayCarWaitsWhileThePlayersCarStandsInItsPlace) {
    engine.services().preferences().SetInt("vendor2Sold", CarVendorBackup::kSold);
    Load("City");
    const Vec3 spot = At("vendor2DisplayCar");
    const auto drawnOnSpot = [&] {
        SceneReader reader;
        FrameScene scene;
        reader.Read(engine, scene);
        int n = 0;
        for (const VehicleItem& v : scene.vehicles)
            n += glm::length(Vec2{v.pose[3].x - spot.x, v.pose[3].z - spot.z}) < 2.4f;
        return n;
    };
    StandAt(spot + Vec3{3, 0, 0});  // on the lot: the bought car stands in for the display car
    ASSERT_TRUE(Shown("vendor2Car"));
    ASSERT_FALSE(Shown("vendor2DisplayCar"));
    ASSERT_TRUE(GetInWithE("vendor2Car"));
    StandAt(spot + Vec3{0, 0, -20});
    ASSERT_TRUE(GetOutWithE());

    ASSERT_TRUE(GetInWithE("car1"));
    StandAt(spot);  // parked where the display car stood
    ASSERT_TRUE(GetOutWithE());
    StandAt(spot + Vec3{0, 0, 15});  // walked off the lot
    EXPECT_FALSE(Shown("vendor2Car"));
    EXPECT_FALSE(Shown("vendor2DisplayCar")) << "car1 stands in its place";
    EXPECT_EQ(drawnOnSpot(), 1);

    ASSERT_TRUE(GetInWithE("car1"));
    StandAt(spot + Vec3{0, 0, 30});
    ASSERT_TRUE(GetOutWithE());
    StandAt(spot + Vec3{3, 0, 0});
    StandAt(spot + Vec3{0, 0, 15});  // onto the lot and off again, the place now free
    EXPECT_TRUE(Shown("vendor2DisplayCar"));
    EXPECT_FALSE(Shown("vendor2Car"));
    EXPECT_EQ(drawnOnSpot(), 1);
}

// --- The on-screen controls --------------------------------------------------------------------------------

TEST_F(CityFrontEnd, EveryTextOnAPanelStaysOnIt) {
    // A text hanging over the edge of the panel behind it is drawn over the city, where it cannot be read.
    int checked = 0;
    for (const Text* text : engine.activeScene().FindObjectsOfType<Text>(true)) {
        const auto* own = text->gameObject().GetComponent<RectTransform>();
        if (own == nullptr) continue;
        const GameObject* panel = nullptr;
        for (const Transform* p = text->transform().parent(); p != nullptr && panel == nullptr;
             p = p->parent())
            if (p->gameObject().GetComponent<Image>() && p->gameObject().GetComponent<RectTransform>())
                panel = &p->gameObject();
        if (panel == nullptr) continue;
        ++checked;
        const RectTransform::Rect area = own->CanvasRect();
        const RectTransform::Rect back = panel->GetComponent<RectTransform>()->CanvasRect();
        const float slack = 0.5f;
        EXPECT_TRUE(area.x >= back.x - slack && area.y >= back.y - slack &&
                    area.x + area.width <= back.x + back.width + slack &&
                    area.y + area.height <= back.y + back.height + slack)
            << text->gameObject().name() << " (\"" << text->text << "\") reaches out of " << panel->name();
    }
    EXPECT_GT(checked, 100);
}

TEST_F(CityFrontEnd, TheCountdownStandsAboveThePlayersVehicle) {
    // The cameras keep the player's vehicle in the middle of the screen; the countdown figures leave a band
    // of 120 canvas units round it clear, for every kind.
    MissionManager& race = Manager("checkpoint");
    Drive("car1");
    StandAt("checkpointStarter1");
    ASSERT_TRUE(Click("checkpointStartButton"));
    engine.Step(kFrame);
    ASSERT_TRUE(race.isCountingDown);
    ASSERT_TRUE(ScreenShown(race, MissionScreen::Countdown));
    const float middle = RectTransform::kCanvasHeight * 0.5f;
    for (const char* kind : {"police", "checkpoint", "collect", "van", "bus", "taxi"}) {
        SCOPED_TRACE(kind);
        const RectTransform::Rect area =
            Object(std::string(kind) + "CountdownScreen").GetComponent<RectTransform>()->CanvasRect();
        EXPECT_GE(area.y, middle + 60.0f) << "the countdown's bottom edge";
        EXPECT_LE(area.y + area.height, RectTransform::kCanvasHeight) << "the countdown's top edge";
    }
}

TEST_F(CityFrontEnd, TheControlsFollowThePlayerInAndOutOfCarsAndMissions) {
    EXPECT_EQ(ControlsShown(), "walk");
    ASSERT_TRUE(GetInWithE("car1"));
    EXPECT_EQ(ControlsShown(), "drive");
    ASSERT_TRUE(GetOutWithE());
    EXPECT_EQ(ControlsShown(), "walk");

    StartCheckpointLevel();
    EXPECT_EQ(ControlsShown(), "drive") << "driving a mission";
    ASSERT_TRUE(GetOutWithE());
    EXPECT_EQ(ControlsShown(), "walk") << "out of the car during a mission";
    ASSERT_TRUE(GetInWithE("car1"));
    EXPECT_EQ(ControlsShown(), "drive") << "back in during a mission";
    FinishCheckpointLevel();
    ASSERT_TRUE(Click("checkpointRewardButton"));
    EXPECT_FALSE(Hub().inMission);
    EXPECT_EQ(ControlsShown(), "drive") << "after the mission";
    ASSERT_TRUE(GetOutWithE());
    EXPECT_EQ(ControlsShown(), "walk");
    ASSERT_TRUE(GetInWithE("car1"));
    EXPECT_EQ(ControlsShown(), "drive");
}

}  // namespace
}  // namespace citydrive::testing
