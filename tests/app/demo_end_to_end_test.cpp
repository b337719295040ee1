// The shipped game played end to end through the built `citydrive` binary: the autopilot's demo from a fresh
// preference store (exit code, transcript, the save record it leaves), a second run on the same store, and a
// recorded session replayed to the same snapshot.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app_test_support.h"

namespace citydrive::testing {
namespace {

const std::string kCityScene = CITYDRIVE_ASSETS_DIR "/scenes/City.json";

/// The demo plays several minutes of game time; headless that is seconds, but a sanitizer build is slower
/// than the two minutes RunBinary allows.
CommandResult RunLong(const std::vector<std::string>& args, const TempDir& dir) {
    return RunBinary(args, dir, {}, 900);
}

/// One transcript line: "[  12.34] event: detail".
struct Event {
    double seconds = 0.0;
    std::string event;
    std::string detail;
};

std::vector<Event> ParseTranscript(const std::string& text) {
    static const std::regex kLine(R"(^\[\s*([0-9]+\.[0-9]{2})\] ([a-z ]+)(?:: (.*))?$)");
    std::vector<Event> events;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_match(line, m, kLine)) events.push_back({std::stod(m[1]), m[2], m[3]});
    }
    return events;
}

/// The signed amount a money line ends with ("...: +1500"); nothing when it has none.
std::optional<int64_t> Amount(const Event& e) {
    static const std::regex kAmount(R"((?:^|: )([+-][0-9]+)$)");
    std::smatch m;
    if (!std::regex_search(e.detail, m, kAmount)) return std::nullopt;
    return std::stoll(m[1]);
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.rfind(prefix, 0) == 0;
}

nlohmann::json SaveJson(const std::string& prefs) {
    const CommandResult r = RunInProcess({"save", "show", "--json", "--prefs", prefs});
    EXPECT_EQ(r.code, 0) << r.err;
    return nlohmann::json::parse(r.out);
}

/// One demo from a fresh store, shared by the tests below (it is the expensive part).
class DemoEndToEnd : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir_ = std::make_unique<TempDir>();
        first_ = RunLong({"demo", "--headless", "--seed", "1", "--prefs", Prefs()}, *dir_);
        events_ = ParseTranscript(first_.out);
    }
    static void TearDownTestSuite() { dir_.reset(); }
    static std::string Prefs() { return *dir_ / "prefs.db"; }

    static std::vector<const Event*> All(const std::string& event, const std::string& detailPrefix = "") {
        std::vector<const Event*> out;
        for (const Event& e : events_)
            if (e.event == event && StartsWith(e.detail, detailPrefix)) out.push_back(&e);
        return out;
    }

    static inline std::unique_ptr<TempDir> dir_;
    static inline CommandResult first_;
    static inline std::vector<Event> events_;
};

constexpr const char* kKinds[] = {"checkpoint", "collect", "van", "bus", "taxi", "police"};

TEST_F(DemoEndToEnd, TheGiftsLinkIsLoggedAndKeptNotOpened) {
    const auto claims = All("gift", "claiming "), links = All("link");
    ASSERT_FALSE(claims.empty()) << first_.out;
    ASSERT_EQ(links.size(), claims.size()) << "one address per gift tapped: " << first_.out;
    for (const Event* link : links)
        EXPECT_TRUE(StartsWith(link->detail, "not opened: https://")) << link->detail;
    EXPECT_NE(first_.err.find("Link not opened"), std::string::npos) << first_.err;
}

