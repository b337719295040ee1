// Replays the committed fuzz corpus through the fuzzers' own entry points, so every input that ever found a
// fault (and the seeds) is checked on every run, without clang or libFuzzer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz_targets.h"

namespace citydrive {
namespace {

template <class Target>
int ReplayFolder(const std::string& name, Target target) {
    const std::filesystem::path dir = std::filesystem::path(CITYDRIVE_FUZZ_CORPUS) / name;
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().string());
        target(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++count;
    }
    return count;
}

TEST(FuzzCorpusReplay, SaveStateInputs) {
    EXPECT_GT(ReplayFolder("save_state", fuzz::SaveStateText), 0);
}

TEST(FuzzCorpusReplay, SceneFileInputs) {
    EXPECT_GT(ReplayFolder("scene_file", fuzz::SceneFileText), 0);
}

}  // namespace
}  // namespace citydrive
