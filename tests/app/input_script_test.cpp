/*
 * Follows an input script from JSON text to steps, from steps to frames, and from a recorded
 * session back to a script. Parse and Load give an empty result and fill `error` when they refuse
 * their input, so the tests check both. Frames turns a player's run into one text line per frame,
 * which lets the player and recorder tests compare whole runs as lists of strings. Player and
 * recorder are both given 60 frames a second, and the expected frame counts rest on that number.
 */
#include "app/input_script.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/input_recorder.h"
#include "app/script_player.h"
#include "platform/temp_dir.h"

namespace citydrive {
namespace {

TEST(InputScript, ReadsEveryStepForm) {
    std::string error;
    const auto script = InputScript::Parse(
        R"([{"wait": 2.5}, {"press": "Escape"}, {"hold": "W", "for": 1.5}, {"hold": ["W", "A"], "for": 0.5},
            {"click": "#startBtn"}, {"click": "@skip-video"}, {"teleport": [1, 0, -2.5]},
            {"teleport": "#garage"}, {"dump": "at-the-garage.json"}, {"quit": true}])",
        "s.json", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->steps.size(), 10u);
    using K = ScriptStep::Kind;
    // The values are the kind, the seconds, the keys, the text and the position. The text is a
    // click's or teleport's target, with its # or @ kept, or a dump's file name. A teleport fills
    // either the text or the position, not both.
    EXPECT_EQ(script->steps[0], (ScriptStep{K::Wait, 2.5, {}, "", std::nullopt}));
    EXPECT_EQ(script->steps[1], (ScriptStep{K::Press, 0, {Key::Escape}, "", std::nullopt}));
    EXPECT_EQ(script->steps[2], (ScriptStep{K::Hold, 1.5, {Key::W}, "", std::nullopt}));
    // A list of keys and the single key name of the step before end up in the same form, a list in
    // the order written.
    EXPECT_EQ(script->steps[3], (ScriptStep{K::Hold, 0.5, {Key::W, Key::A}, "", std::nullopt}));
    EXPECT_EQ(script->steps[4], (ScriptStep{K::Click, 0, {}, "#startBtn", std::nullopt}));
    EXPECT_EQ(script->steps[5], (ScriptStep{K::Click, 0, {}, "@skip-video", std::nullopt}));
    EXPECT_EQ(script->steps[6], (ScriptStep{K::Teleport, 0, {}, "", Vec3{1, 0, -2.5f}}));
    EXPECT_EQ(script->steps[7], (ScriptStep{K::Teleport, 0, {}, "#garage", std::nullopt}));
    EXPECT_EQ(script->steps[8], (ScriptStep{K::Dump, 0, {}, "at-the-garage.json", std::nullopt}));
    EXPECT_EQ(script->steps[9].kind, K::Quit);

    // Written out and read again, it is the same script.
    const auto again = InputScript::Parse(script->ToText(), "again", error);
    ASSERT_TRUE(again) << error;
    // Steps are compared and not texts, so ToText may lay out its JSON differently from the
    // source.
    EXPECT_EQ(again->steps, script->steps);
}