TEST_F(DemoEndToEnd, ExitsZeroAfterPlayingEveryKindToItsReward) {
    ASSERT_EQ(first_.code, 0) << first_.out << first_.err;
    ASSERT_FALSE(events_.empty()) << first_.out;
    EXPECT_EQ(events_.back().event, "result");
    EXPECT_EQ(events_.back().detail, "success");
    EXPECT_TRUE(All("problem").empty()) << first_.out;
    EXPECT_TRUE(All("gave up").empty()) << first_.out;

    // The start: splash, consent answered, the city, a walk to a car and getting in.
    EXPECT_EQ(events_.front().event, "scene loaded");
    EXPECT_EQ(events_.front().detail, "Splash");
    EXPECT_EQ(All("consent", "privacy policy accepted").size(), 1u) << first_.out;
    EXPECT_EQ(All("consent", "personalised adverts allowed").size(), 1u) << first_.out;
    EXPECT_EQ(All("scene loaded", "City").size(), 1u) << first_.out;
    EXPECT_FALSE(All("walk", "to ").empty()) << first_.out;
    EXPECT_FALSE(All("vehicle", "in ").empty()) << first_.out;

    // Every kind in the order of a level's road: offer, start, goals, finished, paid.
    for (const char* kind : kKinds) {
        SCOPED_TRACE(kind);
        const std::string level = std::string(kind) + " level ";
        const auto offers = All("offer", level), starts = All("start", level),
                   goals = All("goal reached", level), finished = All("finished", level),
                   paid = All("paid", level);
        ASSERT_FALSE(offers.empty()) << first_.out;
        ASSERT_FALSE(starts.empty());
        ASSERT_FALSE(goals.empty());
        ASSERT_EQ(finished.size(), 1u);
        ASSERT_EQ(paid.size(), 1u);
        EXPECT_LE(offers.back()->seconds, starts.back()->seconds);
        EXPECT_LE(starts.back()->seconds, goals.front()->seconds);
        EXPECT_LE(goals.back()->seconds, finished[0]->seconds);
        EXPECT_LE(finished[0]->seconds, paid[0]->seconds);
        const auto amount = Amount(*paid[0]);
        ASSERT_TRUE(amount) << paid[0]->detail;
        EXPECT_GT(*amount, 0);
    }
    // Calls were asked for with the request buttons, and one reward came through the video.
    EXPECT_FALSE(All("call", "asking for a taxi call").empty());
    EXPECT_FALSE(All("call", "asking for a police call").empty());
    int doubled = 0;
    for (const Event* e : All("paid"))
        doubled += e->detail.find("(double reward video)") != std::string::npos;
    EXPECT_EQ(doubled, 1);
    EXPECT_EQ(All("video").size(), 1u);
    EXPECT_EQ(All("gift").size(), 2u) << "the claim and its payment";
    EXPECT_EQ(All("bought", "showroom car").size(), 1u);
}

TEST_F(DemoEndToEnd, TheSaveRecordHoldsWhatTheTranscriptAddsUp) {
    ASSERT_EQ(first_.code, 0) << first_.out << first_.err;
    const nlohmann::json save = SaveJson(Prefs());

    // money = rewards paid - the car bought + gifts + pickups, from a fresh record's 0.
    const auto totals = All("money total");
    ASSERT_FALSE(totals.empty());
    EXPECT_EQ(totals.front()->detail, "0");
    std::map<std::string, int64_t> byEvent;
    int64_t sum = 0;
    for (const Event& e : events_) {
        if (e.event != "paid" && e.event != "gift" && e.event != "pickup" && e.event != "bought") continue;
        const auto amount = Amount(e);
        if (!amount) continue;  // the claim line of a gift carries no amount
        byEvent[e.event] += *amount;
        sum += *amount;
    }
    EXPECT_GT(byEvent["paid"], 0);
    EXPECT_GT(byEvent["gift"], 0);
    EXPECT_LT(byEvent["bought"], 0);
    EXPECT_GE(byEvent["pickup"], 0);
    EXPECT_EQ(save.at("money").get<int64_t>(), sum) << first_.out;
    EXPECT_EQ(totals.back()->detail, std::to_string(sum));

    // Every mission list has a finished level; the privacy answer, one gift and one bought car are kept.
    for (const char* list : {"policeMissionsList", "checkpointsMissionsList", "collectMissionsList",
                             "vanMissionsList", "busMissionsList", "taxiMissionsList"}) {
        SCOPED_TRACE(list);
        ASSERT_TRUE(save.at(list).is_array()) << save.dump();
        int finished = 0;
        for (const auto& entry : save.at(list)) finished += entry.get<int>() == 1;
        EXPECT_GE(finished, 1);
    }
    EXPECT_EQ(save.at("userAcceptedPrivacyPolicy"), 3);
    int gifts = 0;
    for (const char* flag :
         {"youtubeButtonPressed", "instagramButtonPressed", "facebookButtonPressed", "twitterButtonPressed"})
        gifts += save.at(flag).get<int>() == 3;
    EXPECT_EQ(gifts, 1);
    ASSERT_TRUE(save.at("cars").is_array());
}

