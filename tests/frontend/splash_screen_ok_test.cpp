// The consent splash: the wait, the privacy and advert-consent windows in their orders, the lost-save case,
// and the loading bar with its percentage rules.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/async_operation.h"
#include "engine/models/audio_source.h"
#include "engine/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "frontend/splash_screen_ok.h"
#include "frontend_fixture.h"
#include "platform/temp_dir.h"
#include "state/audio_manager.h"

namespace citydrive::testing {
namespace {

/// A scene folder with the game scene the splash loads.
class SceneFolder {
  public:
    // The folder lists Splash as a scene but holds no file for it, because the tests build the
    // splash in code. City is the one scene that is loaded from here.
    SceneFolder() {
        WriteFileBytes(dir / "build.json", R"(["Splash", "City"])");
        // Big enough that building it takes several frames.
        std::string city = R"({"objects": [{"id": "marker", "name": "City marker"})";
        for (int i = 0; i < 700; ++i) city += R"(, {"name": "Prop"})";
        WriteFileBytes(dir / "City.json", city + "]}");
    }
    const std::string& path() const { return dir.path(); }
    TempDir dir;
};

/// The splash scene as the game's first scene holds it, built in code.
struct SplashScene {
    SplashScreenOK* splash = nullptr;
    GameObject* panel = nullptr;
    GameObject* privacyWindow = nullptr;
    GameObject* adsWindow = nullptr;
    Button* confirm = nullptr;
    Toggle* checkbox = nullptr;
    Slider* bar = nullptr;
    Text* percent = nullptr;
    // The clip is empty and matters just by its identity: Clicks() counts the played sounds that
    // point to this very object.
    AudioClipRef click = std::make_shared<AudioClip>();

    // This builds the objects a scene file would hold and joins them by hand. The panel is the
    // parent of both windows, so hiding it hides them too, whatever their own flags say.
    explicit SplashScene(Scene& scene) {
        GameObject& audio = scene.CreateObject("Audio");
        audio.AddComponent<AudioSource>();
        audio.AddComponent<AudioManager>().buttonClicked = click;

        GameObject& root = scene.CreateObject("Splash");
        splash = &root.AddComponent<SplashScreenOK>();
        splash->NextSceneToLoad = "City";
        panel = &scene.CreateObject("GDPR", &root.transform());
        privacyWindow = &scene.CreateObject("Privacy", &panel->transform());
        adsWindow = &scene.CreateObject("Ads consent", &panel->transform());
        confirm = &scene.CreateObject("Confirm", &privacyWindow->transform()).AddComponent<Button>();
        // The confirm button starts locked to match the unticked box. From then on the checkbox
        // changes this through SetConfirmButtonInteractable.
        confirm->interactable = false;
        checkbox = &scene.CreateObject("Accept", &privacyWindow->transform()).AddComponent<Toggle>();
        // The listeners are entered by method name, as a scene's data would do it. The toggle
        // hands itself over as the argument, while the confirm call below carries an empty one.
        checkbox->onValueChanged.persistent.push_back({splash, "SetConfirmButtonInteractable", checkbox});
        confirm->onClick.persistent.push_back({splash, "ConfirmButtonPressed", {}});
        bar = &scene.CreateObject("Bar", &root.transform()).AddComponent<Slider>();
        percent = &scene.CreateObject("Percent", &root.transform()).AddComponent<Text>();
        splash->GDPRPanel = panel;
        splash->WindowGDPR = privacyWindow;
        splash->WindowUserConsentAds = adsWindow;
        splash->confirmButton = confirm;
        splash->loadingBar = bar;
        splash->percentText = percent;
        panel->SetActive(false);  // nothing but the splash until the wait is over
    }

    // Mixed stands for an open panel with both windows active or with neither. No test expects it,
    // so a wrong combination shows up as a failed comparison.
    enum class Shown { Nothing, Privacy, AdsConsent, Mixed };
    Shown shown() const {
        // The panel is asked first, because activeSelf on a window tells its own flag and not
        // whether a hidden parent keeps it off the screen.
        if (!panel->activeSelf()) return Shown::Nothing;
        if (privacyWindow->activeSelf() && !adsWindow->activeSelf()) return Shown::Privacy;
        if (adsWindow->activeSelf() && !privacyWindow->activeSelf()) return Shown::AdsConsent;
        return Shown::Mixed;
    }
};

// The splash is built after the save manager is awake and the scene folder is set, so a test can
// start running frames at once. Each test chooses which answers are already on record before the
// three seconds are over.
class SplashScreenOKTest : public FrontendTest {
  protected:
    SplashScreenOKTest() {
        engine.sceneManager().SetSceneDirectory(folder.path());
        WakeSaveManager();
        splash = std::make_unique<SplashScene>(engine.activeScene());
        // The count is taken at the end of the setup, so InitializeCallsHere() leaves out any call
        // made before the splash ran.
        initializeCallsBefore = ads->InitializeCalls();
    }