TEST(InputScript, BadStepsAreReportedWithTheirIndex) {
    struct Case {
        const char* text;
        const char* message;
    };
    // 100,000 open brackets must be refused at the depth limit, as a reader that called itself for
    // each level could run out of stack. The string has to outlive `cases`, which keeps only a
    // pointer to its characters.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string longName(1 << 20, 'Q');
    // Two large numbers fail at different stages: 1e400 does not fit a double and is refused as
    // JSON, while 1e300 fits and is refused by the range of "wait". Step indices count from 0, so
    // a bad second step is reported as [1].
    const Case cases[] = {
        {R"({"wait": 1})", "s.json: a script is a JSON list of steps"},
        {R"([{"wait": 1e400}])",
         "s.json: not a JSON text: malformed JSON at line 1, column 11: number overflow"},
        {deep.c_str(), "s.json: not a JSON text: nested deeper than 16 levels at line 1"},
        {R"([{"wait": 1}] [])", "s.json: not a JSON text: malformed JSON at line 1, column 15"},
        {R"([{"wait": 1}, {"wait": 1, "wait": 2}])", "s.json: [1].wait: the key \"wait\" is given twice"},
        {R"([{"wait": 1},)", "s.json: not a JSON text"},
        {R"([{"wait": 1}, 5])", "s.json: step [1]: a step must be an object"},
        {R"([{"jump": 1}])", "s.json: step [0]: unknown key \"jump\""},
        {R"([{}])", "s.json: step [0]: a step needs one of"},
        {R"([{"wait": 1, "press": "W"}])", "s.json: step [0]: a step does one thing"},
        {R"([{"wait": "long"}])", "s.json: step [0]: \"wait\" must be a number of seconds"},
        {R"([{"wait": -1}])", "s.json: step [0]: \"wait\" must be between 0 and"},
        {R"([{"wait": 1e300}])", "s.json: step [0]: \"wait\" must be between 0 and"},
        {R"([{"wait": 0}, {"press": "Enter"}])", "s.json: step [1]: unknown key \"Enter\""},
        {R"([{"press": 3}])", "s.json: step [0]: a key name must be a text"},
        {R"([{"hold": "W"}])", "s.json: step [0]: a hold step needs \"for\""},
        {R"([{"hold": [], "for": 1}])", "s.json: step [0]: \"hold\" needs at least one key"},
        {R"([{"wait": 1, "for": 1}])", "s.json: step [0]: \"for\" belongs to a hold step"},
        {R"([{"click": "startBtn"}])", "s.json: step [0]: \"click\" takes an object reference \"#id\""},
        {R"([{"click": "@nothing"}])", "s.json: step [0]: \"click\" takes an object reference \"#id\""},
        {R"([{"teleport": [1, 2]}])", "s.json: step [0]: \"teleport\" takes [x, y, z]"},
        {R"([{"teleport": [1, "a", 2]}])", "s.json: step [0]: \"teleport\" takes three numbers"},
        {R"([{"teleport": [1e30, 0, 0]}])", "s.json: step [0]: \"teleport\" takes three numbers"},
        {R"([{"quit": false}])", "s.json: step [0]: \"quit\" takes true"},
        {R"([{"dump": ""}])", "s.json: step [0]: \"dump\" takes the name of the file to write"},
        {R"([{"dump": 1}])", "s.json: step [0]: \"dump\" takes the name of the file to write"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, "s.json", error)) << c.text;
        // Searching backwards from position 0 can match only at the start, so the error must begin
        // with the message; more text may follow it.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.text << "\n" << error;
    }
    // A huge value is quoted by its start only.
    for (const std::string& text :
         {R"([{"press": ")" + longName + R"("}])", R"([{")" + longName + R"(": 1}])",
          R"([{"click": ")" + longName + R"("}])"}) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(text, "s.json", error));
        // Each text carries a name of 1,048,576 letters, once as a key name, once as a step's key
        // and once as a click target. The message must show a cut-off start of it and stay under
        // 300 characters.
        EXPECT_NE(error.find("QQQ..."), std::string::npos) << error.substr(0, 300);
        EXPECT_LT(error.size(), 300u) << error.substr(0, 300);
    }
}

