// Light street props in the shipped City: a fast car knocks a pole, a hydrant or a tree over and drives on;
// a slow one stops against it as against a wall.
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "kit/vehicle_driving.h"
#include "scenes/city_play.h"
#include "world/knock_over_prop.h"

namespace citydrive::testing {
namespace {

class KnockOverInCity : public CityPlay {
  protected:
    /// The first prop named `name` among the street furniture or the parks' trees.
    GameObject& Prop(const std::string& name) {
        for (KnockOverProp* p : engine.activeScene().FindObjectsOfType<KnockOverProp>(true))
            if (p->gameObject().name() == name) return p->gameObject();
        ADD_FAILURE() << "no " << name;
        return Object("player");
    }
    /// Drives car1 at `kmh` straight at `prop` from 8 m away along the kerb it stands by (the street lines
    /// lie every 72 m, the kerb 6 m off), for `seconds`; the car's speed just after it met the prop, or at
    /// the end.
    float RamAt(GameObject& prop, float kmh, float seconds) {
        Drive("car1");
        GameObject& car = Object("car1");
        const Vec3 target = prop.transform().position();
        const float offLine = std::abs(std::remainder(target.x - 36.0f, 72.0f));
        const bool kerbRunsNorth = std::abs(offLine - 6.5f) < 0.2f;
        const Vec3 along = kerbRunsNorth ? Vec3{0, 0, 1} : Vec3{1, 0, 0};
        car.transform().SetPosition(target - along * 8.0f);
        car.transform().SetRotation(glm::angleAxis(glm::radians(kerbRunsNorth ? 0.0f : 90.0f), kUp));
        auto* body = car.GetComponent<Rigidbody>();
        auto* driving = car.GetComponent<VehicleDriving>();
        const auto* knock = prop.GetComponent<KnockOverProp>();
        engine.Step(kFrame);
        int sinceKnock = -1;
        for (float t = 0; t < seconds; t += kFrame) {
            if (!knock->knockedOver && t < 0.6f) body->SetVelocity(along * (kmh / 3.6f));  // held at speed
            driving->SetInputs(t < 0.6f ? 1.0f : 0.0f, 0, 0);
            engine.Step(kFrame);
            if (knock->knockedOver && ++sinceKnock == 6) return driving->currentSpeed;
        }
        return driving->currentSpeed;
    }
};

TEST_F(KnockOverInCity, AFastCarKnocksAPoleOverAndDrivesOn) {
    for (const char* name : {"Sign pole", "Hydrant", "Tree"}) {
        SCOPED_TRACE(name);
        SetUp();
        GameObject& prop = Prop(name);
        const float after = RamAt(prop, 90, 1.5f);
        const auto* knock = prop.GetComponent<KnockOverProp>();
        EXPECT_TRUE(knock->knockedOver);
        StepSeconds(1.0f);
        EXPECT_FLOAT_EQ(knock->fallen, 90.0f) << "it lies flat";
        EXPECT_GT(after, 40.0f) << "the car was stopped dead";
        for (const Collider* c : prop.GetComponentsInChildren<Collider>(true))
            EXPECT_FALSE(c->isActiveAndEnabled()) << "a fallen prop still bumps";
        // Lying on its side: its up is level.
        const Vec3 up = prop.transform().rotation() * kUp;
        EXPECT_LT(std::abs(up.y), 0.05f);
    }
}

TEST_F(KnockOverInCity, ASlowCarStopsAgainstItAndItStands) {
    GameObject& prop = Prop("Sign pole");
    const Vec3 at = prop.transform().position();
    RamAt(prop, 12, 2.0f);
    const auto* knock = prop.GetComponent<KnockOverProp>();
    EXPECT_FALSE(knock->knockedOver);
    EXPECT_EQ(knock->fallen, 0.0f);
    const Vec3 car = Object("car1").transform().position();
    EXPECT_LT(glm::length(Vec2{car.x - at.x, car.z - at.z}), 8.5f) << "it did not go back";
    EXPECT_GT(glm::length(Vec2{car.x - at.x, car.z - at.z}), 1.5f) << "the car went through a standing pole";
    EXPECT_GT(std::abs((prop.transform().rotation() * kUp).y), 0.99f);
}

}  // namespace
}  // namespace citydrive::testing
