/*
 * Seats and removes passengers through the hub and checks which seat figures are active and which
 * texture they wear. The fixture gives a taxi three hidden seats, starts the world, puts the
 * player in the taxi and registers it as the mission vehicle. The hub keeps a count of passengers
 * and the seats are drawn from it, so the count can be higher than the number of figures, or be
 * kept while nothing is shown.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "missions/mission_test_world.h"
#include "world/pedestrians_skin_manager.h"

namespace citydrive {
namespace {

using testing::MissionWorld;

/// The hub's passenger display on a taxi with three seat figures.
class PassengersOnBoard : public ::testing::Test {
  protected:
    // The order matters: the seats are handed to the taxi before the world begins, and the player
    // is driving before the taxi is registered as the mission vehicle.
    void SetUp() override {
        auto* parts = world.taxi->GetComponent<CarComponents>();
        for (int i = 0; i < 3; ++i) {
            // Each seat is a child of the taxi and has its own mesh child, whose renderer shows
            // the skin.
            GameObject& seat =
                world.scene.CreateObject("Seat " + std::to_string(i), &world.taxi->transform());
            GameObject& mesh = world.scene.CreateObject("Mesh", &seat.transform());
            meshes.push_back(&mesh.AddComponent<Renderer>());
            seat.AddComponent<PedestriansSkinManager>().passangerMat = &mesh;
            // Seats start hidden, so an active one was shown by the hub.
            seat.SetActive(false);
            seats.push_back(&seat);
        }
        parts->passangers = seats;
        world.Begin();
        world.Drive(world.taxi);
        world.hub->RegisterMissionStartVehicle(world.taxi);
    }

    // Makes a new texture on each call. Tests compare the pointers, so two skins with the same
    // name would still count as different.
    static TextureRef Skin(const std::string& name) {
        auto t = std::make_shared<Texture>();
        t->name = name;
        return t;
    }
    std::vector<bool> Shown() const {
        std::vector<bool> out;
        for (const GameObject* seat : seats) out.push_back(seat->activeSelf());
        return out;
    }
    // Reads what the seat's material really holds, so it shows whether the skin reached the
    // renderer.
    TextureRef Worn(int seat) const {
        return meshes[static_cast<size_t>(seat)]->material.GetTexture("_MainTex");
    }

    MissionWorld world;
    // Not owned: the world's scene holds the seats and renderers, and these lists only keep their
    // order.
    std::vector<GameObject*> seats;
    std::vector<Renderer*> meshes;
};

TEST_F(PassengersOnBoard, EachPassengerTakesASeatAndAllWearTheLastSkin) {
    const TextureRef first = Skin("first"), second = Skin("second");
    world.hub->AddPassanger(1, first);
    EXPECT_TRUE(world.hub->carryingPassangers);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(Worn(0), first);
    world.hub->AddPassanger(1, second);
    EXPECT_EQ(world.hub->passangerAmount, 2);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(Worn(0), second);  // the first seated figure is re-dressed
    EXPECT_EQ(Worn(1), second);
    // 2 + 3 gives a count of 5 with only three seats. The figures stop at the last seat while the
    // count goes on.
    world.hub->AddPassanger(3, first);
    EXPECT_EQ(world.hub->passangerAmount, 5);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true}));
}

TEST_F(PassengersOnBoard, RemovingTheLastPassengerEmptiesTheMissionVehicle) {
    world.hub->AddPassanger(2, Skin("a"));
    world.hub->RemovePassanger();
    EXPECT_EQ(world.hub->passangerAmount, 1);
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
    // Set by hand so that the clearing can be seen once the last passenger leaves.
    world.hub->carHoldingPassangers = "taxi";
    world.hub->RemovePassanger();
    EXPECT_EQ(world.hub->passangerAmount, 0);
    EXPECT_FALSE(world.hub->carryingPassangers);
    EXPECT_EQ(world.hub->carHoldingPassangers, "");
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
}

// If the count fell to -1, the passenger added next would bring it to 0 and no seat would show.
TEST_F(PassengersOnBoard, RemovingFromAnEmptyVehicleKeepsTheCountAtZero) {
    world.hub->RemovePassanger();
    EXPECT_EQ(world.hub->passangerAmount, 0);
    world.hub->AddPassanger(1, Skin("a"));
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
}

TEST_F(PassengersOnBoard, ResetHidesTheSeatsOfTheMissionVehicleEvenFromOutside) {
    world.hub->AddPassanger(3, Skin("a"));
    // On foot the current player object is not the taxi, so the reset can find the seats only
    // through the registered mission vehicle.
    world.Drive(nullptr);
    world.hub->ResetPassangerList();
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(world.hub->passangerAmount, 0);
    // On foot there are no seats to show; the count is kept for when the player drives again.
    world.hub->AddPassanger(1, Skin("b"));
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(world.hub->passangerAmount, 1);
}

TEST_F(PassengersOnBoard, TheOperationsAreReachableByName) {
    const TypeInfo* info = world.hub->typeInfo();
    ASSERT_NE(info, nullptr);
    for (const char* op : {"RefreshPassangerOnBoard", "RemovePassanger", "ResetPassangerList"})
        EXPECT_NE(info->FindOperation(op), nullptr) << op;
}

}  // namespace
}  // namespace citydrive
