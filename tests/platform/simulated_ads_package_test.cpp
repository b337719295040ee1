// The simulated ads package: consent that outlives the game's data, and callbacks that arrive in a later
// frame.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/default_network.h"
#include "platform/simulated_ads_package.h"
#include "platform/sqlite_preference_store.h"
#include "platform/temp_dir.h"

namespace citydrive {
namespace {

using testing::TempDir;

// Exercises a SimulatedAdsPackage through its public calls, with the test itself as the source of
// time. The consent tests write an answer through one package and read it through a second one on
// the same path, so the answer has to travel through the file. The video and interstitial tests
// hand in a callback, check that nothing arrived inside the call that took it, then call Tick by
// hand and check again. Nothing here waits in real time: a five second video passes in a few Tick
// calls, and kFrame is one frame at sixty a second.
constexpr float kFrame = 1.0f / 60.0f;

TEST(SimulatedAdsPackageConsent, OutlivesTheGamesPreferencesAndSave) {
    TempDir dir;
    const std::string prefsPath = dir / "citydrive/prefs.db";
    // The consent file is a sibling of the preference database: "citydrive/prefs.db" gives
    // "citydrive/ads-consent".
    const std::string consentPath = SimulatedAdsPackage::ConsentPathNextTo(prefsPath);
    EXPECT_EQ(consentPath, dir / "citydrive/ads-consent");
    {
        // The inner scope ends the first package and the store before the database files are
        // unlinked, so neither is still open when the answer is looked for again.
        SqlitePreferenceStore prefs(prefsPath);
        prefs.SetString("save", "<SaveState/>");
        SimulatedAdsPackage ads(consentPath);
        EXPECT_FALSE(ads.IsUserConsentSet());
        ads.SetUserConsent(true);
        // Not among the game's keys.
        EXPECT_EQ(prefs.Keys(), std::vector<std::string>{"save"});
        // Runs after the answer was written, so the answer has to survive both the emptied store
        // and the deleted database.
        prefs.DeleteAll();
    }
    // The save record's whole database goes too.
    ::unlink(prefsPath.c_str());
    ::unlink((prefsPath + "-wal").c_str());
    ::unlink((prefsPath + "-shm").c_str());

    // A new package shares no memory with the first one and can know the answer only from the
    // file.
    SimulatedAdsPackage next(consentPath);
    EXPECT_TRUE(next.IsUserConsentSet());
    EXPECT_TRUE(next.GetUserConsent());
    // Readable and writable by the owner, with no access for group or others.
    EXPECT_EQ(testing::FileMode(consentPath), 0600u);
    EXPECT_TRUE(next.StorageWarning().empty()) << next.StorageWarning();
}

TEST(SimulatedAdsPackageConsent, KeepsTheLatestAnswer) {
    TempDir dir;
    for (bool personalised : {false, true, false}) {
        // The temporary package is gone at the end of the statement, and the next one starts from
        // the file. The order false, true, false changes the answer in both directions, so a write
        // that could only turn consent on would fail in the third round.
        SimulatedAdsPackage(dir / "ads-consent").SetUserConsent(personalised);
        SimulatedAdsPackage reread(dir / "ads-consent");
        EXPECT_TRUE(reread.IsUserConsentSet());
        EXPECT_EQ(reread.GetUserConsent(), personalised);
    }
}

TEST(SimulatedAdsPackageConsent, DamagedFileMeansAskAgainAndIsReported) {
    TempDir dir;
    // The file can be read but holds neither yes nor no. It must count as no answer, not as a
    // refusal.
    testing::WriteFileBytes(dir / "ads-consent", "consent=maybe\n");
    std::vector<std::string> logged;
    SimulatedAdsPackage ads(dir / "ads-consent");
    EXPECT_FALSE(ads.IsUserConsentSet());
    EXPECT_NE(ads.StorageWarning().find(dir / "ads-consent"), std::string::npos) << ads.StorageWarning();
    // Answering replaces the damaged content. The answer is a refusal on purpose: "set" and
    // "granted" are separate, and a stored no must still count as set.
    ads.SetUserConsent(false);
    EXPECT_TRUE(SimulatedAdsPackage(dir / "ads-consent").IsUserConsentSet());
}

TEST(SimulatedAdsPackageConsent, AFileFarLargerThanAnyAnswerIsNotReadWholeAndTheQuestionIsAskedAgain) {
    TempDir dir;
    const std::string path = dir / "ads-consent";
    // Sparse: 6 GiB that take no room on the disk, and no time unless someone reads them.
    for (const long long bytes : {4097LL, 6LL << 30}) {
        SCOPED_TRACE(bytes);
        // truncate needs an existing file, and the second round has to start over from the answer
        // the first one stored. 4097 is one byte past the limit the warning names; 6 GiB does not
        // fit in 32 bits, so a size cut to that width would show up here.
        testing::WriteFileBytes(path, "");
        ASSERT_EQ(::truncate(path.c_str(), bytes), 0);
        // The optional lets the package be built inside ASSERT_NO_THROW and still be alive for the
        // checks after it.
        std::optional<SimulatedAdsPackage> ads;
        ASSERT_NO_THROW(ads.emplace(path));
        EXPECT_FALSE(ads->IsUserConsentSet());
        EXPECT_NE(ads->StorageWarning().find("is larger than 4096 bytes"), std::string::npos)
            << ads->StorageWarning();
        EXPECT_NE(ads->StorageWarning().find(path), std::string::npos) << ads->StorageWarning();
        // The next answer replaces the file.
        ads->SetUserConsent(true);
        EXPECT_TRUE(SimulatedAdsPackage(path).GetUserConsent());
    }
}

TEST(SimulatedAdsPackageConsent, UnwritableFileKeepsTheAnswerForTheRunAndSaysSo) {
    TempDir dir;
    // A plain file stands where a folder is needed, so the path below it cannot be created even by
    // root. Taking away permissions would not stop root.
    testing::WriteFileBytes(dir / "plainfile", "x");
    SimulatedAdsPackage ads(dir / "plainfile/ads-consent");
    std::vector<std::string> logged;
    // Set before the answer is given, so the one line expected below comes from the failed write.
    ads.SetLogSink([&](const std::string& line) { logged.push_back(line); });
    ads.SetUserConsent(true);
    EXPECT_TRUE(ads.IsUserConsentSet());
    EXPECT_TRUE(ads.GetUserConsent());
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("plainfile"), std::string::npos) << logged[0];
}

/// A package with network and fill, started, and a record of the callbacks it made.
class SimulatedAdsPackageVideo : public ::testing::Test {
  protected:
    // Without Initialize no video is available, as the uninitialised package further down shows,
    // so each fixture test starts past that state.
    SimulatedAdsPackageVideo() { ads_.Initialize(); }

