// The stored full-screen choice: 1 opens full screen, 0 or nothing a window, and anything else a window
// with a warning that says what was found.
#include "state/display_settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/log.h"
#include "platform/application.h"
#include "platform/memory_preference_store.h"

namespace citydrive {
namespace {

TEST(DisplaySettings, AStoredChoiceThatIsNeitherWindowNorFullScreenOpensAWindowWithOneWarning) {
    // An empty optional means the key is absent, which is a different start from a stored 0 though
    // both expect a quiet window. The negative rows show that only 1 counts as full screen, not
    // just a nonzero value.
    const struct {
        std::optional<int32_t> stored;
        bool fullScreen;
        bool warned;
    } cases[] = {{std::nullopt, false, false},
                 {0, false, false},
                 {1, true, false},
                 {7, false, true},
                 {-1, false, true},
                 {INT32_MIN, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "none");
        Engine engine;
        auto store = std::make_shared<MemoryPreferenceStore>();
        // The choice has to be stored before Load, which reads it.
        if (c.stored) store->SetInt(DisplaySettings::kFullScreenKey, *c.stored);
        engine.services().SetPreferences(store);
        DisplaySettings::Load(engine);
        EXPECT_EQ(engine.services().application().fullScreen, c.fullScreen);
        // Counts the matching lines instead of asking whether one exists, so a warning logged
        // twice fails too. The engine is new for each case, so no earlier warning is counted.
        int warnings = 0;
        for (const LogLine& line : engine.log().lines())
            warnings += line.level == LogLevel::Warning && line.text.find("FullScreen") != std::string::npos;
        EXPECT_EQ(warnings, c.warned ? 1 : 0);
    }
}

}  // namespace
}  // namespace citydrive
