/*
 * Turns a command line into one filled-in Request and passes it to the function that carries out
 * the chosen command. A static table holds the commands and their action words; Run builds a CLI11
 * parser for each entry, and the declare functions bind options to fields of the Request, so those
 * fields are ready once parsing succeeds. Validators check option values during the parse, before
 * a command starts. The save and prefs tools then reach their store through WithStore, which takes
 * the lock first for a changing action and turns store errors into exit code 1. Output and input
 * go through the streams given to the constructor.
 */
#include "app/citydrive_command.h"

#include <CLI/CLI.hpp>

#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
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
#include "state/day_clock.h"

namespace citydrive {

namespace {

/// Scene names are plain identifiers, so no name reaches outside the scenes folder.
struct SceneNameValidator : public CLI::Validator {
    // CLI11 reads an empty string from the check as acceptance and other text as the error to
    // report; the validators below follow the same convention.
    SceneNameValidator() {
        name_ = "SCENE";
        func_ = [](const std::string& name) {
            // The match covers the whole text, so "city/../x" fails at its first '/', and the '+'
            // makes an empty name fail as well.
            static const std::regex kPlain("[A-Za-z0-9_-]+");
            if (std::regex_match(name, kPlain)) return std::string();
            return "a scene name is made of letters, digits, '_' and '-' (got \"" + name + "\")";
        };
    }
};

/// Reads "WIDTHxHEIGHT"; false when it is not two whole numbers from 16 to 8192.
bool ParsePictureSize(const std::string& text, int& width, int& height) {
    // Two to four digits on each side: "1280x720" splits into 1280 and 720, while "8x720",
    // "1280X720" and "12800x720" do not match at all.
    static const std::regex kSize("([0-9]{2,4})x([0-9]{2,4})");
    std::smatch m;
    if (!std::regex_match(text, m, kSize)) return false;
    // The pattern leaves at most four digits, so std::stoi can neither overflow nor throw here.
    // The range test is still needed: "15x9000" fits the pattern but both its numbers are out of
    // range.
    const int w = std::stoi(m[1].str()), h = std::stoi(m[2].str());
    if (w < 16 || h < 16 || w > 8192 || h > 8192) return false;
    // The outputs are written only once both numbers have passed, so on false the caller's values
    // stay as they were.
    width = w;
    height = h;
    return true;
}

// Checks with the same function that RunScreenshot later uses to read the size, so a text accepted
// here parses there too. The numbers found here are thrown away.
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

/// A number from `low` to `high`, never NaN or an infinity: the range test alone would let NaN through
/// (every comparison with it is false), and a run of NaN seconds or at NaN speed has no meaning.
struct FiniteRangeValidator : public CLI::Validator {
    // Both limits belong to the range. They are captured by value because the check runs during
    // the parse, long after this constructor has returned.
    FiniteRangeValidator(double low, double high) {
        name_ = "FINITE";
        func_ = [low, high](const std::string& text) {
            char* end = nullptr;
            errno = 0;
            const double value = std::strtod(text.c_str(), &end);
            // strtod stops at the first character it can't use, so for "10s" `end` points at the
            // 's' and the text is refused. An empty text needs its own test: there `end` equals
            // both the start and the end of the text, which would look like a complete number.
            const bool whole = !text.empty() && end == text.c_str() + text.size();
            // This refuses the words "nan" and "inf", which strtod accepts, and also a number too
            // large for a double, such as "1e999", which it returns as an infinity.
            if (!whole || !std::isfinite(value)) return "a number is needed (got \"" + text + "\")";
            if (value < low || value > high) {
                return fmt::format("{} is not from {} to {}", text, low, high);
            }
            return std::string();
        };
    }
};

/// What the parsed command line asks for.
struct Request {
    std::string command;  ///< "play", "demo", "save show", ...
    // Shared by the commands that run the game; the store tools use only its prefsPath.
    RunOptions run;
    bool json = false;
    std::string file;                     ///< save import
    std::string key;                      ///< prefs get / set / delete
    std::string kind;                     ///< prefs set
    std::string value;                    ///< prefs set
    ScreenshotOptions shot;               ///< screenshot
    // Kept as text after the check and turned into the width and height of `shot` by
    // RunScreenshot.
    std::string shotSize;                 ///< screenshot: WIDTHxHEIGHT
    std::string shotTime;                 ///< screenshot: HH:MM
    std::string audioOut;                 ///< audio: the WAV file
    std::vector<std::string> sceneFiles;  ///< scene check
    // Kept apart from run.seed: Run copies it over only when --seed was on the line, so that a
    // given 0 differs from no seed at all.
    uint32_t seed = 0;
};

/// A time of day for --time: "HH:MM" from 00:00 to 23:59.
struct ClockValidator : public CLI::Validator {
    ClockValidator() {
        name_ = "HH:MM";
        func_ = [](const std::string& text) {
            // Only the verdict and the error text matter here; the hour is read again in
            // RunScreenshot.
            float hour = 0;
            std::string error;
            return DayClock::ParseClock(text, hour, error) ? std::string() : error;
        };
    }
};

/// An empty --prefs (an unset variable in a script) must not quietly become the player's own store: the
/// tools that delete and import would then work on it.
struct StorePathValidator : public CLI::Validator {
    StorePathValidator() {
        name_ = "PATH";
        func_ = [](const std::string& path) {
            // A path of nothing but blanks counts as empty too: the search then finds no other
            // character and returns npos.
            if (path.find_first_not_of(" \t\r\n") != std::string::npos) return std::string();
            return std::string(
                "the path of the preference database is empty; leave --prefs out to use "
                "the player's own store");
        };
    }
};

// Has the signature of a table entry's `declare`, so the save and prefs commands name it there
// directly. The option belongs to the command, not to its actions; an action passes it up by
// fallthrough.
void AddPrefsOption(CLI::App& app, Request& r) {
    app.add_option("--prefs", r.run.prefsPath, "Preference database (default: the player's own)")
        ->type_name("PATH")
        ->check(StorePathValidator());
}

// Run looks this option up by the name "--seed", so the two must change together.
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
    // Declared before the store, so on return this function lets go of the store first and of the
    // lock last, and the lock covers the whole of `work`. It stays null for a reading action,
    // which skips both refusals below.
    std::shared_ptr<StoreLock> lock;
    if (changes && !(lock = TakePreferenceStore(r.run.prefsPath, error))) {
        err << "citydrive: " << error << "; nothing was changed\n";
        return 1;
    }
    // Taking the store can fail in two ways: no lock object at all, with the reason in `error`, or
    // an object that isn't held, with the reason in its note. Either one stops a changing action
    // before the store is opened.
    if (lock && !lock->held()) {
        err << "citydrive: the preference store is read-only for now: " << lock->note()
            << "; nothing was changed\n";
        return 1;
    }
    // A warning is printed and the work goes on; only a null store ends the command here.
    std::shared_ptr<PreferenceStore> store =
        OpenPreferenceStore(r.run.prefsPath, error,
                            [&err](const std::string& warning) { err << "warning: " << warning << "\n"; });
    if (!store) {
        err << "citydrive: " << error << "\n";
        return 1;
    }
    // Only PreferenceStoreError becomes a message and exit code 1; an exception of another type
    // passes through to the caller.
    try {
        return work(*store);
    } catch (const PreferenceStoreError& e) {
        err << "citydrive: " << e.what() << "\n";
        return 1;
    }
}

/// The streams a command writes to and reads from.
struct Io {
    // References only: the streams belong to whoever made the CitydriveCommand, and an Io lives no
    // longer than one Run.
    std::ostream& out;
    std::ostream& err;
    std::istream& in;
};

/// An action word of a command ("save show", "prefs delete"): how it declares its options, whether it changes
/// the store (and so takes it first), and what runs it, on the store for the store tools.
struct ActionEntry {
    const char* name;
    const char* description;
    bool changesStore;
    // Null when the action has no options of its own. Both members are plain function pointers, so
    // the lambdas in the table can't capture anything and must get what they need from their
    // parameters.
    void (*declare)(CLI::App& action, Request& r);
    // `store` is null for an action that is run without WithStore, as `scene check` is.
    int (*run)(Request& r, Io& io, PreferenceStore* store);
};

/// One command of the line: its word, its action words (none when it takes none), how it declares its
/// options, and what runs it once the line is parsed (`action` is the one given, or null).
struct CommandEntry {
    const char* name;
    const char* description;
    std::vector<ActionEntry> actions;
    // Null when the command has no options of its own, as for `scene`.
    void (*declare)(CLI::App& command, Request& r);
    int (*run)(Request& r, Io& io, const ActionEntry* action);
};

/// A store tool's action on the store, taken first when the action changes it.
int RunOnStore(Request& r, Io& io, const ActionEntry* action) {
    // The lambda may capture by reference because WithStore calls it before returning. `action` is
    // used without a test: Run returns early when a command with actions got none.
    return WithStore(r, io.err, action->changesStore,
                     [&](PreferenceStore& store) { return action->run(r, io, &store); });
}

/// --scene NAME or --scene-file PATH (never both); `what` starts their help lines.
void AddSceneOptions(CLI::App& command, Request& r, const std::string& what) {
    // The option is kept so that --scene-file can exclude it; giving both is then a parse error,
    // in either order.
    CLI::Option* byName = command.add_option("--scene", r.run.sceneName, what + " by name")
                              ->type_name("NAME")
                              ->check(SceneNameValidator());
    command.add_option("--scene-file", r.run.sceneFile, what + " from a scene file")
        ->type_name("PATH")
        ->check(CLI::ExistingFile)
        ->excludes(byName);
}

void DeclarePlay(CLI::App& play, Request& r) {
    AddPrefsOption(play, r);
    AddSceneOptions(play, r, "First scene");
    play.add_flag("--offline", r.run.offline, "The network is unreachable");
    play.add_flag("--no-fill", r.run.noFill, "The ads package has no adverts to show");
    AddSeedOption(play, r);
    play.add_flag("--headless", r.run.headless, "No window: fixed 1/60 s frames as fast as possible");
    play.add_flag("--verbose", r.run.verbose, "Echo the log's info lines too (warnings and errors always)");
    play.add_flag(
        "--touch", r.run.touch,
        "Show the on-screen touch controls (they also appear on the first touch; the mouse works them)");
    play.add_option("--script", r.run.scriptPath, "Timed input script (JSON list of steps)")
        ->type_name("FILE")
        ->check(CLI::ExistingFile);
    play.add_option("--record", r.run.recordPath, "Write this session's input as a script")
        ->type_name("FILE");
    play.add_option("--dump", r.run.dumpPath, "Write a JSON snapshot at the end")->type_name("FILE");
    // At most 86400 s, one day of game time. RunPlay refuses a positive length without --headless,
    // a rule between two options that the range check here can't express.
    play.add_option("--seconds", r.run.seconds, "Length of a headless run without a script (default 10)")
        ->type_name("S")
        ->check(FiniteRangeValidator(0.0, 86400.0));
#ifdef CITYDRIVE_DEVELOPER_TOOLS
    // Declared only in developer builds; in another build the parser doesn't know the flag and the
    // line ends with exit code 2.
    play.add_flag(
        "--developer-tools", r.run.developerTools,
        "Switch on the developer tools that erase stored data: Ctrl+Shift+D asks, and pressed again "
        "within 5 s deletes every preference, the save included (developer builds only; off "
        "otherwise, `make run` included)");
#endif
}

int RunPlay(Request& r, Io& io, const ActionEntry*) {
    // Tested before the runner is made, so a contradictory line fails with the exit code for bad
    // arguments and starts nothing.
    if (r.run.seconds > 0.0 && !r.run.headless) {
        io.err << "citydrive: --seconds only applies to --headless runs\n";
        return CitydriveCommand::kBadArguments;
    }
    // On the heap: a browser's frame callback drives the run after this function's stack has gone.
    auto runner = std::make_unique<GameRunner>(r.run, io.err);
    std::string error;
    // Asked before Start, so a machine without a display gets this hint before the game is set up.
    // A headless run skips the question, since `&&` stops at its first half.
    if (!r.run.headless && !WindowCanOpen(error)) {
        io.err << "citydrive: no display to open a window on (" << error
               << "); try `citydrive demo --headless`, or `citydrive play --headless`\n";
        return 1;
    }
    if (!runner->Start(error)) {
        io.err << "citydrive: " << error << "\n";
        return 1;
    }
    return r.run.headless ? runner->RunHeadless() : RunInWindow(*runner, io.err);
}

void DeclareDemo(CLI::App& demo, Request& r) {
    demo.add_flag("--headless", r.run.headless, "No window: as fast as possible");
    demo.add_flag("--gamepad", r.run.demoGamepad,
                  "The autopilot plays with a game controller's buttons and sticks");
    AddPrefsOption(demo, r);
    AddSeedOption(demo, r);
    // The lower limit is above zero, so a multiplier that would stop time altogether is refused.
    demo.add_option("--speed", r.run.speed, "Time multiplier in the window (default 1)")
        ->type_name("X")
        ->check(FiniteRangeValidator(0.01, 100.0));
    // From 0.1 minutes (6 s) to 1440 minutes (one day).
    demo.add_option("--minutes", r.run.demoMinutes,
                    "Keep playing rounds until this many minutes of game time have passed, with a soak "
                    "report every minute (default: one round)")
        ->type_name("M")
        ->check(FiniteRangeValidator(0.1, 1440.0));
}

int RunDemoCommand(Request& r, Io& io, const ActionEntry*) {
    // The autopilot plays in a store of its own: it never leaves its money, cars or finished levels in the
    // player's store unless a store is named.
    r.run.memoryPrefs = r.run.prefsPath.empty();
    return RunDemo(r.run, io.out, io.err);
}

void DeclareScreenshot(CLI::App& shot, Request& r) {
    shot.add_option("--out", r.shot.outPath, "PNG file to write")->type_name("FILE.png")->required();
    // Kept for the exclusion below: a script decides by its own end when the picture is taken, so
    // a frame count beside it would contradict it.
    CLI::Option* shotFrames =
        shot.add_option("--frames", r.shot.frames, "Frames to run before the picture (default 60)")
            ->type_name("N")
            ->check(CLI::Range(1, 1000000));
    shot.add_option("--script", r.shot.scriptPath,
                    "Input script to play first; the picture is taken when it ends")
        ->type_name("FILE")
        ->check(CLI::ExistingFile)
        ->excludes(shotFrames);
    shot.add_option("--camera", r.shot.camera,
                    "View: top or chase (default: the one last chosen in the game)")
        ->type_name("VIEW")
        ->check(CLI::IsMember({"top", "chase"}));
    // --size and --time land in text fields of the Request; RunScreenshot turns them into numbers,
    // and only when they were given.
    shot.add_option("--size", r.shotSize, "Picture size in pixels (default 1280x720)")
        ->type_name("WxH")
        ->check(PictureSizeValidator());
    shot.add_option("--time", r.shotTime,
                    "Hour of the day to picture, 00:00 to 23:59 (default: the game's clock, which starts "
                    "at 08:00 and runs a day in 24 minutes, or the hour fixed in Settings)")
        ->type_name("HH:MM")
        ->check(ClockValidator());
    shot.add_flag("--flat", r.shot.flat, "Draw the flat 2D view instead of the 3D one");
    shot.add_flag("--touch", r.run.touch, "Show the on-screen touch controls");
    AddSceneOptions(shot, r, "Scene");
    AddPrefsOption(shot, r);
    AddSeedOption(shot, r);
}

int RunScreenshot(Request& r, Io& io, const ActionEntry*) {
    // A picture leaves no trace in the player's own store unless a store is named.
    r.run.memoryPrefs = r.run.prefsPath.empty();
    // These settings are forced after the parse, so they hold whatever the options left in `run`.
    r.run.headless = true;
    r.run.echoLog = false;
    // The result can be ignored because PictureSizeValidator has already accepted the text:
    // "640x480" sets width 640 and height 480. Without --size the defaults in `shot` stay.
    if (!r.shotSize.empty()) ParsePictureSize(r.shotSize, r.shot.width, r.shot.height);
    if (float hour = 0; !r.shotTime.empty()) {
        std::string error;
        // Set only when --time was given, so that leaving it out still means the game's own clock
        // or the hour fixed in Settings.
        if (DayClock::ParseClock(r.shotTime, hour, error)) r.shot.hour = hour;
    }
    return TakeScreenshot(r.run, r.shot, io.out, io.err);
}

// Offers only --scene, not --scene-file, so it doesn't use AddSceneOptions.
void DeclareAudio(CLI::App& audio, Request& r) {
    audio.add_option("--out", r.audioOut, "WAV file to write (stereo, 44100 Hz)")
        ->type_name("FILE.wav")
        ->required();
    audio
        .add_option("--scene", r.run.sceneName,
                    std::string("First scene by name (default: ") + kAudioFirstScene +
                        "; the Splash before it is silent)")
        ->type_name("NAME")
        ->check(SceneNameValidator());
    audio.add_option("--script", r.run.scriptPath, "Timed input script (JSON list of steps)")
        ->type_name("FILE")
        ->check(CLI::ExistingFile);
    // At most 3600 s, one hour of sound, against a day for `play`.
    audio
        .add_option("--seconds", r.run.seconds,
                    "Length of the run (default: the script's, or 10 without a script)")
        ->type_name("S")
        ->check(FiniteRangeValidator(0.0, 3600.0));
    AddPrefsOption(audio, r);
    AddSeedOption(audio, r);
}

/// Every command, in the order of the usage text.
const std::vector<CommandEntry>& Commands() {
    // Built on the first call and never changed afterwards, so the pointers that Run takes to its
    // actions stay valid. The order also matters beyond the usage text: Run pairs its parsers with
    // these entries by index.
    static const std::vector<CommandEntry> kCommands{
        {"play", "Play the game (in a window, or headless)", {}, DeclarePlay, RunPlay},
        {"demo", "Let the autopilot play every mission kind", {}, DeclareDemo, RunDemoCommand},
        {"save",
         "Inspect and repair the save record",
         {{"show", "Print the save record", false,
           [](CLI::App& a, Request& r) { a.add_flag("--json", r.json, "As one JSON object"); },
           [](Request& r, Io& io, PreferenceStore* s) { return SaveTool(*s, io.out, io.err).Show(r.json); }},
          {"export", "Print the stored XML text as it is", false, nullptr,
           [](Request&, Io& io, PreferenceStore* s) { return SaveTool(*s, io.out, io.err).Export(); }},
          {"import", "Store a save record read from a file ('-': standard input)", true,
           [](CLI::App& a, Request& r) {
               a.add_option("FILE", r.file, "XML text, or the JSON of `save show --json`")->required();
           },
           [](Request& r, Io& io, PreferenceStore* s) {
               // The input stream goes along for the file name '-', so the tool needn't reach for
               // the process's standard input itself.
               return SaveTool(*s, io.out, io.err).Import(r.file, io.in);
           }},
          {"reset", "Delete the save record", true, nullptr,
           [](Request&, Io& io, PreferenceStore* s) { return SaveTool(*s, io.out, io.err).Reset(); }}},
         AddPrefsOption,
         RunOnStore},
        {"prefs",
         "Inspect the preference store",
         {{"list", "Every key with its kind and value", false, nullptr,
           [](Request&, Io& io, PreferenceStore* s) { return PrefsTool(*s, io.out, io.err).List(); }},
          {"get", "The value of one key", false,
           [](CLI::App& a, Request& r) { a.add_option("KEY", r.key, "Preference key")->required(); },
           [](Request& r, Io& io, PreferenceStore* s) { return PrefsTool(*s, io.out, io.err).Get(r.key); }},
          {"set", "Store one value (KIND: int or text)", true,
           [](CLI::App& a, Request& r) {
               // Positional words are filled in the order they are declared: `prefs set K int 5`
               // gives key "K", kind "int" and value "5". Moving these lines would change the
               // meaning of the command line.
               a.add_option("KEY", r.key, "Preference key")->required();
               // No validator is attached, so PrefsTool::Set receives the kind exactly as typed.
               a.add_option("KIND", r.kind, "int or text")->required();
               a.add_option("VALUE", r.value, "The value (an int in decimal, a text as given)")->required();
           },
           [](Request& r, Io& io, PreferenceStore* s) {
               return PrefsTool(*s, io.out, io.err).Set(r.key, r.kind, r.value);
           }},
          {"delete", "Delete one key", true,
           [](CLI::App& a, Request& r) { a.add_option("KEY", r.key, "Preference key")->required(); },
           [](Request& r, Io& io, PreferenceStore* s) {
               return PrefsTool(*s, io.out, io.err).Delete(r.key);
           }},
          {"delete-all", "Delete every key", true, nullptr,
           [](Request&, Io& io, PreferenceStore* s) { return PrefsTool(*s, io.out, io.err).DeleteAll(); }}},
         AddPrefsOption,
         RunOnStore},
        {"screenshot", "Run a few frames headless and write a PNG", {}, DeclareScreenshot, RunScreenshot},
        {"audio",
         "Run the game headless and write what it sounds like as a WAV",
         {},
         DeclareAudio,
         [](Request& r, Io& io, const ActionEntry*) {
             return RenderAudio(r.run, r.audioOut, io.out, io.err);
         }},
        {"scene",
         "Scene file tools",
         {{"check", "Load scene files as the game would, without running them", false,
           [](CLI::App& a, Request& r) { a.add_option("FILE", r.sceneFiles, "Scene files")->required(); },
           [](Request& r, Io& io, PreferenceStore*) {
               // Needs no preference store: the command's run function below calls this directly
               // with a null store instead of going through RunOnStore.
               return CheckSceneFiles(r.sceneFiles, io.out, io.err);
           }}},
         nullptr,
         [](Request& r, Io& io, const ActionEntry* action) { return action->run(r, io, nullptr); }},
    };
    return kCommands;
}

/// Names the word that is neither a command nor an action of its command, so a typo gets a message about
/// itself (the parser would only say that a subcommand is required); empty when every word is known.
std::string UnknownCommandWord(const std::vector<std::string>& args) {
    auto join = [](const std::vector<std::string>& words) {
        std::string out;
        for (const std::string& w : words) out += (out.empty() ? "" : ", ") + w;
        return out;
    };
    // Shared by both calls of nextWord, so the search for the action goes on just after the
    // command.
    size_t i = 0;
    // Returns a pointer into `args`, or null when no word is left.
    auto nextWord = [&]() -> const std::string* {
        for (; i < args.size(); ++i) {
            if (args[i] == "--prefs") {
                // Without this skip the path would pass for a word: in `save --prefs p.db show`
                // the action would seem to be "p.db". The form --prefs=p.db is a single argument
                // and is skipped by the dash test below. A --prefs at the very end only moves `i`
                // past the size, which ends the loop.
                ++i;  // and its value
                continue;
            }
            // An empty argument isn't an option, so it counts as a word and is reported as unknown
            // where a command or action is expected.
            if (!args[i].empty() && args[i][0] == '-') continue;
            return &args[i++];
        }
        return nullptr;
    };
    const std::string* command = nextWord();
    // No word at all, as in a bare `citydrive --help`, is left to the parser.
    if (!command) return {};
    std::vector<std::string> commands;
    for (const CommandEntry& c : Commands()) {
        // Names are gathered while searching; the list is complete exactly when no command
        // matched, which is when the last line needs it.
        commands.push_back(c.name);
        if (*command != c.name) continue;
        // Further words of a command without actions are the parser's to judge, and so is a
        // missing action just below.
        if (c.actions.empty()) return {};
        const std::string* action = nextWord();
        if (!action) return {};
        std::vector<std::string> actions;
        for (const ActionEntry& a : c.actions) {
            if (*action == a.name) return {};
            actions.push_back(a.name);
        }
        // For `save shwo` this gives: unknown save action "shwo" (show, export, import, reset).
        return "unknown " + *command + " action \"" + *action + "\" (" + join(actions) + ")";
    }
    return "unknown command \"" + *command + "\" (" + join(commands) + ")";
}

}  // namespace