    // The callback holds the fixture and appends to results_, so reports from several videos line
    // up in the order they were made.
    std::function<void(bool)> Recorder() {
        return [this](bool watched) { results_.push_back(watched); };
    }
    // Frames(30) is half a second of video time, made of thirty separate ticks.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) ads_.Tick(kFrame);
    }

    SimulatedAdsPackage ads_{""};
    std::vector<bool> results_;
};

TEST_F(SimulatedAdsPackageVideo, WatchedVideoReportsTrueInATickAfterItsDuration) {
    ASSERT_TRUE(ads_.IsRewardedVideoAvailable());
    ads_.ShowRewardedVideo(Recorder());
    EXPECT_TRUE(results_.empty()) << "called inside Show";
    EXPECT_TRUE(ads_.VideoPlaying());
    EXPECT_FLOAT_EQ(ads_.VideoSecondsLeft(), 5.0f);
    EXPECT_FALSE(ads_.IsRewardedVideoAvailable()) << "one video at a time";
    EXPECT_EQ(ads_.VideosShown(), 1);

    ads_.Tick(2.0f);
    EXPECT_FLOAT_EQ(ads_.VideoSecondsLeft(), 3.0f);
    // 5.0 - 2.0 - 2.9 leaves about 0.1 second, so no report is due yet; the 0.2 after it crosses
    // the end.
    ads_.Tick(2.9f);
    EXPECT_TRUE(results_.empty());
    ads_.Tick(0.2f);
    EXPECT_EQ(results_, std::vector<bool>{true});
    EXPECT_FALSE(ads_.VideoPlaying());
    // A callback kept after its report would fire again in one of these frames.
    Frames(10);
    EXPECT_EQ(results_.size(), 1u) << "reported once";
    EXPECT_TRUE(ads_.IsRewardedVideoAvailable());
}