/// The starter ids of each kind that shows starters, from the shipped scene, with the save list they follow.
std::vector<std::pair<std::string, std::vector<std::string>>> StarterIds() {
    std::ifstream in(kCityScene);
    const nlohmann::json scene = nlohmann::json::parse(in);
    const std::map<std::string, std::string> listOf = {
        {"checkpointMissionManager", "checkpointsMissionsList"},
        {"CollectMissionManager", "collectMissionsList"},
        {"VanMissionsManager", "vanMissionsList"},
        {"BusMissionManager", "busMissionsList"}};
    std::vector<std::pair<std::string, std::vector<std::string>>> out;
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& objects) {
        for (const auto& o : objects) {
            for (const auto& c : o.value("components", nlohmann::json::array())) {
                const auto it = listOf.find(c.value("type", ""));
                if (it == listOf.end()) continue;
                std::vector<std::string> ids;
                for (const auto& ref : c.at("fields").at("missionStarters"))
                    ids.push_back(ref.get<std::string>().substr(1));
                out.emplace_back(it->second, ids);
            }
            walk(o.value("children", nlohmann::json::array()));
        }
    };
    walk(scene.at("objects"));
    return out;
}

TEST_F(DemoEndToEnd, ASecondRunGoesStraightToTheCityWithFinishedStartersHidden) {
    ASSERT_EQ(first_.code, 0) << first_.out << first_.err;
    // No input at all: a store without answers would keep the splash asking for ever.
    const CommandResult r = RunLong({"play", "--headless", "--seconds", "8", "--seed", "2", "--prefs",
                                     Prefs(), "--dump", *dir_ / "second.json"},
                                    *dir_);
    ASSERT_EQ(r.code, 0) << r.err;
    const nlohmann::json dump = nlohmann::json::parse(ReadFileBytes(*dir_ / "second.json"));
    EXPECT_EQ(dump.at("scene"), "City");
    const std::set<std::string> shown(dump.at("objects").begin(), dump.at("objects").end());
    EXPECT_FALSE(shown.count("splashPrivacyWindow"));
    EXPECT_FALSE(shown.count("splashAdsWindow"));

    const nlohmann::json save = SaveJson(Prefs());
    const auto starters = StarterIds();
    ASSERT_EQ(starters.size(), 4u);
    int hidden = 0;
    for (const auto& [list, ids] : starters) {
        for (size_t i = 0; i < ids.size(); ++i) {
            const bool finished = i < save.at(list).size() && save.at(list)[i] == 1;
            EXPECT_EQ(shown.count(ids[i]) == 0, finished) << ids[i] << " of " << list;
            hidden += finished;
        }
    }
    EXPECT_GE(hidden, 4) << "the demo finished a level of each of the four starter kinds";
}

// --- A looping demo: round after round until the game time is up, a soak line every minute ------------

