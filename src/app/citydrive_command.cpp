#include "app/citydrive_command.h"

#include <CLI/CLI.hpp>

#include <istream>
#include <memory>
#include <ostream>
#include <regex>

#include "app/app_services.h"
#include "app/audio_command.h"
#include "app/autopilot/demo_run.h"
#include "app/controls_reference.h"
#include "app/game_runner.h"
#include "app/play_window.h"
#include "app/prefs_tool.h"
#include "app/run_options.h"
#include "app/save_tool.h"
#include "app/scene_check_command.h"
#include "app/screenshot.h"
#include "platform/preference_store.h"
#include "platform/store_lock.h"

namespace citydrive {

namespace {

/// Scene names are plain identifiers, so no name reaches outside the scenes folder.
struct SceneNameValidator : public CLI::Validator {
    SceneNameValidator() {
        name_ = "SCENE";
        func_ = [](const std::string& name) {
            static const std::regex kPlain("[A-Za-z0-9_-]+");
            if (std::regex_match(name, kPlain)) return std::string();
            return "a scene name is made of letters, digits, '_' and '-' (got \"" + name + "\")";
        };
    }
};

/// Reads "WIDTHxHEIGHT"; false when it is not two whole numbers from 16 to 8192.
bool ParsePictureSize(const std::string& text, int& width, int& height) {
    static const std::regex kSize("([0-9]{2,4})x([0-9]{2,4})");
    std::smatch m;
    if (!std::regex_match(text, m, kSize)) return false;
    const int w = std::stoi(m[1].str()), h = std::stoi(m[2].str());
    if (w < 16 || h < 16 || w > 8192 || h > 8192) return false;
    width = w;
    height = h;
    return true;
}

struct PictureSizeValidator : public CLI::Validator {
    PictureSizeValidator() {
        name_ = "SIZE";
        func_ = [](const std::string& text) {
            int w = 0, h = 0;
            if (ParsePictureSize(text, w, h)) return std::string();
            return "a picture size is WIDTHxHEIGHT, each 16 to 8192 (got \"" + text + "\")";
        };
    }
};

/// What the parsed command line asks for.
struct Request {
    std::string command;  ///< "play", "demo", "save show", ...
    RunOptions run;
    bool json = false;
    std::string file;                     ///< save import
    std::string key;                      ///< prefs get / set / delete
    std::string kind;                     ///< prefs set
    std::string value;                    ///< prefs set
    ScreenshotOptions shot;               ///< screenshot
    std::string shotSize;                 ///< screenshot: WIDTHxHEIGHT
    std::string audioOut;                 ///< audio: the WAV file
    std::vector<std::string> sceneFiles;  ///< scene check
    uint32_t seed = 0;
};

/// An empty --prefs (an unset variable in a script) must not quietly become the player's own store: the
/// tools that delete and import would then work on it.
struct StorePathValidator : public CLI::Validator {
    StorePathValidator() {
        name_ = "PATH";
        func_ = [](const std::string& path) {
            if (path.find_first_not_of(" \t\r\n") != std::string::npos) return std::string();
            return std::string(
                "the path of the preference database is empty; leave --prefs out to use "
                "the player's own store");
        };
    }
};

void AddPrefsOption(CLI::App& app, Request& r) {
    app.add_option("--prefs", r.run.prefsPath, "Preference database (default: the player's own)")
        ->type_name("PATH")
        ->check(StorePathValidator());
}

void AddSeedOption(CLI::App& app, Request& r) {
    app.add_option("--seed", r.seed, "Seed of the game's random numbers (default: a fresh one, logged)")
        ->type_name("N");
}

/// Runs `work` on the store. A tool that changes the store takes it first, as a game does, so that it never
/// changes a store under a running game (whose next save would undo the change anyway); reading needs no
/// lock.
int WithStore(const Request& r, std::ostream& err, bool changes,
              const std::function<int(PreferenceStore&)>& work) {
    std::string error;
    std::shared_ptr<StoreLock> lock;
    if (changes && !(lock = TakePreferenceStore(r.run.prefsPath, error))) {
        err << "citydrive: " << error << "; nothing was changed\n";
        return 1;
    }
    std::shared_ptr<PreferenceStore> store = OpenPreferenceStore(r.run.prefsPath, error);
    if (!store) {
        err << "citydrive: " << error << "\n";
        return 1;
    }
    try {
        return work(*store);
    } catch (const PreferenceStoreError& e) {
        err << "citydrive: " << e.what() << "\n";
        return 1;
    }
}

/// Names the word that is neither a command nor an action of its command, so a typo gets a message about
/// itself (the parser would only say that a subcommand is required); empty when every word is known.
std::string UnknownCommandWord(const std::vector<std::string>& args) {
    struct Group {
        const char* command;
        std::vector<const char*> actions;
    };
    static const Group kGroups[] = {{"play", {}},
                                    {"demo", {}},
                                    {"save", {"show", "export", "import", "reset"}},
                                    {"prefs", {"list", "get", "set", "delete", "delete-all"}},
                                    {"screenshot", {}},
                                    {"audio", {}},
                                    {"scene", {"check"}}};
    auto join = [](const std::vector<const char*>& words) {
        std::string out;
        for (const char* w : words) out += (out.empty() ? "" : ", ") + std::string(w);
        return out;
    };
    size_t i = 0;
    auto nextWord = [&]() -> const std::string* {
        for (; i < args.size(); ++i) {
            if (args[i] == "--prefs") {
                ++i;  // and its value
                continue;
            }
            if (!args[i].empty() && args[i][0] == '-') continue;
            return &args[i++];
        }
        return nullptr;
    };
    const std::string* command = nextWord();
    if (!command) return {};
    for (const Group& g : kGroups) {
        if (*command != g.command) continue;
        if (g.actions.empty()) return {};
        const std::string* action = nextWord();
        if (!action) return {};
        for (const char* a : g.actions)
            if (*action == a) return {};
        return "unknown " + *command + " action \"" + *action + "\" (" + join(g.actions) + ")";
    }
    std::vector<const char*> commands;
    for (const Group& g : kGroups) commands.push_back(g.command);
    return "unknown command \"" + *command + "\" (" + join(commands) + ")";
}

}  // namespace

CitydriveCommand::CitydriveCommand(std::ostream& out, std::ostream& err, std::istream& in)
    : out_(out), err_(err), in_(in) {}

int CitydriveCommand::Run(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return Run(args);
}

int CitydriveCommand::Run(const std::vector<std::string>& args) {
    Request r;
    CLI::App app{"City driving game", "citydrive"};
    app.footer("\nControls in the game:\n" + ControlsReference());
    app.require_subcommand(1, 1);
    app.fallthrough();

    // play
    CLI::App* play = app.add_subcommand("play", "Play the game (in a window, or headless)");
    AddPrefsOption(*play, r);
    CLI::Option* sceneOpt = play->add_option("--scene", r.run.sceneName, "First scene by name")
                                ->type_name("NAME")
                                ->check(SceneNameValidator());
    play->add_option("--scene-file", r.run.sceneFile, "First scene from a scene file")
        ->type_name("PATH")
        ->check(CLI::ExistingFile)
        ->excludes(sceneOpt);
    play->add_flag("--offline", r.run.offline, "The network is unreachable");
    play->add_flag("--no-fill", r.run.noFill, "The ads package has no adverts to show");
    AddSeedOption(*play, r);
    play->add_flag("--headless", r.run.headless, "No window: fixed 1/60 s frames as fast as possible");
    play->add_flag("--verbose", r.run.verbose, "Echo the log's info lines too (warnings and errors always)");
    play->add_flag(
        "--touch", r.run.touch,
        "Show the on-screen touch controls (they also appear on the first touch; the mouse works them)");
    play->add_option("--script", r.run.scriptPath, "Timed input script (JSON list of steps)")
        ->type_name("FILE")
        ->check(CLI::ExistingFile);
    play->add_option("--record", r.run.recordPath, "Write this session's input as a script")
        ->type_name("FILE");
    play->add_option("--dump", r.run.dumpPath, "Write a JSON snapshot at the end")->type_name("FILE");
    play->add_option("--seconds", r.run.seconds, "Length of a headless run without a script (default 10)")
        ->type_name("S")
        ->check(CLI::Range(0.0, 86400.0));

    // demo
    CLI::App* demo = app.add_subcommand("demo", "Let the autopilot play every mission kind");
    demo->add_flag("--headless", r.run.headless, "No window: as fast as possible");
    demo->add_flag("--gamepad", r.run.demoGamepad,
                   "The autopilot plays with a game controller's buttons and sticks");
    AddPrefsOption(*demo, r);
    AddSeedOption(*demo, r);
    demo->add_option("--speed", r.run.speed, "Time multiplier in the window (default 1)")
        ->type_name("X")
        ->check(CLI::Range(0.01f, 100.0f));
    demo->add_option("--minutes", r.run.demoMinutes,
                     "Keep playing rounds until this many minutes of game time have passed, with a soak "
                     "report every minute (default: one round)")
        ->type_name("M")
        ->check(CLI::Range(0.1, 1440.0));

    // save
    CLI::App* save = app.add_subcommand("save", "Inspect and repair the save record");
    save->require_subcommand(1, 1);
    AddPrefsOption(*save, r);
    CLI::App* saveShow = save->add_subcommand("show", "Print the save record");
    saveShow->add_flag("--json", r.json, "As one JSON object");
    CLI::App* saveExport = save->add_subcommand("export", "Print the stored XML text as it is");
    CLI::App* saveImport =
        save->add_subcommand("import", "Store a save record read from a file ('-': standard input)");
    saveImport->add_option("FILE", r.file, "XML text, or the JSON of `save show --json`")->required();
    CLI::App* saveReset = save->add_subcommand("reset", "Delete the save record");

    // prefs
    CLI::App* prefs = app.add_subcommand("prefs", "Inspect the preference store");
    prefs->require_subcommand(1, 1);
    AddPrefsOption(*prefs, r);
    CLI::App* prefsList = prefs->add_subcommand("list", "Every key with its kind and value");
    CLI::App* prefsGet = prefs->add_subcommand("get", "The value of one key");
    prefsGet->add_option("KEY", r.key, "Preference key")->required();
    CLI::App* prefsSet = prefs->add_subcommand("set", "Store one value (KIND: int or text)");
    prefsSet->add_option("KEY", r.key, "Preference key")->required();
    prefsSet->add_option("KIND", r.kind, "int or text")->required();
    prefsSet->add_option("VALUE", r.value, "The value (an int in decimal, a text as given)")->required();
    CLI::App* prefsDelete = prefs->add_subcommand("delete", "Delete one key");
    prefsDelete->add_option("KEY", r.key, "Preference key")->required();
    CLI::App* prefsDeleteAll = prefs->add_subcommand("delete-all", "Delete every key");

    // screenshot
    CLI::App* shot = app.add_subcommand("screenshot", "Run a few frames headless and write a PNG");
    shot->add_option("--out", r.shot.outPath, "PNG file to write")->type_name("FILE.png")->required();
    CLI::Option* shotFrames =
        shot->add_option("--frames", r.shot.frames, "Frames to run before the picture (default 60)")
            ->type_name("N")
            ->check(CLI::Range(1, 1000000));
    shot->add_option("--script", r.shot.scriptPath,
                     "Input script to play first; the picture is taken when it ends")
        ->type_name("FILE")
        ->check(CLI::ExistingFile)
        ->excludes(shotFrames);
    shot->add_option("--camera", r.shot.camera,
                     "View: top or chase (default: the one last chosen in the game)")
        ->type_name("VIEW")
        ->check(CLI::IsMember({"top", "chase"}));
    shot->add_option("--size", r.shotSize, "Picture size in pixels (default 1280x720)")
        ->type_name("WxH")
        ->check(PictureSizeValidator());
    shot->add_flag("--flat", r.shot.flat, "Draw the flat 2D view instead of the 3D one");
    shot->add_flag("--touch", r.run.touch, "Show the on-screen touch controls");
    CLI::Option* shotScene = shot->add_option("--scene", r.run.sceneName, "Scene by name")
                                 ->type_name("NAME")
                                 ->check(SceneNameValidator());
    shot->add_option("--scene-file", r.run.sceneFile, "Scene from a scene file")
        ->type_name("PATH")
        ->check(CLI::ExistingFile)
        ->excludes(shotScene);
    AddPrefsOption(*shot, r);
    AddSeedOption(*shot, r);

    // audio
    CLI::App* audio =
        app.add_subcommand("audio", "Run the game headless and write what it sounds like as a WAV");
    audio->add_option("--out", r.audioOut, "WAV file to write (stereo, 44100 Hz)")
        ->type_name("FILE.wav")
        ->required();
    audio->add_option("--scene", r.run.sceneName, "First scene by name")
        ->type_name("NAME")
        ->check(SceneNameValidator());
    audio->add_option("--script", r.run.scriptPath, "Timed input script (JSON list of steps)")
        ->type_name("FILE")
        ->check(CLI::ExistingFile);
    audio
        ->add_option("--seconds", r.run.seconds,
                     "Length of the run (default: the script's, or 10 without a script)")
        ->type_name("S")
        ->check(CLI::Range(0.0, 3600.0));
    AddPrefsOption(*audio, r);
    AddSeedOption(*audio, r);

    // scene
    CLI::App* scene = app.add_subcommand("scene", "Scene file tools");
    scene->require_subcommand(1, 1);
    CLI::App* sceneCheck =
        scene->add_subcommand("check", "Load scene files as the game would, without running them");
    sceneCheck->add_option("FILE", r.sceneFiles, "Scene files")->required();

    for (CLI::App* sub : {save, prefs, scene}) sub->fallthrough();

    if (const std::string unknown = UnknownCommandWord(args); !unknown.empty()) {
        err_ << "citydrive: " << unknown << "\n"
             << "Run 'citydrive --help' for the usage.\n";
        return kBadArguments;
    }
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them last first
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e, out_, err_);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e, out_, err_);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e, out_, err_);
    } catch (const CLI::ParseError& e) {
        err_ << "citydrive: " << e.what() << "\n"
             << "Run 'citydrive --help' (or 'citydrive COMMAND --help') for the usage.\n";
        return kBadArguments;
    }

    for (CLI::App* sub : {play, demo, shot, audio})
        if (sub->parsed() && sub->count("--seed") > 0) r.run.seed = r.seed;

    if (play->parsed()) {
        if (r.run.seconds > 0.0 && !r.run.headless) {
            err_ << "citydrive: --seconds only applies to --headless runs\n";
            return kBadArguments;
        }
        GameRunner runner(r.run, err_);
        std::string error;
        if (!r.run.headless && !WindowCanOpen(error)) {
            err_ << "citydrive: no display to open a window on (" << error
                 << "); try `citydrive demo --headless`, or `citydrive play --headless`\n";
            return 1;
        }
        if (!runner.Start(error)) {
            err_ << "citydrive: " << error << "\n";
            return 1;
        }
        return r.run.headless ? runner.RunHeadless() : RunInWindow(runner, err_);
    }
    if (demo->parsed()) {
        // The autopilot plays in a store of its own: it never leaves its money, cars or finished levels in
        // the player's store unless a store is named.
        r.run.memoryPrefs = r.run.prefsPath.empty();
        return RunDemo(r.run, out_, err_);
    }
    if (save->parsed()) {
        const bool changes = saveImport->parsed() || saveReset->parsed();
        return WithStore(r, err_, changes, [&](PreferenceStore& store) {
            SaveTool tool(store, out_, err_);
            if (saveShow->parsed()) return tool.Show(r.json);
            if (saveExport->parsed()) return tool.Export();
            if (saveImport->parsed()) return tool.Import(r.file, in_);
            if (saveReset->parsed()) return tool.Reset();
            return kBadArguments;
        });
    }
    if (prefs->parsed()) {
        const bool changes = prefsSet->parsed() || prefsDelete->parsed() || prefsDeleteAll->parsed();
        return WithStore(r, err_, changes, [&](PreferenceStore& store) {
            PrefsTool tool(store, out_, err_);
            if (prefsList->parsed()) return tool.List();
            if (prefsGet->parsed()) return tool.Get(r.key);
            if (prefsSet->parsed()) return tool.Set(r.key, r.kind, r.value);
            if (prefsDelete->parsed()) return tool.Delete(r.key);
            if (prefsDeleteAll->parsed()) return tool.DeleteAll();
            return kBadArguments;
        });
    }
    if (shot->parsed()) {
        // A picture leaves no trace in the player's own store unless a store is named.
        r.run.memoryPrefs = r.run.prefsPath.empty();
        r.run.headless = true;
        r.run.echoLog = false;
        if (!r.shotSize.empty()) ParsePictureSize(r.shotSize, r.shot.width, r.shot.height);
        return TakeScreenshot(r.run, r.shot, out_, err_);
    }
    if (audio->parsed()) return RenderAudio(r.run, r.audioOut, out_, err_);
    if (sceneCheck->parsed()) return CheckSceneFiles(r.sceneFiles, out_, err_);
    return kBadArguments;
}

}  // namespace citydrive