TEST_F(SimulatedAdsPackageVideo, AutoWatchReportsTrueAtTheNextTickNotInsideShow) {
    ads_.SetAutoWatch(true);
    ads_.ShowRewardedVideo(Recorder());
    EXPECT_TRUE(results_.empty());
    // A tick of no length is enough: the report waits for the next call of Tick, not for time to
    // pass.
    ads_.Tick(0.0f);
    EXPECT_EQ(results_, std::vector<bool>{true});
}

TEST_F(SimulatedAdsPackageVideo, SkippedOrClosedEarlyVideosReportFalse) {
    ads_.ShowRewardedVideo(Recorder());
    // Half a second into a five second video, so the false below can come only from Skip.
    Frames(30);
    ads_.Skip();
    EXPECT_FALSE(ads_.VideoPlaying());
    EXPECT_TRUE(results_.empty()) << "called inside Skip";
    ads_.Tick(kFrame);
    EXPECT_EQ(results_, std::vector<bool>{false});

    // Ends the video unwatched without a call to Skip; the report still waits for the tick.
    ads_.SetCloseEarly(true);
    ads_.ShowRewardedVideo(Recorder());
    EXPECT_EQ(results_.size(), 1u);
    ads_.Tick(kFrame);
    EXPECT_EQ(results_, (std::vector<bool>{false, false}));
    ads_.Skip();  // nothing plays: nothing more to report
    Frames(3);
    EXPECT_EQ(results_.size(), 2u);
}

