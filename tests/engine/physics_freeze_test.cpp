#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene.h"

namespace citydrive {
namespace {

TEST(PhysicsFreezeTest, FreezingAMovingBodyHoldsItWhereItStands) {
    // A body placed by code, then moved by its velocity, then frozen (a mission holding the player's car at
    // a stop): it must stay where it was when frozen, not jump back to where code last placed it.
    Engine engine;
    engine.log().SetEcho(false);
    GameObject& car = engine.activeScene().CreateObject("Car");
    car.transform().SetPosition({5, 0, 5});
    car.AddComponent<BoxCollider>().size = {2, 1, 4};
    auto& body = car.AddComponent<Rigidbody>();
    body.mass = 1200.0f;
    engine.StepFrames(2, 0.02f);
    for (int i = 0; i < 50; ++i) {  // one second at 10 m/s north
        body.SetVelocity({0, 0, 10});
        engine.Step(0.02f);
    }
    const Vec3 before = car.transform().position();
    ASSERT_GT(before.z, 12.0f);
    body.freezePosition = true;
    body.SetVelocity({0, 0, 0});
    engine.StepFrames(10, 0.02f);
    EXPECT_NEAR(car.transform().position().x, before.x, 0.05f);
    EXPECT_NEAR(car.transform().position().z, before.z, 0.25f);
    // And a teleport while frozen moves the hold point with it.
    car.transform().SetPosition({-20, 0, 3});
    engine.StepFrames(5, 0.02f);
    EXPECT_NEAR(car.transform().position().x, -20.0f, 1e-3f);
    EXPECT_NEAR(car.transform().position().z, 3.0f, 1e-3f);
}

}  // namespace
}  // namespace citydrive