// A demo that cannot play every kind ends on the reason: the job and level it gave up and why, not the
// game's per-frame chatter.
TEST(DemoThatFails, ItsLastLinesSayWhichJobItGaveUpAndWhy) {
    TempDir dir;
    const std::string prefs = dir / "prefs.db";
    // Every checkpoint level already finished: the first round's checkpoint job finds nothing to play.
    nlohmann::json save =
        nlohmann::json::parse(RunInProcess({"save", "show", "--json", "--prefs", prefs}).out);
    save["checkpointsMissionsList"] = {1, 1, 1, 1, 1};
    WriteFileBytes(dir / "save.json", save.dump());
    ASSERT_EQ(RunInProcess({"save", "import", dir / "save.json", "--prefs", prefs}).code, 0);

    const CommandResult r = RunLong({"demo", "--headless", "--seed", "1", "--prefs", prefs}, dir);
    EXPECT_EQ(r.code, 1) << r.out;
    std::vector<std::string> lines;
    std::istringstream err(r.err);
    for (std::string line; std::getline(err, line);) lines.push_back(line);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(StartsWith(lines.back(),
                           "citydrive: demo failed: gave up the checkpoint level: no unfinished "
                           "checkpoint level"))
        << r.err;
    EXPECT_EQ(r.err.find("Sup"), std::string::npos) << "no lift chatter: " << r.err;
}

TEST(DemoLoopEndToEnd, PlaysOnPastTheFirstRoundAndReportsEveryGameMinute) {
    // The first round takes some eight to fifteen game minutes in the big city (the calls it gets may send it
    // across it); twenty let the second run a while and cut it short in the middle of a job, which must
    // count as neither done nor failed.
    constexpr int kMinutes = 20;
    TempDir dir;
    const CommandResult r = RunLong({"demo", "--headless", "--seed", "1", "--minutes",
                                     std::to_string(kMinutes), "--prefs", dir / "prefs.db"},
                                    dir);
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    const std::vector<Event> events = ParseTranscript(r.out);
    ASSERT_FALSE(events.empty());

    std::vector<const Event*> rounds, soak;
    for (const Event& e : events) {
        if (e.event == "round") rounds.push_back(&e);
        if (e.event == "soak") soak.push_back(&e);
        EXPECT_NE(e.event, "gave up") << e.detail;
        EXPECT_NE(e.event, "problem") << e.detail;
        EXPECT_NE(e.event, "log warning") << e.detail;
        EXPECT_NE(e.event, "log error") << e.detail;
    }
    ASSERT_GE(rounds.size(), 2u) << r.out;
    EXPECT_TRUE(StartsWith(rounds[0]->detail, "1 over: 8 jobs done, 0 skipped")) << rounds[0]->detail;
    EXPECT_EQ(rounds[1]->detail, "2 begins");
    EXPECT_LT(rounds[1]->seconds, (kMinutes - 2) * 60.0) << "the first round left two minutes to play on";
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const Event& e) { return e.event == "result"; }),
              1);

    // One line per game minute, the frames counted in 1/60 s, the memory read, nothing logged amiss.
    static const std::regex kSoak(
        R"(^minute ([0-9]+), frames ([0-9]+), resident ([0-9]+) KiB, live objects ([0-9]+), tombstones [0-9]+, )"
        R"(pending destroys [0-9]+, routines [0-9]+, log lines [0-9]+, warnings 0, errors 0$)");
    ASSERT_EQ(soak.size(), static_cast<size_t>(kMinutes)) << r.out;
    for (size_t i = 0; i < soak.size(); ++i) {
        SCOPED_TRACE(soak[i]->detail);
        std::smatch m;
        ASSERT_TRUE(std::regex_match(soak[i]->detail, m, kSoak));
        EXPECT_EQ(std::stoi(m[1]), static_cast<int>(i) + 1);
        EXPECT_EQ(std::stoll(m[2]), (static_cast<long long>(i) + 1) * 3600);
        EXPECT_GT(std::stoll(m[3]), 0);
        EXPECT_GT(std::stoll(m[4]), 0);
    }
    const Event& result = events.back().event == "soak" ? *(events.end() - 2) : events.back();
    EXPECT_EQ(result.event, "result");
    EXPECT_EQ(result.detail, "success");
}

// --- Scripted play: a recorded session replays to the same snapshot ------------------------------------

