#include <string>

#include "engine/engine.h"
#include "engine/scene_loader.h"
#include "fuzz_targets.h"

namespace citydrive::fuzz {

void SceneFileText(const uint8_t* data, size_t size) {
    Engine engine;
    engine.log().SetCapacity(64);
    SceneLoadResult result =
        SceneLoader::LoadText(engine, std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
    // A scene that builds must also wake and run a frame.
    if (result.ok()) {
        engine.ChangeScene(std::move(result.scene));
        engine.Step(1.0f / 60.0f);
    } else if (result.errors.empty()) {
        __builtin_trap();  // refused without saying why
    }
}

}  // namespace citydrive::fuzz
