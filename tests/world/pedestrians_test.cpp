/*
 * Drives the pedestrian components through a real Engine: a test builds a small scene, steps time
 * by hand, then compares positions, playing clips, worn textures and active flags. Mission figures
 * and seated passengers take their textures from a hub that must be filled before they ask for
 * one. Street pedestrians carry their own skin list and are swapped for a ragdoll when killed,
 * either by a simulated car or by an event that names the operation. A separate check covers the
 * names under which fields and operations are registered.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/engine.h"
#include "engine/event.h"
#include "engine/models/animation_player.h"
#include "engine/models/renderer.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "hub/all_missions_manager.h"
#include "kit/street_pedestrian.h"
#include "world/pedestrian_controller.h"
#include "world/pedestrian_manager.h"
#include "world/pedestrians_skin_manager.h"

namespace citydrive {
namespace {

// A quarter is exact in binary, so twelve steps add up to exactly 3 s and the step on which a walk
// ends does not depend on rounding.
constexpr float kQuarter = 0.25f;
constexpr float kFrame = 1.0f / 60.0f;

TextureRef Skin(const std::string& name) {
    auto t = std::make_shared<Texture>();
    t->name = name;
    return t;
}

// The tests ask the player for a clip by this name, as in IsPlaying("walk"), so it has to match
// the motion it is assigned to. Looping keeps a clip from ending by itself during a long run of
// steps.
AnimationClipRef Motion(const std::string& name) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->loop = true;
    return c;
}

/// A hub with its skin lists, and mission pedestrians standing under a parent object.
class Pedestrians : public ::testing::Test {
  protected:
    // The two lists differ in length, so an index of 2 is valid for the general list but out of
    // range for the male one.
    Pedestrians() {
        hub = &engine.activeScene().CreateObject("Missions").AddComponent<AllMissionsManager>();
        hub->PedestrianTextureList = {Skin("a"), Skin("b"), Skin("c")};
        hub->PedestrianMalesTextureList = {Skin("m0"), Skin("m1")};
        parent = &engine.activeScene().CreateObject("Street corner");
        parent->transform().SetPosition({10, 0, 10});
    }

    // Fields are filled in before the first Step, and tests step once before using the figure so
    // that it starts with them set. Each call overwrites player, so a test with two figures must
    // save the first pointer.
    PedestrianController& Figure(bool male = false) {
        GameObject& o = engine.activeScene().CreateObject("Figure", &parent->transform());
        // This is a world pose, 2 units from the parent at x = 10, so confusing local with world
        // coordinates would show in the position checks.
        o.transform().SetPositionAndRotation({12, 0, 10}, YawDegrees(90.0f));  // facing +x
        player = &o.AddComponent<AnimationPlayer>();
        auto& figure = o.AddComponent<PedestrianController>();
        figure.pedestrianAnimaition = {player};
        figure.idleAnimation = Motion("idle");
        figure.walkAnimation = Motion("walk");
        figure.waveAnimation = Motion("wave");
        figure.isMale = male;
        GameObject& mesh = engine.activeScene().CreateObject("Mesh", &o.transform());
        mesh.AddComponent<Renderer>();
        figure.passangerMat = &mesh;
        return figure;
    }
    // Reads the texture from the material itself, so a test can tell what is displayed apart from
    // what the component recorded in usedSkin. The mesh must have a Renderer.
    static TextureRef Worn(const GameObject* mesh) {
        return mesh->GetComponent<Renderer>()->material.GetTexture("_MainTex");
    }

    // Googletest builds a new fixture for each test, so no scene or hub state carries over. The
    // raw pointers below refer to objects in this engine's scene.
    Engine engine;
    AllMissionsManager* hub = nullptr;
    GameObject* parent = nullptr;
    AnimationPlayer* player = nullptr;
};

TEST_F(Pedestrians, OnlyAMaleFigureStartsIdle) {
    PedestrianController& woman = Figure(false);
    AnimationPlayer* herPlayer = player;
    PedestrianController& man = Figure(true);
    engine.Step(kQuarter);
    EXPECT_EQ(woman.currentAnimtion, "");
    EXPECT_FALSE(herPlayer->isPlaying());
    EXPECT_EQ(man.currentAnimtion, "idle");
    EXPECT_TRUE(player->IsPlaying("idle"));
    // The parent and world position recorded at the start are what the end of a walk restores.
    EXPECT_EQ(man.parentObject, &parent->transform());
    EXPECT_EQ(man.originalPosition, Vec3(12, 0, 10));
}

TEST_F(Pedestrians, AWalkMovesAlongTheFacingThenPutsTheFigureBackHidden) {
    PedestrianController& figure = Figure();
    engine.Step(kQuarter);
    figure.ChangeAnimation("walk");
    EXPECT_TRUE(player->IsPlaying("walk"));
    // Wandering off: on its way it is taken out of its parent, as a fare getting out is.
    figure.transform().SetParent(nullptr, true);
    // Eleven steps stop one short of the 3 s limit. At 1.5 units per second the figure has gone
    // 1.5 * 2.75 = 4.125, from x = 12 to 16.125. The x check is needed as well because the
    // distance alone would accept any direction.
    engine.StepFrames(11, kQuarter);  // 2.75 s
    EXPECT_NEAR(glm::distance(figure.transform().position(), Vec3(12, 0, 10)), 4.125f, 1e-4f);
    EXPECT_NEAR(figure.transform().position().x, 16.125f, 1e-4f);
    EXPECT_TRUE(figure.gameObject().activeSelf());
    engine.Step(kQuarter);  // 3 s: back and hidden
    EXPECT_FALSE(figure.gameObject().activeSelf());
    EXPECT_EQ(figure.transform().position(), Vec3(12, 0, 10));
    EXPECT_EQ(figure.transform().parent(), &parent->transform());
    EXPECT_EQ(figure.currentAnimtion, "");
    figure.ResetPedestrain();
    EXPECT_TRUE(figure.gameObject().activeSelf());
    EXPECT_EQ(figure.transform().position(), Vec3(12, 0, 10));
}

TEST_F(Pedestrians, WalkingAgainRestartsTheThreeSeconds) {
    PedestrianController& figure = Figure();
    engine.Step(kQuarter);
    figure.ChangeAnimation("walk");
    // Two seconds in, the second call sets the countdown back to 3 s. Eleven more steps use 2.75 s
    // of it, so the figure is still visible after 4.75 s in total and has walked without a break
    // to x = 12 + 7.125 = 19.125.
    engine.StepFrames(8, kQuarter);
    figure.ChangeAnimation("walk");
    EXPECT_FLOAT_EQ(figure.overrideDisable, 3.0f);
    engine.StepFrames(11, kQuarter);
    EXPECT_TRUE(figure.gameObject().activeSelf());
    EXPECT_NEAR(figure.transform().position().x, 12.0f + 1.5f * 4.75f, 1e-4f);
}

TEST_F(Pedestrians, AnotherMotionNameKeepsTheClipAndStopsTheWalk) {
    PedestrianController& figure = Figure();
    engine.Step(kQuarter);
    figure.ChangeAnimation("walk");
    engine.Step(kQuarter);
    const Vec3 stopped = figure.transform().position();
    // An unknown name is still recorded as the current motion, but no clip is assigned to it, so
    // the player carries on with the walk clip while the movement ends.
    figure.ChangeAnimation("dance");
    EXPECT_EQ(figure.currentAnimtion, "dance");
    EXPECT_TRUE(player->IsPlaying("walk"));
    // Five seconds is well past the 3 s limit, so a countdown left running would have hidden the
    // figure by now.
    engine.StepFrames(20, kQuarter);
    EXPECT_EQ(figure.transform().position(), stopped);
    EXPECT_TRUE(figure.gameObject().activeSelf());
    figure.ChangeAnimation("wave");
    EXPECT_TRUE(player->IsPlaying("wave"));
}

TEST_F(Pedestrians, SkinsCycleThroughTheHubsListAndWrap) {
    PedestrianController& figure = Figure();
    engine.Step(kQuarter);
    // With false the index advances by one before it is used: the first call gives 1, and skin 0
    // appears only after wrapping from 2.
    for (int expected : {1, 2, 0, 1}) {
        figure.ShowRandomtexture(false);
        EXPECT_EQ(figure.textIndex, expected);
        EXPECT_EQ(figure.usedSkin, hub->PedestrianTextureList[static_cast<size_t>(expected)]);
        EXPECT_EQ(Worn(figure.passangerMat), figure.usedSkin);
    }
    EXPECT_EQ(figure.usedSkins, hub->PedestrianTextureList);
}

TEST_F(Pedestrians, AMaleFigureDrawsFromTheMaleList) {
    PedestrianController& figure = Figure(true);
    engine.Step(kQuarter);
    for (int i = 0; i < 10; ++i) {
        figure.ShowRandomtexture(true);
        // The draw is random, so only its range is checked. ASSERT ends the test before a bad
        // index could be used on the list below.
        ASSERT_GE(figure.textIndex, 0);
        ASSERT_LT(figure.textIndex, 2);
        EXPECT_EQ(figure.usedSkin, hub->PedestrianMalesTextureList[static_cast<size_t>(figure.textIndex)]);
    }
}

TEST_F(Pedestrians, ASkinOutsideTheListKeepsTheSkinWorn) {
    PedestrianController& figure = Figure();
    engine.Step(kQuarter);
    // Puts a skin on first, so that there is one to keep.
    figure.ShowRandomtexture(false);
    const TextureRef worn = figure.usedSkin;
    // One below the range, the first index past a list of three, and one far outside.
    for (int32_t bad : {-1, 3, 1000}) {
        figure.ChangePedSkin(bad);
        EXPECT_EQ(figure.usedSkin, worn) << bad;
        EXPECT_EQ(Worn(figure.passangerMat), worn) << bad;
    }
    EXPECT_TRUE(engine.log().Contains("is not in its list", LogLevel::Warning));
}

TEST_F(Pedestrians, SeatedPassengersTakeTheHubsSkin) {
    GameObject& seat = engine.activeScene().CreateObject("Seat");
    GameObject& mesh = engine.activeScene().CreateObject("Mesh", &seat.transform());
    mesh.AddComponent<Renderer>();
    auto& seated = seat.AddComponent<PedestriansSkinManager>();
    seated.passangerMat = &mesh;
    engine.Step(kQuarter);
    EXPECT_EQ(Worn(&mesh), nullptr);  // nothing happens when it starts
    seated.ChangePedSkin(2);
    EXPECT_EQ(seated.usedSkins, hub->PedestrianTextureList);
    EXPECT_EQ(seated.usedTexture, hub->PedestrianTextureList[2]);
    EXPECT_EQ(Worn(&mesh), hub->PedestrianTextureList[2]);
}

TEST(PedestrianNames, ScenesReachEveryFieldAndOperationByItsName) {
    // Names are looked up as strings, so the spelling must match the registered one exactly.
    // Renaming a member means changing its entry here and any scene that uses it.
    const struct {
        const char* type;
        std::vector<const char*> fields, operations;
    } types[] = {
        {"PedestrianController",
         {"pedestrianAnimaition", "idleAnimation", "walkAnimation", "waveAnimation", "currentAnimtion",
          "passangerMat", "usedSkins", "usedSkin", "isMale", "overrideDisable", "originalPosition",
          "originalRotation", "parentObject", "textIndex"},
         {"ChangeAnimation", "ResetPedestrain", "ShowRandomtexture", "ChangePedSkin"}},
        {"PedestrianManager",
         {"skinMaterials", "skins", "ragdollBody", "dead"},
         {"ChooseRandomSkin", "killPedestrian"}},
        {"PedestriansSkinManager", {"passangerMat", "usedSkins", "usedTexture"}, {"ChangePedSkin"}},
    };
    for (const auto& t : types) {
        const TypeInfo* info = TypeRegistry::Instance().Find(t.type);
        // ASSERT because info is dereferenced below; the field and operation checks use EXPECT so
        // that one run reports each missing name.
        ASSERT_NE(info, nullptr) << t.type;
        for (const char* field : t.fields)
            EXPECT_NE(info->FindField(field), nullptr) << t.type << "." << field;
        for (const char* op : t.operations)
            EXPECT_NE(info->FindOperation(op), nullptr) << t.type << "." << op;
    }
}

// --- Street pedestrians --------------------------------------------------------------------------------

class StreetPedestrians : public ::testing::Test {
  protected:
    StreetPedestrians() {
        body = &engine.activeScene().CreateObject("Pedestrian");
        for (const char* part : {"Head", "Body", "Legs"})
            parts.push_back(
                &engine.activeScene().CreateObject(part, &body->transform()).AddComponent<Renderer>());
        // Created without a parent, so deactivating the figure does not hide the ragdoll along
        // with it.
        ragdoll = &engine.activeScene().CreateObject("Ragdoll");
        ragdoll->transform().SetPosition(kRagdollPool);  // waiting out of sight, as a pool keeps them
        ragdoll->SetActive(false);
        pedestrian = &body->AddComponent<PedestrianManager>();
        pedestrian->skinMaterials = parts;
        pedestrian->skins = {Skin("a"), Skin("b"), Skin("c"), Skin("d")};
        pedestrian->ragdollBody = ragdoll;
    }

    static constexpr Vec3 kRagdollPool{-240, 0, -700};

    /// The ragdoll lies on the figure's last place, turned as the figure was.
    void ExpectRagdollWhereTheFigureWas() {
        const Vec3 at = ragdoll->transform().position();
        EXPECT_LT(glm::length(at - body->transform().position()), 0.01f)
            << "ragdoll at " << at.x << ", " << at.z;
        // A quaternion and its negative are the same rotation, hence the absolute value. A dot
        // product within 1e-4 of 1 allows a difference of about 1.6 degrees.
        EXPECT_NEAR(std::abs(glm::dot(ragdoll->transform().rotation(), body->transform().rotation())), 1.0f,
                    1e-4f);
    }

    Engine engine;
    GameObject* body = nullptr;
    GameObject* ragdoll = nullptr;
    std::vector<Renderer*> parts;
    PedestrianManager* pedestrian = nullptr;
};

TEST_F(StreetPedestrians, EveryBodyPartWearsTheSameRandomSkin) {
    engine.Step(kQuarter);
    const TextureRef skin = parts[0]->material.GetTexture("_MainTex");
    // Without this, three parts with no texture at all would pass as wearing the same one.
    ASSERT_NE(skin, nullptr);
    for (const Renderer* part : parts) EXPECT_EQ(part->material.GetTexture("_MainTex"), skin);
}

TEST_F(StreetPedestrians, ACarStrikingItHardReplacesItByItsRagdollForGood) {
    // The kit's walking pedestrian on the same figure calls "killPedestrian" when it is run over.
    body->AddComponent<Rigidbody>().mass = 70.0f;
    body->AddComponent<BoxCollider>().size = {0.6f, 1, 0.6f};
    auto& walker = body->AddComponent<StreetPedestrian>();
    GameObject& car = engine.activeScene().CreateObject("Car");
    car.transform().SetPosition({-6, 0, 0});
    car.AddComponent<Rigidbody>().mass = 1200.0f;
    car.AddComponent<BoxCollider>().size = {2, 1, 4};
    // Lets the components start before the car gets its speed.
    engine.Step(kFrame);
    car.GetComponent<Rigidbody>()->SetVelocity({15, 0, 0});
    // The car's front is at x = -5 and the figure's side at -0.3, so at 15 units per second the
    // 4.7 gap closes in about 19 frames. The limit of 60 makes a miss fail the checks below
    // instead of looping forever.
    for (int i = 0; i < 60 && !pedestrian->dead; ++i) engine.Step(kFrame);
    EXPECT_TRUE(walker.runOver);
    EXPECT_TRUE(pedestrian->dead);
    EXPECT_TRUE(ragdoll->activeSelf());
    EXPECT_FALSE(body->activeSelf());
    ExpectRagdollWhereTheFigureWas();
    const Vec3 down = ragdoll->transform().position();
    // Half a second more, to show that the swap is neither undone nor repeated.
    engine.StepFrames(30, kFrame);
    EXPECT_TRUE(pedestrian->dead);
    EXPECT_FALSE(body->activeSelf());
    EXPECT_EQ(ragdoll->transform().position(), down) << "and stays down there";
}

TEST_F(StreetPedestrians, KillPedestrianIsReachableByName) {
    // Away from the origin and turned, so a ragdoll placed at a default pose would fail the check
    // at the end.
    body->transform().SetPositionAndRotation({12, 0, 5}, glm::angleAxis(glm::radians(70.0f), Vec3{0, 1, 0}));
    Event runOver;
    runOver.persistent.push_back({pedestrian, "killPedestrian", {}});
    // No Step follows, so the whole swap has to be done by the time Invoke returns.
    runOver.Invoke();
    EXPECT_TRUE(pedestrian->dead);
    EXPECT_TRUE(ragdoll->activeSelf());
    EXPECT_FALSE(body->activeSelf());
    ExpectRagdollWhereTheFigureWas();
}

}  // namespace
}  // namespace citydrive
