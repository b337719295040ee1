// Enumerations in scene files: read by name when the file loads, an unknown name refused there with its
// JSON path and every name the field takes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/objects.h"
#include "engine/scene_loader.h"
#include "kit/ai_driving.h"
#include "missions/target_car.h"
#include "test_case_names.h"

namespace citydrive {
namespace {

// One row drives both halves of the test: good and goodValue serve the load that must succeed,
// while field and names build the error the failing loads must give.
struct EnumFieldCase {
    const char* name;
    const char* type;
    const char* field;
    const char* good;   // a name the field takes
    int goodValue;      // the value it stands for
    const char* names;  // every name, as the error lists them
};

// Finds which of the two components the object carries and casts its enum to int, so one test body
// can compare two unrelated enum types. An object with neither gives -1.
int ValueOf(GameObject& object) {
    if (auto* ai = object.GetComponent<AiDriving>()) return static_cast<int>(ai->startStatus);
    if (auto* target = object.GetComponent<TargetCar>()) return static_cast<int>(target->vehicleStatus);
    return -1;
}

class EnumFieldTest : public ::testing::TestWithParam<EnumFieldCase> {
  protected:
    // The value is pasted into the text as raw JSON, so the caller brings the quotes: "AI" with
    // them loads as a string, while a bare 3 or null goes in as a number or a null.
    SceneLoadResult Load(const std::string& value) {
        const EnumFieldCase& c = GetParam();
        return SceneLoader::LoadText(engine,
                                     std::string(R"({"objects": [{"id": "car", "components": [{"type": ")") +
                                         c.type + R"(", "fields": {")" + c.field + "\": " + value + "}}]}]}",
                                     "test.json", "Test");
    }
    Engine engine;
};

TEST_P(EnumFieldTest, ANameSetsItsValueAndAnUnknownOneFailsTheLoadWithItsPath) {
    const EnumFieldCase& c = GetParam();
    SceneLoadResult loaded = Load(std::string("\"") + c.good + "\"");
    ASSERT_TRUE(loaded.ok()) << ::testing::PrintToString(loaded.errors);
    GameObject* car = loaded.scene->FindById("car");
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(ValueOf(*car), c.goodValue);

    const std::string path = std::string("test.json: objects[0].components[0].fields.") + c.field;
    // An unknown name, a number and a null must all give the same message, ending with the value
    // as the JSON wrote it, which is why the unknown name keeps its quotes here. ElementsAre also
    // demands that this is the one error in the list.
    for (const char* bad : {"\"Parked\"", "3", "null"}) {
        SceneLoadResult failed = Load(bad);
        EXPECT_THAT(failed.errors, ::testing::ElementsAre(path + ": expected " + c.names + ", got " + bad));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fields, EnumFieldTest,
    ::testing::Values(EnumFieldCase{"VehicleStatus", "AiDriving", "startStatus", "AI",
                                    static_cast<int>(VehicleStatus::AI),
                                    R"(one of "EmptyOff", "EmptyOn", "AI", "Player", "MissionAi")"},
                      EnumFieldCase{"MissionVehicleStatus", "TargetCar", "vehicleStatus", "Busting",
                                    static_cast<int>(MissionVehicleStatus::Busting),
                                    R"(one of "Escaping", "NutralRange", "Busting", "OnHold", "Broken")"}),
    NamedBy<&EnumFieldCase::name>());

}  // namespace
}  // namespace citydrive