    int Clicks() {
        int n = 0;
        for (const PlayedSound& s : engine.audio().played()) n += s.clip == splash->click ? 1 : 0;
        return n;
    }
    int InitializeCallsHere() const { return ads->InitializeCalls() - initializeCallsBefore; }
    bool InCity() { return engine.activeScene().name() == "City"; }
    /// Frames until the load has replaced the splash (at most two seconds).
    void RunUntilCity() {
        for (int i = 0; i < 120 && !InCity(); ++i) Frame();
    }

    SceneFolder folder;
    std::unique_ptr<SplashScene> splash;
    int initializeCallsBefore = 0;
};

using Shown = SplashScene::Shown;

TEST_F(SplashScreenOKTest, FirstRunShowsThePrivacyWindowAfterThreeSeconds) {
    // The checks at 2.9 and 3.1 seconds lie on either side of the three-second wait. The tenth of
    // a second to spare absorbs rounding in the frame times.
    RunFor(2.9f);
    EXPECT_EQ(splash->shown(), Shown::Nothing);
    RunFor(0.2f);
    EXPECT_EQ(splash->shown(), Shown::Privacy);
    EXPECT_EQ(splash->splash->asyncLoad, nullptr);

    EXPECT_FALSE(splash->confirm->Click()) << "not before the box is ticked";
    ASSERT_TRUE(splash->checkbox->Click());
    EXPECT_TRUE(splash->confirm->interactable);
    ASSERT_TRUE(splash->checkbox->Click());
    EXPECT_FALSE(splash->confirm->interactable);
    // The two ticks of the box make a sound each. The press on the locked confirm button before
    // them returned false and adds nothing to the count.
    EXPECT_EQ(Clicks(), 2);
    RunFor(5.0f);
    EXPECT_EQ(splash->shown(), Shown::Privacy) << "no way past the window but accepting";
}

TEST_F(SplashScreenOKTest, ConfirmWritesTheAcceptanceBeforeTheAdvertQuestion) {
    RunFor(3.1f);
    splash->checkbox->Click();
    ASSERT_TRUE(splash->confirm->Click());
    // The acceptance is in the store while the advert question is still open. A player who quits
    // at this point therefore does not have to accept the policy again.
    EXPECT_EQ(Stored().userAcceptedPrivacyPolicy, 3);
    EXPECT_EQ(splash->shown(), Shown::AdsConsent);
    EXPECT_EQ(splash->splash->asyncLoad, nullptr);
    EXPECT_EQ(Clicks(), 2);
    EXPECT_EQ(Stored().userConsentPersonalisedAds, 0) << "the splash never writes the record's consent field";

    // The player quits here; the next run asks the advert question straight after the wait.
    engine.Destroy(SaveManager::Instance->gameObject());
    // SaveManager::Instance is shared by both engines, so the first manager is destroyed before
    // the second one is made. The new engine gets the same store and ads package and nothing else,
    // so it knows just what the first run left in those two.
    Engine next;
    next.services().SetPreferences(store);
    next.services().SetAds(ads);
    next.activeScene().CreateObject("SaveManager").AddComponent<SaveManager>();
    SplashScene again(next.activeScene());
    next.RunFor(2.9f);
    EXPECT_EQ(again.shown(), Shown::Nothing);
    next.RunFor(0.2f);
    EXPECT_EQ(again.shown(), Shown::AdsConsent);
}

TEST_F(SplashScreenOKTest, EitherAdvertAnswerIsRecordedAndStartsTheLoad) {
    struct Case {
        void (SplashScreenOK::*press)();
        bool personalised;
    };
    for (const Case& c : std::vector<Case>{{&SplashScreenOK::PersonalizedAdsButtonPressed, true},
                                           {&SplashScreenOK::NonPersonalizedAdsButtonPressed, false}}) {
        SCOPED_TRACE(c.personalised ? "personalised" : "non-personalised");
        // Each case runs from a fresh splash, policy already accepted, no advert answer yet.
        ads = std::make_shared<SimulatedAdsPackage>("");
        // The package remembers its answer, so each case needs a new one; with the old one the
        // second pass would skip the question. A new package also starts its count at zero, which
        // is why InitializeCalls() is compared with 1 directly below.
        engine.services().SetAds(ads);
        const SimulatedAdsPackage& fresh = *ads;
        SaveManager::Instance->PrivacyPolicyAccepted();
        engine.ChangeScene(std::make_unique<Scene>(engine, "Splash", 0));
        splash = std::make_unique<SplashScene>(engine.activeScene());
        RunFor(3.1f);
        ASSERT_EQ(splash->shown(), Shown::AdsConsent);

        (splash->splash->*c.press)();
        // No frame has run since the button was pressed. The answer, the initialisation, the
        // closing of the panel and the start of the load all happen within that one call.
        EXPECT_TRUE(fresh.IsUserConsentSet());
        EXPECT_EQ(fresh.GetUserConsent(), c.personalised);
        EXPECT_EQ(fresh.InitializeCalls(), 1);
        EXPECT_EQ(splash->shown(), Shown::Nothing);
        ASSERT_NE(splash->splash->asyncLoad, nullptr);
        RunUntilCity();
        EXPECT_TRUE(InCity());
    }
}

TEST_F(SplashScreenOKTest, AnAdvertAnswerThatOutlivedTheSaveRecordIsNotAskedAgain) {
    ads->SetUserConsent(false);  // answered in an earlier run; the save record was lost since
    RunFor(3.1f);
    EXPECT_EQ(splash->shown(), Shown::Privacy);
    splash->checkbox->Click();
    splash->confirm->Click();
    // Confirming the policy finds the older advert answer, so it closes the panel and starts the
    // load in the same call instead of opening the second window.
    EXPECT_EQ(splash->shown(), Shown::Nothing);
    EXPECT_NE(splash->splash->asyncLoad, nullptr);
    EXPECT_EQ(InitializeCallsHere(), 0) << "this screen does not initialise the package on this path";
    RunUntilCity();
    EXPECT_TRUE(InCity());
    EXPECT_EQ(Stored().userAcceptedPrivacyPolicy, 3);
}

TEST_F(SplashScreenOKTest, WithBothAnswersTheSplashGoesStraightToLoading) {
    SaveManager::Instance->PrivacyPolicyAccepted();
    ads->SetUserConsent(true);
    RunFor(2.9f);
    EXPECT_EQ(splash->splash->asyncLoad, nullptr);
    RunFor(0.2f);
    EXPECT_EQ(splash->shown(), Shown::Nothing);
    ASSERT_NE(splash->splash->asyncLoad, nullptr);
    // On this path the splash initialises the package itself, exactly once, unlike the path above
    // where the policy had to be confirmed first.
    EXPECT_EQ(InitializeCallsHere(), 1);
    RunUntilCity();
    EXPECT_TRUE(InCity());
}

TEST_F(SplashScreenOKTest, ProgressShowsTheBarAtProgressOverNineTenthsAndTheTextUpTo89ThenFull) {
    struct Case {
        float progress;
        float bar;
        const char* text;
    };
    // The bar shows the progress divided by 0.9 and stops at 1, so 0.45 gives 0.5. The text uses
    // the progress itself, cut to whole percent: 0.45 gives 45% and 0.8999 gives 89%. From 0.9 on
    // it reads 100%, so the values from 90 to 99 do not appear.
    const std::vector<Case> cases{
        {0.0f, 0.0f, "0%"},   {0.45f, 0.5f, "45%"},  {0.5f, 0.5555556f, "50%"}, {0.8999f, 0.9998889f, "89%"},
        {0.9f, 1.0f, "100%"}, {0.95f, 1.0f, "100%"}, {1.0f, 1.0f, "100%"},
    };
    for (const Case& c : cases) {
        splash->splash->ShowProgress(c.progress);
        EXPECT_FLOAT_EQ(splash->bar->value(), c.bar) << c.progress;
        EXPECT_EQ(splash->percent->text, c.text) << c.progress;
    }
}

TEST_F(SplashScreenOKTest, ARealLoadClimbsFrameByFrameAndEndsAtOneHundred) {
    SaveManager::Instance->PrivacyPolicyAccepted();
    ads->SetUserConsent(true);
    RunFor(2.9f);
    // The wait ends shortly after 2.9 seconds. Going on frame by frame, instead of in one longer
    // run, catches the load in its first frame, so its early progress can still be followed.
    for (int i = 0; i < 12 && !splash->splash->asyncLoad; ++i) Frame();
    // This copy shares ownership of the operation, so its progress can be read without depending
    // on the splash to keep it.
    const std::shared_ptr<AsyncOperation> load = splash->splash->asyncLoad;
    ASSERT_NE(load, nullptr);
    std::vector<std::string> texts;  // the text as each frame left it, the splash's last frame included
    while (texts.size() < 240) {
        // The progress is read before the frame, because the splash shows the value that the load
        // had when the frame began.
        const float p = load->progress();
        Frame();
        texts.push_back(splash->percent->text);
        // The last frame adds its text to the list but leaves before the bar check. The value read
        // before that frame may still be below the end, while the splash finishes on 100%.
        if (InCity()) break;
        EXPECT_FLOAT_EQ(splash->bar->value(), std::min(p / 0.9f, 1.0f));
    }
    ASSERT_TRUE(InCity());
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts.back(), "100%");
    for (const std::string& t : texts) {
        // std::stoi reads the leading digits and stops at the percent sign, so "89%" becomes 89.
        const int value = std::stoi(t);
        EXPECT_TRUE(value <= 89 || value == 100) << t;
    }
}

TEST_F(SplashScreenOKTest, QuitAndThePolicyLink) {
    splash->splash->OpenURL("https://example.com/privacy");
    EXPECT_EQ(links->Opened(), std::vector<std::string>{"https://example.com/privacy"});
    // A file address is turned down: the list of opened links keeps its single entry and the
    // refusal is logged.
    splash->splash->OpenURL("file:///etc/passwd");
    EXPECT_EQ(links->Opened().size(), 1u);
    EXPECT_TRUE(engine.log().Contains("could not open"));
    splash->splash->QuitAppButtonPressed();
    EXPECT_TRUE(application->QuitRequested());
}

}  // namespace
}  // namespace citydrive::testing