TEST_F(SimulatedAdsPackageVideo, NoVideoWithoutFillNetworkOrInitialisationAndAFalseReportLater) {
    DefaultNetwork device;
    struct Case {
        const char* name;
        std::function<void(SimulatedAdsPackage&)> set;
    };
    const Case cases[] = {
        {"no fill", [](SimulatedAdsPackage& a) { a.SetNoFill(true); }},
        {"no network", [](SimulatedAdsPackage& a) { a.SetNoNetwork(true); }},
        {"device offline",
         [&](SimulatedAdsPackage& a) {
             // The device outlives every package of the loop, and only this case hands it to one,
             // so leaving it offline changes no other case.
             device.SetForcedOffline(true);
             a.SetNetwork(&device);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedAdsPackage ads("");
        ads.Initialize();
        // Asked for before the obstacle is set, so the check below shows that visibility follows
        // the present state and not the one at the time of the request.
        ads.ShowBanner(BannerPosition::Top, BannerType::Standard);
        c.set(ads);
        EXPECT_FALSE(ads.IsRewardedVideoAvailable());
        EXPECT_FALSE(ads.BannerVisible());
        // An optional tells "not called yet" from "called with false", which a plain bool could
        // not.
        std::optional<bool> result;
        ads.ShowRewardedVideo([&](bool watched) { result = watched; });
        EXPECT_FALSE(ads.VideoPlaying());
        EXPECT_FALSE(result.has_value()) << "called inside Show";
        ads.Tick(kFrame);
        EXPECT_EQ(result, false);
        EXPECT_EQ(ads.VideosShown(), 0);
    }
    SimulatedAdsPackage uninitialised("");
    EXPECT_FALSE(uninitialised.IsRewardedVideoAvailable());
}

TEST_F(SimulatedAdsPackageVideo, CallbackAskingForAnotherVideoGetsItInALaterTick) {
    ads_.SetAutoWatch(true);
    ads_.ShowRewardedVideo([this](bool watched) {
        results_.push_back(watched);
        // Runs inside Tick. If the new video's report were delivered in that same Tick, results_
        // would already hold two entries after the first one; it must hold one, with the second
        // video playing.
        ads_.ShowRewardedVideo(Recorder());
    });
    ads_.Tick(kFrame);
    EXPECT_EQ(results_, std::vector<bool>{true});
    EXPECT_TRUE(ads_.VideoPlaying());
    ads_.Tick(kFrame);
    EXPECT_EQ(results_, (std::vector<bool>{true, true}));
    EXPECT_EQ(ads_.VideosShown(), 2);
}

TEST_F(SimulatedAdsPackageVideo, OddFrameTimesNeitherStallNorSkipTheVideo) {
    ads_.ShowRewardedVideo(Recorder());
    // One subtraction of NaN would leave the remaining time NaN for good, and a comparison such as
    // "NaN <= 0" is false, so the video would not end. A negative step would lengthen it. Both
    // must count as no time.
    ads_.Tick(std::numeric_limits<float>::quiet_NaN());
    ads_.Tick(-3.0f);
    EXPECT_FLOAT_EQ(ads_.VideoSecondsLeft(), 5.0f);
    // Exactly the time left: reaching zero ends the video, without a further frame.
    ads_.Tick(5.0f);
    EXPECT_EQ(results_, std::vector<bool>{true});

    ads_.SetVideoDuration(std::numeric_limits<float>::quiet_NaN());
    ads_.ShowRewardedVideo(Recorder());
    ads_.Tick(kFrame);
    EXPECT_EQ(results_, (std::vector<bool>{true, true})) << "a NaN duration must still end";
}

TEST(SimulatedAdsPackage, InitialiseIsRepeatableAndHarmless) {
    SimulatedAdsPackage ads("");
    // The request is remembered while nothing can fill it, and the banner appears after Initialize
    // without a second ShowBanner.
    ads.ShowBanner(BannerPosition::Top, BannerType::Standard);
    EXPECT_FALSE(ads.BannerVisible()) << "nothing fills before initialisation";
    ads.Initialize();
    // Given between two initialisations, so the repeats would be caught clearing the answer.
    ads.SetUserConsent(false);
    ads.Initialize();
    ads.Initialize();
    EXPECT_EQ(ads.InitializeCalls(), 3);
    EXPECT_TRUE(ads.IsInitialized());
    EXPECT_TRUE(ads.BannerVisible()) << "the banner asked for earlier appears";
    EXPECT_EQ(ads.BannerPlace(), BannerPosition::Top);
    EXPECT_TRUE(ads.IsUserConsentSet());
    EXPECT_FALSE(ads.GetUserConsent());
    EXPECT_TRUE(ads.IsRewardedVideoAvailable());
}

TEST(SimulatedAdsPackage, BannerFollowsShowAndHide) {
    SimulatedAdsPackage ads("");
    ads.Initialize();
    EXPECT_FALSE(ads.BannerVisible());
    ads.ShowBanner(BannerPosition::Top, BannerType::Standard);
    EXPECT_TRUE(ads.BannerVisible());
    ads.HideBanner();
    EXPECT_FALSE(ads.BannerVisible());
    // A second hide in a row must not add up: one ShowBanner afterwards brings the banner back.
    ads.HideBanner();
    ads.ShowBanner(BannerPosition::Top, BannerType::Standard);
    EXPECT_TRUE(ads.BannerVisible());
}

TEST(SimulatedAdsPackage, InterstitialsAreCountedAndCloseInALaterTick) {
    SimulatedAdsPackage ads("");
    ads.Initialize();
    int closed = 0;
    ads.ShowInterstitial([&] { ++closed; });
    // Shown without a callback, so the tick must get past a missing one; closed then reaches 1,
    // not 2.
    ads.ShowInterstitial();
    EXPECT_EQ(ads.InterstitialsShown(), 2);
    EXPECT_EQ(closed, 0);
    ads.Tick(kFrame);
    EXPECT_EQ(closed, 1);
    ads.SetNoFill(true);
    // Nothing is shown, so the count stays at 2, yet the close callback still arrives in the next
    // tick.
    ads.ShowInterstitial([&] { ++closed; });
    ads.Tick(kFrame);
    EXPECT_EQ(ads.InterstitialsShown(), 2);
    EXPECT_EQ(closed, 2) << "a caller waiting for the close is never left hanging";
}

}  // namespace
}  // namespace citydrive
