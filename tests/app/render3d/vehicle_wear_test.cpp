// Damage a vehicle shows: added by its knocks, repaired when it is put back, bought or the scene starts
// again; and the sparks and smoke the knocks throw.
#include <gtest/gtest.h>

#include "app/render3d/crash_effects.h"
#include "app/render3d/scene_reader.h"
#include "app/render3d/vehicle_wear.h"
#include "kit/vehicle_driving.h"
#include "scenes/city_play.h"

namespace citydrive::testing {
namespace {

VehicleItem Vehicle(const void* id, Vec3 at, int impacts, float speed) {
    VehicleItem v;
    v.id = id;
    v.pose = glm::translate(glm::mat4(1.0f), at);
    v.impacts = impacts;
    v.impactSpeed = speed;
    v.impactPoint = at + Vec3{0, 0.5f, 2};
    return v;
}

TEST(VehicleWear, KnocksAddDamageByHowHardTheyWere) {
    const int car = 0;
    struct Step {
        Vec3 at;
        int impacts;
        float speed;
        bool newImpact;
        float damageAtLeast, damageAtMost;
    } steps[] = {
        {{0, 0, 0}, 3, 20, false, 0, 0},        // collisions from before it was first seen leave no mark
        {{1, 0, 0}, 4, 1.0f, false, 0, 0},      // a touch below a scrape
        {{2, 0, 0}, 5, 10, true, 0.2f, 0.3f},   // a knock at 36 km/h
        {{3, 0, 0}, 5, 10, false, 0.2f, 0.3f},  // the same knock is counted once
        {{4, 0, 0}, 6, 25, true, 0.85f, 1.0f},  // a crash at 90 km/h: past the smoking point
        {{5, 0, 0}, 7, 40, true, 1.0f, 1.0f},   // never past 1
        {{40, 0, 0}, 7, 40, false, 0, 0},       // put back at a start: as new
    };
    VehicleWear wear;
    for (const Step& s : steps) {
        std::vector<VehicleItem> vehicles{Vehicle(&car, s.at, s.impacts, s.speed)};
        wear.Update(vehicles);
        EXPECT_EQ(wear.impacts().size(), s.newImpact ? 1u : 0u) << s.at.x;
        EXPECT_GE(vehicles[0].damage, s.damageAtLeast) << s.at.x;
        EXPECT_LE(vehicles[0].damage, s.damageAtMost) << s.at.x;
    }
}

TEST(VehicleWear, AVehicleOutOfTheSceneAFrameComesBackNew) {
    const int car = 0, other = 0;
    VehicleWear wear;
    std::vector<VehicleItem> both{Vehicle(&car, {0, 0, 0}, 0, 0), Vehicle(&other, {9, 0, 0}, 0, 0)};
    wear.Update(both);
    both[0].impacts = 1;
    both[0].impactSpeed = 20;
    wear.Update(both);
    EXPECT_GT(wear.DamageOf(&car), 0.4f);
    std::vector<VehicleItem> one{both[1]};
    wear.Update(one);   // switched off (sold, or gone back to the shop)
    wear.Update(both);  // switched on again: bought
    EXPECT_EQ(wear.DamageOf(&car), 0.0f);
    EXPECT_EQ(both[0].damage, 0.0f);
}

TEST(CrashEffects, AKnockThrowsSparksAHardOneSmokeAndTheyDieAway) {
    struct Case {
        float speed;
        bool smoke;
    } cases[] = {{4, false}, {VehicleWear::kHardKnock + 1, true}};
    for (const Case& c : cases) {
        CrashEffects effects;
        effects.Add({{nullptr, {0, 0.5f, 0}, c.speed}}, 10.0f);
        std::vector<ParticleItem> early;
        effects.Append({}, 10.1f, early);
        int sparks = 0, puffs = 0;
        for (const ParticleItem& p : early) (p.color.r > 0.9f ? sparks : puffs)++;
        EXPECT_GE(sparks, 8) << c.speed;
        EXPECT_EQ(puffs > 0, c.smoke) << c.speed;
        std::vector<ParticleItem> late;
        effects.Append({}, 13.0f, late);
        EXPECT_TRUE(late.empty()) << c.speed;
        EXPECT_EQ(effects.live(), 0u);
    }
    // The same knock throws the same spray.
    CrashEffects a, b;
    a.Add({{nullptr, {3, 0.5f, 7}, 12}}, 1);
    b.Add({{nullptr, {3, 0.5f, 7}, 12}}, 1);
    std::vector<ParticleItem> pa, pb;
    a.Append({}, 1.2f, pa);
    b.Append({}, 1.2f, pb);
    ASSERT_EQ(pa.size(), pb.size());
    for (size_t i = 0; i < pa.size(); ++i) EXPECT_EQ(pa[i].position, pb[i].position);
}

TEST(CrashEffects, ABadlyDamagedVehicleSmokesFromItsBonnet) {
    CrashEffects effects;
    VehicleItem dented = Vehicle(nullptr, {0, 0, 0}, 0, 0), fine = dented;
    dented.damage = 0.9f;
    fine.damage = VehicleWear::kSmoking - 0.1f;
    std::vector<ParticleItem> out;
    effects.Append({fine}, 5, out);
    EXPECT_TRUE(out.empty());
    effects.Append({dented}, 5, out);
    ASSERT_FALSE(out.empty());
    for (const ParticleItem& p : out) EXPECT_GT(p.position.z, 0.5f) << "the smoke comes from the front";
}

class VehicleWearInCity : public CityPlay {};

TEST_F(VehicleWearInCity, ACrashDentsTheCarAndANewStartRepairsIt) {
    Drive("car1");
    GameObject& car = Object("car1");
    auto* driving = car.GetComponent<VehicleDriving>();
    SceneReader reader;
    FrameScene scene;
    VehicleWear wear;
    auto read = [&] {
        reader.Read(engine, scene);
        wear.Update(scene.vehicles);
    };
    read();
    // Full throttle north from the car park until it hits something hard.
    const int before = driving->impactCount;
    for (int frame = 0; frame < 600 && wear.DamageOf(&car) == 0.0f; ++frame) {
        driving->SetInputs(1, 0, 0);
        engine.Step(kFrame);
        read();
    }
    EXPECT_GT(driving->impactCount, before);
    EXPECT_GT(wear.DamageOf(&car), 0.0f) << "no knock hard enough in 10 s";
    // The level's start, or the hub putting the car back, moves it far: repaired.
    StandAt(Vec3{-39, 0, -60}, 1);
    read();
    EXPECT_EQ(wear.DamageOf(&car), 0.0f);
    // A new scene: its cars are new, whatever their memory.
    Load("City");
    read();
    for (const VehicleItem& v : scene.vehicles) EXPECT_EQ(v.damage, 0.0f);
}

}  // namespace
}  // namespace citydrive::testing