// Keeps references, so the three streams must outlive this object.
CitydriveCommand::CitydriveCommand(std::ostream& out, std::ostream& err, std::istream& in)
    : out_(out), err_(err), in_(in) {}

int CitydriveCommand::Run(int argc, const char* const* argv) {
    std::vector<std::string> args;
    // Starts at 1 to leave out the program name; an argc of 0 or 1 gives an empty list.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return Run(args);
}

int CitydriveCommand::Run(const std::vector<std::string>& args) {
    // The options write straight into this object through references, so it is declared before the
    // parser and outlives it. A fresh one for each call keeps one run's options out of the next.
    Request r;
    CLI::App app{"City driving game", "citydrive"};
    app.footer("\nControls in the game:\n" + ControlsReference() +
               "\nEnvironment:\n  CITYDRIVE_SAMPLES=1|4  samples a pixel of the 3D view (default: 4 on a "
               "graphics card, 1 on "
               "a\n                         software rasteriser; screenshots take 4)\n");
    // Exactly one command, as each command with actions asks for exactly one action below.
    app.require_subcommand(1, 1);
    // Subcommands inherit this setting when they are created, so it comes before them. An option
    // that an action doesn't know then goes up to its command: `save show --prefs p.db` works
    // although --prefs is declared on `save`.
    app.fallthrough();

    // One parser per command and action, in the table's order.
    const std::vector<CommandEntry>& commands = Commands();
    // Both lists run parallel to the table: parsers[i] belongs to commands[i], and
    // actionParsers[i][k] to its action k. The parsers themselves are owned by `app`.
    std::vector<CLI::App*> parsers;
    std::vector<std::vector<CLI::App*>> actionParsers;
    for (const CommandEntry& c : commands) {
        CLI::App* command = app.add_subcommand(c.name, c.description);
        if (!c.actions.empty()) command->require_subcommand(1, 1);
        if (c.declare) c.declare(*command, r);
        // Added for commands without actions too, or the indexes would slip. The reference is good
        // only until the next emplace_back, so it must not be kept beyond this round of the loop.
        std::vector<CLI::App*>& actions = actionParsers.emplace_back();
        for (const ActionEntry& a : c.actions) {
            CLI::App* action = command->add_subcommand(a.name, a.description);
            if (a.declare) a.declare(*action, r);
            actions.push_back(action);
        }
        if (!c.actions.empty()) command->fallthrough();
        parsers.push_back(command);
    }

    // Comes before the parse so that its message wins over the parser's. It also wins over help:
    // `citydrive foo --help` reports "foo" and prints no usage.
    if (const std::string unknown = UnknownCommandWord(args); !unknown.empty()) {
        err_ << "citydrive: " << unknown << "\n"
             << "Run 'citydrive --help' for the usage.\n";
        return kBadArguments;
    }
    // A copy is needed anyway, since the parser takes the arguments off the list as it reads them.
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them last first
    try {
        // Requests for help arrive as exceptions as well, of types derived from ParseError. Their
        // handlers must therefore stand before the general one, or `--help` would be reported as
        // an error with exit code 2.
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

    Io io{out_, err_, in_};
    for (size_t i = 0; i < commands.size(); ++i) {
        if (!parsers[i]->parsed()) continue;
        // The lookup gives null for a command that has no --seed, such as `save`, where the
        // throwing variant would raise an exception. The count tells a given `--seed 0` from the
        // field's initial 0.
        if (const CLI::Option* seed = parsers[i]->get_option_no_throw("--seed"); seed && seed->count() > 0)
            r.run.seed = r.seed;
        const ActionEntry* action = nullptr;
        // Points into the static table, so it stays valid while the command runs.
        for (size_t k = 0; k < actionParsers[i].size(); ++k)
            if (actionParsers[i][k]->parsed()) action = &commands[i].actions[k];
        // The run functions of commands with actions use the pointer without testing it, so a null
        // one must not get past this line.
        if (!commands[i].actions.empty() && action == nullptr) return kBadArguments;
        // The parser admits just one command, so the first parsed one is the only one, and its
        // result becomes the exit code.
        return commands[i].run(r, io, action);
    }
    // Reached only when no command's parser counts as parsed.
    return kBadArguments;
}

}  // namespace citydrive