TEST(ScriptedPlayEndToEnd, ARecordedSessionReplaysToAnIdenticalSnapshot) {
    TempDir dir;
    // Each run gets a folder of its own: the ads package keeps its consent beside the preference database.
    std::filesystem::create_directories(dir / "live");
    std::filesystem::create_directories(dir / "replay");
    // A first session: the consent splash answered by clicks, a walk to the car beside the player, getting in
    // with the E key, a drive with steering, a look at the gift panel, and a pause and resume with the back
    // key.
    WriteFileBytes(dir / "session.json", R"([
        {"wait": 3.3}, {"click": "#splashPolicyToggle"}, {"wait": 0.2}, {"click": "#splashAcceptButton"},
        {"wait": 0.2}, {"click": "#splashPersonalizedAdsButton"}, {"wait": 1.5},
        {"hold": "W", "for": 1.6}, {"press": "E"}, {"wait": 1.5},
        {"hold": "W", "for": 1.5}, {"hold": ["W", "D"], "for": 0.8}, {"hold": "W", "for": 1.0},
        {"hold": "Space", "for": 0.5}, {"click": "#giftButton"}, {"wait": 0.5}, {"click": "#giftCloseButton"},
        {"press": "Escape"}, {"wait": 0.5}, {"press": "Escape"}, {"hold": ["S", "A"], "for": 1.0}, {"wait": 1.0},
        {"quit": true}
    ])");
    const CommandResult live =
        RunLong({"play", "--headless", "--seed", "11", "--prefs", dir / "live/prefs.db", "--script",
                 dir / "session.json", "--record", dir / "recording.json", "--dump", dir / "live.json"},
                dir);
    ASSERT_EQ(live.code, 0) << live.err;
    const nlohmann::json first = nlohmann::json::parse(ReadFileBytes(dir / "live.json"));
    // The session did what it says: it reached the city and ended at the wheel of the car, and the recording
    // holds its clicks as clicks.
    ASSERT_EQ(first.at("scene"), "City") << first.dump(1);
    EXPECT_EQ(first.at("hub").at("drivingCarType"), "normalCar") << first.at("log").dump(1);
    const std::string recording = ReadFileBytes(dir / "recording.json");
    for (const char* click :
         {"#splashPolicyToggle", "#splashAcceptButton", "#giftButton", "#giftCloseButton"})
        EXPECT_NE(recording.find(click), std::string::npos) << click << " in " << recording;

    // The same seed on a fresh store, fed the recording instead of the script.
    const CommandResult replay =
        RunLong({"play", "--headless", "--seed", "11", "--prefs", dir / "replay/prefs.db", "--script",
                 dir / "recording.json", "--dump", dir / "replay.json"},
                dir);
    ASSERT_EQ(replay.code, 0) << replay.err;
    const nlohmann::json second = nlohmann::json::parse(ReadFileBytes(dir / "replay.json"));
    EXPECT_EQ(first, second) << "live:   " << first.dump(1).substr(0, 4000)
                             << "\nreplay: " << second.dump(1).substr(0, 4000);
}

TEST(DemoWithAGamepad, PlaysEveryKindWithTheControllersButtonsAndSticks) {
    // Driving, walking, getting in and out and every button press go through a game controller: the
    // triggers and stick, Y for the door, and A on the menu focus for every button.
    TempDir dir;
    const CommandResult r = RunLong({"demo", "--headless", "--gamepad", "--seed", "1"}, dir);
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("kinds finished and paid: bus, checkpoint, collect, police, taxi, van"),
              std::string::npos)
        << r.out;
}

TEST(DemoWithoutAStore, LeavesThePlayersOwnStoreAlone) {
    // `make run` on a machine without a display runs the autopilot: it must leave no money, car or finished
    // level where the player's real game will look for them.
    TempDir dir;
    const std::string data = dir / "data", home = dir / "home";
    const CommandResult r =
        RunBinary({"demo", "--headless", "--seed", "2"}, dir,
                  {"XDG_DATA_HOME=" + ShellQuoted(data), "HOME=" + ShellQuoted(home)}, 900);
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_FALSE(std::filesystem::exists(data)) << "the demo wrote under the XDG data folder";
    EXPECT_FALSE(std::filesystem::exists(home)) << "the demo wrote under the home folder";
}

}  // namespace
}  // namespace citydrive::testing
