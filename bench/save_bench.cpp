// The save path: the whole record is serialised and stored on every change, so its cost is paid at every
// reward, pickup and purchase.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "platform/sqlite_preference_store.h"
#include "state/helper.h"
#include "state/save_manager.h"

namespace citydrive {
namespace {

SharedIntList List(int n, int every) {
    auto list = std::make_shared<std::vector<int32_t>>(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; i += every) (*list)[static_cast<size_t>(i)] = 1;
    return list;
}

/// A record of a well-played game: six mission lists of 20 levels, 30 cars, 40 pickups.
SaveState FullRecord() {
    SaveState s;
    s.money = 1234567;
    s.cars = List(30, 3);
    s.bigMoneyPickup = List(40, 2);
    s.mbAchieveReward = List(5, 2);
    s.policeMissionsList = List(20, 2);
    s.checkpointsMissionsList = List(20, 3);
    s.collectMissionsList = List(20, 4);
    s.vanMissionsList = List(20, 5);
    s.busMissionsList = List(20, 6);
    s.taxiMissionsList = List(20, 7);
    s.cameraViewDistance = 512.5f;
    return s;
}

std::filesystem::path BenchDir() {
    auto dir = std::filesystem::temp_directory_path() / ("citydrive-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

void BM_SaveRoundTrip(benchmark::State& state) {
    const SaveState record = FullRecord();
    for (auto _ : state) {
        std::string text = Helper<SaveState>::Serialize(record);
        auto back = Helper<SaveState>::Deserialize(text);
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_SaveRoundTrip);

/// A record in another layout than the one written here (another system's line ends), which takes the XML
/// parser instead of the direct scan.
void BM_SaveReadOtherLayout(benchmark::State& state) {
    std::string text;
    for (char c : Helper<SaveState>::Serialize(FullRecord())) {
        if (c == '\n') text += '\r';
        text += c;
    }
    for (auto _ : state) {
        auto back = Helper<SaveState>::Deserialize(text);
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_SaveReadOtherLayout);

void BM_SaveCommitSqlite(benchmark::State& state) {
    const auto dir = BenchDir();
    Engine engine;
    engine.services().SetPreferences(std::make_shared<SqlitePreferenceStore>((dir / "prefs.db").string()));
    GameObject& o = engine.activeScene().CreateObject("SaveManager");
    auto& manager = o.AddComponent<SaveManager>();
    manager.state = FullRecord();
    for (auto _ : state) manager.GetMoney(1);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveCommitSqlite);

/// The way simple preference stores write: the whole text to a temporary file, fsync, rename over the old.
void BM_SaveCommitRenameFsync(benchmark::State& state) {
    const auto dir = BenchDir();
    const std::string target = (dir / "save.xml").string();
    const std::string temp = target + ".tmp";
    SaveState record = FullRecord();
    for (auto _ : state) {
        record.money += 1;
        const std::string text = Helper<SaveState>::Serialize(record);
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0) {
            state.SkipWithError("cannot open the temporary file");
            break;
        }
        benchmark::DoNotOptimize(::write(fd, text.data(), text.size()));
        ::fsync(fd);
        ::close(fd);
        std::rename(temp.c_str(), target.c_str());
        const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
        if (dirFd >= 0) {
            ::fsync(dirFd);
            ::close(dirFd);
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveCommitRenameFsync);

}  // namespace
}  // namespace citydrive