TEST(InputScript, FilesThatAreNoScriptFileAreRefusedBeforeTheyFillMemory) {
    testing::TempDir dir;
    // The brackets bring the file to two bytes over the limit. Its content is a valid empty list,
    // so size is the only reason to refuse it.
    testing::WriteFileBytes(dir / "huge.json", "[" + std::string(InputScript::kMaxFileBytes, ' ') + "]");
    // /dev/zero never comes to an end, so it has to be refused by its kind; a read up to the end
    // of the file would not return.
    const std::pair<std::string, const char*> cases[] = {
        {dir.path(), "cannot read the script: it is a folder"},
        {"/dev/zero", "cannot read the script: it is a character device, not a regular file"},
        {dir / "huge.json", "cannot read the script: it is larger than 16 MiB"},
        {dir / "missing.json", "cannot read the script: it cannot be read: No such file"},
    };
    for (const auto& [path, message] : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Load(path, error)) << path;
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

/// Runs a player to its end; one line per frame: held keys, then actions.
std::vector<std::string> Frames(const InputScript& script) {
    // A key to be let go and pressed again is written first, with a "~" and no space, so "~AA " is
    // one frame in which A is pressed anew and held. Numbers in brackets are the indices of the
    // steps that act in that frame.
    ScriptPlayer player(script, 60);
    std::vector<std::string> frames;
    // Caps the run at 100,000 frames, about 28 minutes at 60 a second, so a player that never
    // finishes fails the comparison instead of hanging the test.
    for (int guard = 0; guard < 100000; ++guard) {
        const ScriptFrame f = player.Next();
        // The frame that reports the end is not listed, so the list holds played frames only.
        if (f.quit || f.exhausted) break;
        std::string line;
        for (Key k : f.repress) line += "~" + KeyName(k);
        for (Key k : f.held) line += KeyName(k) + " ";
        for (const ScriptAction& a : f.actions) line += "[" + std::to_string(a.index) + "]";
        frames.push_back(line);
    }
    return frames;
}

InputScript Script(const std::string& text) {
    std::string error;
    auto script = InputScript::Parse(text, "test", error);
    EXPECT_TRUE(script) << error;
    // A text that does not parse fails the test above and gives an empty script, so the caller
    // never reads an empty optional.
    return script ? *script : InputScript{};
}

TEST(ScriptPlayer, StepsLastWholeFramesAndZeroTimeStepsActAtTheNextFrame) {
    // 0.05 s is 3 frames; a press is one; clicks and teleports take none.
    const auto frames =
        Frames(Script(R"([{"wait": 0.05}, {"press": "E"}, {"click": "#a"}, {"teleport": [0,0,0]},
                                          {"hold": "W", "for": 0.0333}, {"wait": 0}, {"click": "#b"}])"));
    // 0.0333 s is 1.998 frames and comes out as 2. Steps 2 and 3 take no time and act on the first
    // frame of the hold after them. Step 6 has no timed step after it, so it gets a last frame of
    // its own with no keys down.
    EXPECT_EQ(frames, (std::vector<std::string>{"", "", "", "E ", "W [2][3]", "W ", "[6]"}));
}

TEST(ScriptPlayer, ConsecutiveHoldsKeepSharedKeysDownAndAPressIsLetGo) {
    // 0.0167 s is one frame. The quit comes before the 5 s wait, so the run has four frames and
    // not some 300 more.
    const auto frames = Frames(Script(R"([{"hold": "W", "for": 0.0167}, {"hold": ["W", "A"], "for": 0.0167},
                                          {"press": "A"}, {"hold": "A", "for": 0.0167}, {"quit": true},
                                          {"wait": 5}])"));
    // A press of a key still held by the hold before keeps it down; a hold right after a press of the same
    // key lets it go and presses it again.
    EXPECT_EQ(frames, (std::vector<std::string>{"W ", "W A ", "A ", "~AA "}));
}

TEST(ScriptPlayer, QuitEndsTheRunBeforeTheNextFrame) {
    ScriptPlayer player(Script(R"([{"wait": 0.0167}, {"quit": true}, {"wait": 1}])"), 60);
    // The wait fills the first frame. From then on each call reports the quit, and the wait after
    // it is never reached.
    EXPECT_FALSE(player.Next().quit);
    EXPECT_TRUE(player.Next().quit);
    EXPECT_TRUE(player.Next().quit);
}

TEST(InputRecorder, ARecordingReplaysFrameForFrame) {
    // A session: keys change at odd moments, keys overlap, a one-frame tap, clicks on frames with keys held.
    std::vector<std::vector<Key>> held = {{},       {}, {Key::W}, {Key::W}, {Key::W, Key::A}, {Key::A},
                                          {Key::E}, {}, {},       {Key::E}, {Key::E},         {}};
    // Pairs of a frame index and a target. Frame 3 has W down, and frame 7 has two clicks with no
    // key down, so both must come back on the same frame.
    std::vector<std::pair<size_t, std::string>> clicks = {{3, "#start"}, {7, "#reward"}, {7, "@skip-video"}};
    InputRecorder recorder(60);
    std::vector<std::string> expected;
    for (size_t f = 0; f < held.size(); ++f) {
        std::vector<Key> sorted = held[f];  // a script lists held keys in key order
        std::sort(sorted.begin(), sorted.end());
        std::string line;
        for (Key k : sorted) line += KeyName(k) + " ";
        size_t n = 0;
        for (const auto& [at, target] : clicks) {
            if (at != f) continue;
            ScriptStep click;
            click.kind = ScriptStep::Kind::Click;
            click.target = target;
            // Clicks are handed over before the Frame call of the same round, so they belong to
            // the frame that call records.
            recorder.Action(click);
            ++n;
        }
        recorder.Frame(held[f]);
        expected.push_back(line);
        // One "[?]" for each click, matching the form the replayed lines are brought to below.
        for (size_t i = 0; i < n; ++i) expected.back() += "[" + std::string("?") + "]";
    }
    const InputScript script = recorder.Script();
    // The session ends on a frame with no keys. The replay must still contain it, so the recorded
    // script has to last through that frame before it quits.
    EXPECT_EQ(script.steps.back().kind, ScriptStep::Kind::Quit);

    std::string error;
    // The replay goes through the written text, so the durations must still give the same whole
    // frames after being printed and parsed.
    const auto reread = InputScript::Parse(script.ToText(), "rec", error);
    ASSERT_TRUE(reread) << error;
    std::vector<std::string> replayed = Frames(*reread);
    for (std::string& line : replayed)  // action indices differ from the session's; count them only
        for (size_t open = line.find('['); open != std::string::npos; open = line.find('[', open + 1))
            line.replace(open + 1, line.find(']', open) - open - 1, "?");
    // No expected line has a "~", so a key that stayed down over several frames must not be
    // pressed anew in the replay.
    EXPECT_EQ(replayed, expected) << script.ToText();
}

}  // namespace
}  // namespace citydrive
