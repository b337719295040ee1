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

TEST(FuzzCorpusReplay, SaveReaderInputs) {
    EXPECT_GT(ReplayFolder("save_readers", fuzz::SaveReadersAgree), 0);
    // The corpus must reach both sides: texts the direct scan reads and texts only the parser reads.
    int scanned = 0, parsedOnly = 0;
    ReplayFolder("save_readers", [&](const uint8_t* data, size_t size) {
        const std::string text(reinterpret_cast<const char*>(data), size);
        std::string whyNot;
        if (ReadWrittenSaveXml(text))
            ++scanned;
        else if (ReadSaveXmlByParser(text, whyNot))
            ++parsedOnly;
    });
    EXPECT_GT(scanned, 0);
    EXPECT_GT(parsedOnly, 0);
}

TEST(FuzzCorpusReplay, SceneFileInputs) {
    EXPECT_GT(ReplayFolder("scene_file", fuzz::SceneFileText), 0);
}

}  // namespace
}  // namespace citydrive
