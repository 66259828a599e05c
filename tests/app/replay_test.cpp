// Recordings and replays: a recorded run replays to the same frames, the same summary and the
// same profile changes; the game's own swipes are not recorded twice; window-like frame times
// come back; broken recordings and clashing flags end with one line and status 2.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/game_app.h"
#include "app/replay/replay_file.h"
#include "app/replay/replay_run.h"
#include "content/game_scenes.h"
#include "content/game_settings.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/input/input_module.h"
#include "platform/runtime/harness.h"
#include "platform/store/profile_store.h"
#include "player/GestureKeys.h"
#include "player/Player1Controls.h"
#include "tests/app/app_run_fixture.h"

namespace fs = std::filesystem;
using nlohmann::json;
using platform::ScriptedInput;

namespace {

// What one frame left behind, exactly (floats in hex): where the hitman stands and faces, his
// ammo, and the frame's real time. Any input lost, doubled or moved by a frame shows here.
std::string describeFrame(platform::Engine& engine) {
    // Each `%a` number here is a float widened to double, at most 16 characters such as
    // "-0x1.fffffep+127", so the four of them, two ints and the labels fit in 160. Printing in hex
    // keeps every bit, so two equal lines mean equal values and not just close ones.
    char text[160];
    const auto* p = engine.scene().findObjectOfType<player::Player1Controls>(true);
    // The scene can be without a hitman for some frames, as while a restart clears it. The line
    // then starts with "no hitman", which the pause test searches for, so keep both in step.
    if (p == nullptr) {
        std::snprintf(text, sizeof text, "no hitman dt=%a", double(engine.time().unscaledDeltaTime()));
    } else {
        const platform::Vec3 at = p->object().position();
        std::snprintf(text, sizeof text, "%a %a %a face=%d ammo=%d dt=%a", double(at.x), double(at.y), double(at.z),
                      int(p->faceleft), p->ammo, double(engine.time().unscaledDeltaTime()));
    }
    return text;
}

// Every object's place, for runs where gunmen fight and die: effects that come and go, bodies
// that fall, guns that drop.
std::string describeScene(platform::Engine& engine) {
    std::string text = describeFrame(engine);
    // The places are folded into one number, which keeps a frame's trace short. Each step
    // multiplies before it XORs, so the order of the objects counts as well as their places.
    // `std::hash` promises equal results only within one run of a program, so compare these traces
    // only in the process that made them.
    uint64_t mix = 0;
    for (const auto& object : engine.scene().objects()) {
        char line[200];
        const platform::Vec3 at = object->position();
        std::snprintf(line, sizeof line, "%s %a %a %a", object->name().c_str(), double(at.x), double(at.y), double(at.z));
        mix = mix * 1099511628211ull ^ std::hash<std::string>{}(line);
    }
    // The count stands beside the mix so that a failed comparison shows at once whether objects
    // were added or lost, or only moved. The Replays storm test cuts the text at " objects=", so
    // that label must stay the first thing after the describeFrame part.
    return text + " objects=" + std::to_string(engine.scene().objects().size()) + " mix=" + std::to_string(mix);
}

// Keys, a swipe, a named button and the mouse at a few frames of a level run.
ScriptedInput scriptedInput(uint64_t frame, platform::Vec2 screen) {
    // Frames count from 0, and a frame without a case gives an empty input. Positions are
    // fractions of the screen: at a width of 1280 the swipe goes from x = 768 on frame 60 to x =
    // 1088 on frame 63. The last event is on frame 232, so a run must be longer than that to use
    // the whole script.
    ScriptedInput in;
    switch (frame) {
        case 20: in.keyDown("d"); break;  // GestureKeys turns this into a walk swipe
        case 23: in.keyUp("d"); break;
        case 60: in.touchDown(1, {0.6f * screen.x, 0.7f * screen.y}); break;
        case 63: in.touchUp(1, {0.85f * screen.x, 0.7f * screen.y}); break;
        case 100: in.keyDown("j"); break;
        case 102: in.keyUp("j"); break;
        case 130: in.button("Fire"); break;
        case 160: in.keyDown("q"); break;  // a sprint to the left
        case 161: in.keyUp("q"); break;
        case 200: in.mouseMove({0.3f * screen.x, 0.4f * screen.y}); break;
        case 230: in.keyDown("e"); break;
        case 232: in.keyUp("e"); break;
        default: break;
    }
    return in;
}

// Counts the touch events in a recording that belong to the finger GestureKeys swipes with. The
// tests expect 0: the replay feeds the recorded keys to GestureKeys, which makes the swipes again,
// so a recorded swipe would arrive twice.
uint64_t gestureFingerEvents(const std::string& recordingPath) {
    std::ifstream file(recordingPath);
    std::string text;
    uint64_t found = 0;
    std::getline(file, text);  // the header
    while (std::getline(file, text)) {
        const json line = json::parse(text);
        // A line without events, such as the closing one, counts as an empty list.
        for (const json& event : line.value("events", json::array())) {
            const std::string kind = event[0];
            // `rfind(..., 0) == 0` is a prefix test, so it takes in every kind of touch event. It
            // comes first because only a touch has the finger as its second element; for a key
            // that place holds the key.
            if (kind.rfind("touch", 0) == 0 && event[1] == player::GestureKeys::kGestureFinger) ++found;
        }
    }
    return found;
}

// Adds frame tracing and profile dumps to AppRun. A test makes a recording with one run, replays
// it with another, and compares the two traces line by line.
class Replays : public AppRun {
protected:
    // A run that notes every frame in `trace`; with `input`, it also gets the scripted input.
    int tracedRun(const std::vector<std::string>& args, std::vector<std::string>& trace, bool input) {
        // The callback gets the engine of the run and hangs hooks on it. They hold references to
        // the engine and to `trace`, so the caller's vector has to outlive the run. `input` is
        // copied.
        return run(args, [&trace, input](platform::Engine& engine) {
            if (input) {
                engine.setBeforeFrame([&engine] {
                    auto* module = engine.service<platform::InputModule>();
                    // The script counts frames from 0, so the engine's count is lowered by one.
                    // The count is unsigned and has to be at least 1 when this hook runs, or the
                    // result would wrap around to a huge number.
                    module->inject(scriptedInput(engine.time().frameCount() - 1, module->screenSize()));
                });
            }
            // The trace is taken after the frame, so it shows what that frame's input did, and it
            // gains one line per frame.
            engine.setAfterFrame([&engine, &trace] { trace.push_back(describeScene(engine)); });
        });
    }
    // This is a run of its own and replaces `out_` and `err_`. Read the summary of an earlier run
    // before calling it.
    std::string dumpProfile(const std::string& profile) {
        EXPECT_EQ(run({"--dump-profile", "--profile", profile}), 0) << err_;
        return out_;
    }
};

}  // namespace

TEST_F(Replays, ALevelRunReplaysToTheSameFramesSummaryAndProfile) {
    const std::string recorded = path("recorded.db");
    const std::string replayed = path("replayed.db");
    const std::string recording = path("run.rec");
    {
        // The block closes the store before the game starts, because a profile that is still open
        // elsewhere makes a headless run stop with status 2.
        auto store = platform::ProfileStore::open(recorded);
        store->setInt("OstrelCoins", 40);
        store->setFloat("HighScore", 1250.5f);
    }
    // Kept to tell further down whether the run changed its profile.
    const std::string startProfile = dumpProfile(recorded);

    std::vector<std::string> original;
    ASSERT_EQ(tracedRun({"--headless", "--scene", "1", "--seed", "7", "--frames", "300", "--summary", "--profile", recorded,
                         "--record", recording},
                        original, true),
              0)
        << err_;
    const json originalSummary = summaryWithoutTimings(out_);
    ASSERT_EQ(original.size(), 300u);
    // The first 20 characters cover the hitman's x, which takes at most 16, and the start of his
    // y. Without this check a script that had no effect would let the comparisons below pass with
    // nothing tested.
    EXPECT_NE(original.front().substr(0, 20), original.back().substr(0, 20)) << "the input moved the hitman";
    EXPECT_EQ(gestureFingerEvents(recording), 0u) << "the swipes GestureKeys makes from keys are not recorded";

    std::vector<std::string> again;
    // `input` is false, so whatever moves the hitman now comes from the recording. The file
    // `replayed` does not exist yet, which lets the replay fill it with the recorded start.
    ASSERT_EQ(tracedRun({"--replay", recording, "--summary", "--profile", replayed}, again, false), 0) << err_;
    EXPECT_EQ(summaryWithoutTimings(out_), originalSummary);
    EXPECT_EQ(again, original);
    // Equal dumps need both halves to work: the start values taken from the recording's header,
    // and the same changes made to them during the replay.
    EXPECT_EQ(dumpProfile(replayed), dumpProfile(recorded));

    // Without --profile the replay runs on a throwaway copy of the recorded start.
    ASSERT_EQ(run({"--replay", recording, "--summary"}), 0) << err_;
    EXPECT_EQ(summaryWithoutTimings(out_), originalSummary);
    EXPECT_FALSE(fs::exists(platform::defaultProfilePath()));

    // A profile that moved on since the recording started is refused and left as it is.
    const std::string after = dumpProfile(recorded);
    // Only a run that changed its profile gives something to refuse. If nothing changed, the file
    // still equals the recorded start and the check would not apply.
    if (after != startProfile) {
        EXPECT_EQ(run({"--replay", recording, "--profile", recorded}), 2);
        EXPECT_EQ(std::count(err_.begin(), err_.end(), '\n'), 1) << err_;
        EXPECT_NE(err_.find(recorded), std::string::npos) << err_;
        EXPECT_EQ(dumpProfile(recorded), after);
    }
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the game opens the file.
    std::ofstream(path("other.db")) << "not a profile";
    EXPECT_EQ(run({"--replay", recording, "--profile", path("other.db")}), 2);
    EXPECT_NE(err_.find("other.db"), std::string::npos) << err_;
    std::ifstream kept(path("other.db"));
    // Compares the bytes themselves, since a file that is no profile cannot be dumped.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "not a profile");

    // --frames ends a replay early.
    ASSERT_EQ(run({"--replay", recording, "--summary", "--frames", "50"}), 0) << err_;
    EXPECT_EQ(json::parse(out_)["frames"], 50);
}

// Keys only: pause, open the options page, switch every option, go back, and restart the run
// from the menu; the window loses its focus once too.
ScriptedInput pauseInput(uint64_t frame) {
    ScriptedInput in;
    // Presses the key on frame `at` and lets go on the next one. Taps of the same key need at
    // least one frame between release and press, which the gaps of ten frames here leave plenty of
    // room for.
    auto tap = [&](uint64_t at, const char* key) {
        if (frame == at) in.keyDown(key);
        if (frame == at + 1) in.keyUp(key);
    };
    tap(30, "escape");  // the menu, RESUME selected
    tap(40, "down");    // OPTIONS
    tap(50, "return");  // the options page, its first switch selected
    // The five switches are flipped on frames 60, 80, 100, 120 and 140, with a step down ten
    // frames after each. The last step is on frame 150, before backspace on 170. Adding a switch
    // means moving the later taps too.
    for (uint64_t i = 0; i < 5; ++i) {
        tap(60 + 20 * i, "return");  // flip it
        tap(70 + 20 * i, "down");    // the next switch
    }
    tap(170, "backspace");  // back to the menu, RESUME selected
    // RESTART is three steps below RESUME, so these taps depend on the order of the menu's
    // entries. A new entry between them would make the return on frame 210 choose something else.
    tap(180, "down");
    tap(190, "down");
    tap(200, "down");    // RESTART
    tap(210, "return");  // the run starts again
    if (frame == 260) in.focusLost();
    tap(280, "escape");
    return in;
}

// The pause menu is worked with recorded keys alone, so the replay has to go through the same menu
// steps, store the same options and restart on the same frame. The trace covers the frames before,
// during and after the restart.
TEST_F(Replays, APauseThatSwitchesEveryOptionAndRestartsReplaysExactly) {
    const std::string recorded = path("paused.db");
    const std::string replayed = path("paused-again.db");
    const std::string recording = path("paused.rec");
    {
        auto store = platform::ProfileStore::open(recorded);
        // Each option starts at a stored 1, so one flip must leave a stored 0. That makes the
        // expected values below independent of the options' defaults.
        for (const char* key : {"ScorePopUps", "PostFx", "WeatherFx", "Shadows", "Vibration"}) store->setInt(key, 1);
    }
    std::vector<std::string> original;
    ASSERT_EQ(run({"--headless", "--scene", "1", "--seed", "3", "--frames", "320", "--summary", "--profile", recorded, "--record",
                   recording},
                  [&original](platform::Engine& engine) {
                      // tracedRun can only inject scriptedInput, so this run hangs up its own
                      // hooks. They trace with describeScene as tracedRun does, which keeps the
                      // two traces comparable.
                      engine.setBeforeFrame([&engine] {
                          engine.service<platform::InputModule>()->inject(pauseInput(engine.time().frameCount() - 1));
                      });
                      engine.setAfterFrame([&engine, &original] { original.push_back(describeScene(engine)); });
                  }),
              0)
        << err_;
    const json originalSummary = summaryWithoutTimings(out_);
    // Every option was switched off and stored, and the run started again.
    const json profile = json::parse(dumpProfile(recorded));
    for (const char* key : {"ScorePopUps", "PostFx", "WeatherFx", "Shadows", "Vibration"}) {
        // A key that was not stored reads as -1, so a missing option fails here and is not taken
        // for one switched off.
        EXPECT_EQ(profile.value(key, -1), 0) << key << " in " << profile.dump();
    }
    // This has to be an ASSERT: the search below uses iterators up to 240 and would run past the
    // end of a shorter trace.
    ASSERT_EQ(original.size(), 320u);
    // The restart is chosen on frame 210, so a frame without a hitman must lie in 200..239.
    // `find_if` returns the end of that range when there is none.
    EXPECT_NE(std::find_if(original.begin() + 200, original.begin() + 240,
                           [](const std::string& frame) { return frame.rfind("no hitman", 0) == 0; }),
              original.begin() + 240)
        << "the restart cleared the bodies before the level came back";

    std::vector<std::string> again;
    ASSERT_EQ(tracedRun({"--replay", recording, "--summary", "--profile", replayed}, again, false), 0) << err_;
    EXPECT_EQ(summaryWithoutTimings(out_), originalSummary);
    // With the lengths known to be equal, the loop can index both traces. It stops at the first
    // frame that differs, since later ones mostly follow from it, and the message names that frame
    // in place of printing two whole traces.
    ASSERT_EQ(again.size(), original.size());
    for (size_t frame = 0; frame < original.size(); ++frame) {
        ASSERT_EQ(again[frame], original[frame]) << "frame " << frame;
    }
    EXPECT_EQ(dumpProfile(replayed), dumpProfile(recorded));
}

// A fight recorded and replayed in one process, as the soak does: nothing a run leaves behind
// (effects' random seeds, reused object slots) may steer the next one.
TEST_F(Replays, AFightByTheBuiltInPlayerReplaysInTheSameProcess) {
    const std::string recording = path("fight.rec");
    std::vector<std::string> original;
    // The built-in player steers here, so no script is injected. The replay is started without
    // --autoplay, which it would refuse, and has to get the player's input from the recording.
    ASSERT_EQ(tracedRun({"--headless", "--autoplay", "--scene", "1", "--seed", "5", "--frames", "480", "--summary", "--record",
                         recording},
                        original, false),
              0)
        << err_;
    const json originalSummary = summaryWithoutTimings(out_);
    // A run without a fight would replay easily and prove little, so at least one kill is required
    // before the comparison counts.
    EXPECT_GT(originalSummary["kills"].get<int>(), 0) << "the run should have shots, blood and falling bodies";

    std::vector<std::string> again;
    ASSERT_EQ(tracedRun({"--replay", recording, "--summary"}, again, false), 0) << err_;
    EXPECT_EQ(summaryWithoutTimings(out_), originalSummary);
    ASSERT_EQ(again.size(), original.size());
    for (size_t frame = 0; frame < original.size(); ++frame) {
        ASSERT_EQ(again[frame], original[frame]) << "frame " << frame;
    }
}

// A run driven through the harness, as tests and the soak drive the game, recorded frame by
// frame and replayed by the executable. With window-like frame times, every frame gets its own.
TEST_F(Replays, HarnessRecordingsReplayWithTheirKeysAndFrameTimes) {
    // The two cases differ only in whether each frame is given its own time; seed, scene and input
    // are the same.
    struct Case {
        const char* name;
        bool windowTimes;
    };
    for (const Case& c : {Case{"fixed frame time", false}, Case{"measured frame times", true}}) {
        SCOPED_TRACE(c.name);
        const std::string recording = path(std::string("harness-") + (c.windowTimes ? "window" : "fixed") + ".rec");
        constexpr uint64_t kFrames = 260;
        std::vector<std::string> original;
        {
            // The inner block ends the harness and the recorder before the replay opens the file
            // and starts an engine of its own.
            platform::HarnessOptions options;
            options.seed = 11;
            options.schema = content::gameSettingsSchema;
            platform::Harness harness(options);
            ASSERT_EQ(harness.startError(), "");
            // The scenes have to be registered before one of them can be loaded.
            content::registerGameScenes(harness.engine());
            harness.loadScene(content::kLevelScene);
            // The harness does not write a header by itself, so the test fills in what the replay
            // starts from. Settings and profile are taken before the first step; values read later
            // would already hold the run's own changes.
            app::ReplayHeader header;
            header.seed = options.seed;
            header.startScene = content::kLevelScene;
            header.frameTime = options.frameTime;
            header.settings = app::settingsToJson(harness.settings());
            header.profile = harness.profile().entries();
            std::string error;
            // `create` reports failure through `error`, so the check on the next line has to come
            // before the recorder is used.
            app::ReplayRecorder recorder(app::ReplayWriter::create(recording, header, error));
            ASSERT_EQ(error, "");
            platform::Engine& engine = harness.engine();
            auto* input = engine.service<platform::InputModule>();
            // The order within a frame matters: input and frame time are set before the step that
            // uses them, and the recorder and the trace look at the engine after it. A recorder
            // called before the step would put the input on the wrong frame.
            for (uint64_t frame = 0; frame < kFrames; ++frame) {
                input->inject(scriptedInput(frame, input->screenSize()));
                // Uneven like a window's, including one longer than the clock's cap.
                if (c.windowTimes) engine.setNextFrameTime(frame == 90 ? 0.5f : 0.011f + 0.0017f * float(frame % 9));
                harness.step();
                recorder.afterFrame(engine, frame);
                original.push_back(describeScene(engine));
            }
            // Ends the recording with its length. The replay must report the same 260 frames,
            // although the script's last event is on frame 232.
            recorder.finish(kFrames);
        }
        EXPECT_EQ(gestureFingerEvents(recording), 0u);

        std::vector<std::string> again;
        ASSERT_EQ(tracedRun({"--replay", recording, "--summary"}, again, false), 0) << err_;
        EXPECT_EQ(json::parse(out_)["frames"], kFrames);
        // Each trace line holds the frame's `dt` in hex, so in the second case this also shows
        // that every uneven frame time came back exactly.
        EXPECT_EQ(again, original);
    }
}

// A short good recording is made first and then damaged in one way per case. Only the damaged part
// can then be the reason for the refusal.
TEST_F(Replays, BrokenRecordingsAndClashingFlagsEndWithOneLine) {
    const std::string good = path("good.rec");
    ASSERT_EQ(run({"--headless", "--scene", "1", "--seed", "3", "--frames", "30", "--record", good},
                  [](platform::Engine& engine) {
                      engine.setBeforeFrame([&engine] {
                          // Pressing and releasing on every tenth count gives the recording frame
                          // lines, which the cases below cut and garble.
                          if (engine.time().frameCount() % 10 == 0) {
                              engine.service<platform::InputModule>()->inject(ScriptedInput{}.keyDown("d").keyUp("d"));
                          }
                      });
                  }),
              0)
        << err_;
    std::vector<std::string> lines;
    {
        std::ifstream file(good);
        for (std::string text; std::getline(file, text);) lines.push_back(text);
    }
    ASSERT_GE(lines.size(), 3u) << "a header, some frames and the end";
    // Returns the path it wrote, so a case can create its file right inside its argument list. The
    // stream is closed by then.
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(path(name), std::ios::binary) << text;
        return path(name);
    };
    auto joined = [&](size_t count) {
        std::string text;
        for (size_t i = 0; i < count; ++i) text += lines[i] + "\n";
        return text;
    };
    json header = json::parse(lines[0]);
    json otherVersion = header;
    otherVersion["version"] = app::kReplayFormatVersion + 1;
    json otherGame = header;
    otherGame["game"] = "0.0.1";
    // Everything after the header line; the extra 1 skips its line break. A changed header can be
    // put in front of it and the frames stay as they were.
    const std::string rest = joined(lines.size()).substr(lines[0].size() + 1);

    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    const Case cases[] = {
        {{"--replay", write("text.rec", "hello\n")}, "text.rec: not an ostrel recording"},
        {{"--replay", write("empty.rec", "")}, "empty.rec: not an ostrel recording"},
        {{"--replay", path("absent.rec")}, "absent.rec"},
        {{"--replay", dir_.string()}, "a folder, not a recording"},
        {{"--replay", write("version.rec", otherVersion.dump() + "\n" + rest)}, "format version"},
        {{"--replay", write("game.rec", otherGame.dump() + "\n" + rest)}, "game version \"0.0.1\""},
        {{"--replay", write("cut.rec", joined(2) + lines[2].substr(0, lines[2].size() / 2))}, "cut.rec: line 3"},
        {{"--replay", write("garbled.rec", joined(1) + "{\"frame\": \"soon\"}\n" + rest)}, "garbled.rec: line 2"},
        {{"--headless", "--frames", "5", "--record", path("no-such-folder/run.rec")}, "--record: cannot write"},
        {{"--replay", good, "--seed", "4"}, "--replay cannot be used with --seed"},
        {{"--replay", good, "--scene", "0"}, "--replay cannot be used with --scene"},
        {{"--replay", good, "--settings", "s.json"}, "--replay cannot be used with --settings"},
        {{"--replay", good, "--autoplay"}, "--replay cannot be used with --autoplay"},
        {{"--replay", good, "--record", path("again.rec")}, "--record and --replay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mentions);
        EXPECT_EQ(run(c.args), 2);
        EXPECT_EQ(std::count(err_.begin(), err_.end(), '\n'), 1) << err_;
        EXPECT_NE(err_.find(c.mentions), std::string::npos) << err_;
    }

    // A recording a crash cut off after its last whole line still replays, to its last frame.
    const std::string crashed = write("crashed.rec", joined(lines.size() - 1));
    ASSERT_EQ(run({"--replay", crashed, "--summary"}), 0) << err_;
    // Frames count from 0, so the length is the last recorded frame plus one: a last line for
    // frame 29 means 30 frames.
    EXPECT_EQ(json::parse(out_)["frames"], json::parse(lines[lines.size() - 2])["frame"].get<int>() + 1);
}

// Each case puts one value out of range into an otherwise good recording and expects the exact
// message, with its line number. A value must be refused before it is narrowed to the type the
// game uses.
TEST_F(Replays, NumbersOutsideWhatARunCanHoldAreRefusedInOneLine) {
    const std::string good = path("good.rec");
    ASSERT_EQ(run({"--headless", "--scene", "1", "--seed", "3", "--frames", "20", "--record", good}), 0) << err_;
    std::string headerLine;
    {
        std::ifstream file(good);
        std::getline(file, headerLine);
    }
    const json header = json::parse(headerLine);
    auto withHeader = [&](const std::string& field, const json& value) {
        json changed = header;
        changed[field] = value;
        return changed.dump();
    };
    // Works on the text and not on the JSON value, so the number reaches the file just as the case
    // spells it. `dump()` writes no spaces, which is why the search text has none. The comma is
    // left out for an empty profile, where it would make the JSON invalid.
    auto withProfile = [&](const std::string& text) {
        std::string line = header.dump();
        const std::string field = "\"profile\":{";
        return line.insert(line.find(field) + field.size(), text + (header["profile"].empty() ? "" : ","));
    };
    auto write = [&](const std::string& name, const std::string& first, const std::string& rest) {
        // With no frame line the blank line is left out too, so the closing line follows the
        // header directly.
        std::ofstream(path(name), std::ios::binary) << first << "\n" << rest << (rest.empty() ? "" : "\n") << "{\"end\":20}\n";
        return path(name);
    };
    // The brackets balance, so this is valid JSON and its depth is the only thing to refuse.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    json nested = json::array();  // 60 levels: within the limit, so the value's own check speaks
    // The loop adds 59 levels to the first one. Under the header, "settings" and "level", which
    // are three objects, that makes 63 levels, just inside the limit of 64. `json::array` makes
    // sure each step wraps the value in a new array.
    for (int i = 1; i < 60; ++i) nested = json::array({nested});
    // Several numbers would look fine if they were cut to 32 bits: scene 4294967297 would become 1
    // and key code 4294967393 would become 97. 1e39 is beyond a float, whose largest value is
    // about 3.4e38, while 1e30 fits a float and fails only the screen's range. The long line holds
    // 2097152 letters, twice the limit.
    const struct {
        std::string name;
        std::string header;
        std::string frames;
        std::string message;  // after "ostrel: <path>: "
    } cases[] = {
        {"dt-huge.rec", headerLine, R"({"frame":3,"dt":1e300})", "line 2: \"dt\" is not a frame time (seconds in 0..60)"},
        {"dt-null.rec", headerLine, R"({"frame":3,"dt":null})", "line 2: \"dt\" is not a frame time (seconds in 0..60)"},
        {"dt-minute.rec", headerLine, R"({"frame":3,"dt":61})", "line 2: \"dt\" is not a frame time (seconds in 0..60)"},
        {"dt-negative.rec", headerLine, R"({"frame":3,"dt":-0.5})", "line 2: \"dt\" is not a frame time (seconds in 0..60)"},
        {"frame-time.rec", withHeader("frameTime", 1e300), "",
         "line 1: \"frameTime\" is missing or not a frame time (seconds in 0..60)"},
        {"frame-time-null.rec", withHeader("frameTime", nullptr), "",
         "line 1: \"frameTime\" is missing or not a frame time (seconds in 0..60)"},
        {"scene.rec", withHeader("scene", 4294967297ull), "", "line 1: \"scene\" is missing or not a scene number"},
        {"scene-negative.rec", withHeader("scene", -1), "", "line 1: \"scene\" is missing or not a scene number"},
        {"profile-wide.rec", withProfile(R"("Wide":18446744073709551615)"), "", "line 1: profile key \"Wide\" is beyond 32 bits"},
        {"profile-float.rec", withProfile(R"("Wide":1e300)"), "", "line 1: profile key \"Wide\" is beyond a float"},
        {"screen.rec", headerLine, R"({"frame":0,"screen":[1e30,720]})",
         "line 2: \"screen\" is not [width, height] in pixels (0..65536 each)"},
        {"screen-negative.rec", headerLine, R"({"frame":0,"screen":[1280,-720]})",
         "line 2: \"screen\" is not [width, height] in pixels (0..65536 each)"},
        {"axis-null.rec", headerLine, R"({"frame":2,"axes":{"Horizontal":null}})",
         "line 2: axis \"Horizontal\" is not a number in -1..1"},
        {"axis-wide.rec", headerLine, R"({"frame":2,"axes":{"Horizontal":1e39}})",
         "line 2: axis \"Horizontal\" is not a number in -1..1"},
        {"finger.rec", headerLine, R"({"frame":2,"events":[["touchDown",18446744073709551615,1.0,1.0]]})",
         "line 2: event \"touchDown\": the device is not a whole number of 64 bits"},
        {"key-code.rec", headerLine, R"({"frame":2,"events":[["keyDown",4294967393]]})",
         "line 2: event \"keyDown\": the code is not a whole number of 32 bits"},
        {"position.rec", headerLine, R"({"frame":2,"events":[["touchDown",1,1e300,1.0]]})",
         "line 2: event \"touchDown\": the position is not two numbers"},
        {"deep-header.rec", withHeader("settings", json::object()).insert(1, "\"deep\":" + deep + ","), "",
         "line 1: nested deeper than 64 levels of arrays and objects"},
        {"deep-frame.rec", headerLine, "{\"frame\":2,\"axes\":" + deep + "}",
         "line 2: nested deeper than 64 levels of arrays and objects"},
        {"deep-setting.rec", withHeader("settings", {{"level", {{"frequency", nested}}}}), "",
         "line 1: settings: level.frequency: expected a number in 0..5, got [[[[[...]]]]]"},
        {"long-line.rec", headerLine, "{\"frame\":2,\"buttons\":{\"" + std::string(2 << 20, 'B') + "\":true}}",
         "line 2: longer than 1048576 bytes; no recording has such lines"},
        {"key-escape.rec", headerLine, "{\"frame\":2,\"events\":[[\"keyDown\",\"\\u001b[2J\\n\"]]}",
         "line 2: event \"keyDown\": no key named \"\\x1b[2J\\x0a\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = write(c.name, c.header, c.frames);
        EXPECT_EQ(run({"--replay", file}), 2);
        // Compares the whole output, so a second line or a raw control character fails. In
        // "key-escape.rec" the parsed name holds a real escape and a real line break, and the
        // message must spell them as \x1b and \x0a to stay on one line.
        EXPECT_EQ(err_, "ostrel: " + file + ": " + c.message + "\n");
    }

    // Only a regular file is read: a pipe would block, a device would never end.
    ASSERT_EQ(::mkfifo(path("pipe.rec").c_str(), 0600), 0);
    for (const std::string& file : {path("pipe.rec"), std::string("/dev/zero")}) {
        EXPECT_EQ(run({"--replay", file}), 2);
        EXPECT_EQ(err_, "ostrel: " + file + ": not a regular file, so not a recording\n");
    }
}

// Checks both ways a message can get out: the error text must name the setting, and the log must
// not repeat it.
TEST_F(Replays, ABadSettingInTheHeaderIsToldOnce) {
    const std::string good = path("good.rec");
    ASSERT_EQ(run({"--headless", "--frames", "5", "--record", good}), 0) << err_;
    std::string headerLine;
    {
        std::ifstream file(good);
        std::getline(file, headerLine);
    }
    json header = json::parse(headerLine);
    // `[]` creates the objects on the way if the header lacks them. 1e9 is a valid number but far
    // outside 0..5.
    header["settings"]["level"]["frequency"] = 1e9;
    std::ofstream(path("bad.rec")) << header.dump() << "\n{\"end\":5}\n";
    std::vector<std::string> logged;
    platform::setLogObserver([&](std::string_view line) { logged.emplace_back(line); });
    EXPECT_EQ(run({"--replay", path("bad.rec")}), 2);
    // The observer refers to the local `logged`, so it has to be taken off before the test ends.
    // It also keeps later log lines out of the check.
    platform::setLogObserver({});
    EXPECT_EQ(std::count(err_.begin(), err_.end(), '\n'), 1) << err_;
    EXPECT_NE(err_.find("line 1: settings: level.frequency: expected a number in 0..5"), std::string::npos) << err_;
    for (const std::string& line : logged) EXPECT_EQ(line.find("frequency"), std::string::npos) << line;
}

TEST_F(Replays, NonFiniteAxesAndStormsOfTouchesStillReplay) {
    const std::string recording = path("storm.rec");
    std::vector<std::string> original;
    ASSERT_EQ(run({"--headless", "--scene", "1", "--seed", "5", "--frames", "40", "--record", recording},
                  [&original](platform::Engine& engine) {
                      engine.setBeforeFrame([&engine] {
                          const uint64_t frame = engine.time().frameCount() - 1;
                          ScriptedInput in;
                          // JSON has no NaN or infinity and nlohmann writes both as null, which a
                          // replay refuses for an axis. The recording therefore has to hold
                          // something else, and that must steer the replay as the original value
                          // steered the game.
                          in.axis("Horizontal", frame % 2 == 0 ? std::nanf("") : std::numeric_limits<float>::infinity());
                          // Each touch gets a finger number of its own: 100 to 139 on frame 0, 140
                          // to 179 on frame 1. None is lifted, so the run presses 1600 fingers
                          // over its 40 frames.
                          for (int64_t finger = 0; finger < 40; ++finger)
                              in.touchDown(100 + finger + int64_t(frame) * 40, {10, 10});
                          engine.service<platform::InputModule>()->inject(in);
                      });
                      engine.setAfterFrame([&engine, &original] { original.push_back(describeFrame(engine)); });
                  }),
              0)
        << err_;
    std::vector<std::string> again;
    ASSERT_EQ(tracedRun({"--replay", recording}, again, false), 0) << err_;
    std::vector<std::string> replayed;
    // tracedRun writes describeScene lines, while the original was traced with describeFrame, so
    // the part from " objects=" on is cut off before comparing.
    for (const std::string& line : again) replayed.push_back(line.substr(0, line.find(" objects=")));
    EXPECT_EQ(replayed, original);
}

TEST_F(Replays, ARecordingOntoAFullDiskSaysSoOnceAndKeepsWholeLines) {
    const std::string recording = path("full.rec");
    // The limit below holds for a whole process, and a lowered hard limit cannot normally be
    // raised again, so the run gets a process of its own.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // A write beyond the file size limit normally kills the process with SIGXFSZ. With the signal
    // ignored, the write fails with an error instead, which the recorder can meet as it would a
    // full disk.
    if (child == 0) {
        // The disk is full once the file reaches 64 KB.
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit {
            64 * 1024, 64 * 1024
        };
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The count leaves the child as its exit status, the one result the parent gets back from
        // memory it does not share. 100 stands for a run that failed or wrote to `err`.
        int told = 0;
        platform::setLogObserver([&told](std::string_view line) { told += line.rfind("replay: ", 0) == 0 ? 1 : 0; });
        std::string out;
        std::string err;
        const int status =
            app::runGame({"--headless", "--frames", "400", "--record", recording}, out, err, [](platform::Engine& engine) {
                engine.setBeforeFrame([&engine] {
                    ScriptedInput in;
                    // 40 key events a frame over 400 frames make 16000. At more than 4 bytes each
                    // they pass 65536 bytes, so the limit is reached before the run ends.
                    for (int i = 0; i < 20; ++i) in.keyDown("d").keyUp("d");
                    engine.service<platform::InputModule>()->inject(in);
                });
            });
        ::_exit(status == 0 && err.empty() ? told : 100);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit status to read, so this is checked first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << "one line tells of the failure, the run goes on";
    std::ifstream file(recording, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n') << "the file ends on a whole line";
    EXPECT_LE(text.size(), 64u * 1024u);
    // The file was cut off before its closing line could be written, so the replay has to make do
    // with the whole lines it finds.
    ASSERT_EQ(run({"--replay", recording, "--summary"}), 0) << err_;
    EXPECT_GT(json::parse(out_)["frames"].get<int>(), 0);

    // A disk full from the start stops the run with its one line, and logs nothing beside it.
    std::vector<std::string> logged;
    platform::setLogObserver([&](std::string_view line) {
        if (line.rfind("replay: ", 0) == 0) logged.emplace_back(line);
    });
    // /dev/full opens normally and fails each write with "No space left on device". For the run to
    // stop with status 2, the failure must be noticed while the recording is being started.
    EXPECT_EQ(run({"--headless", "--frames", "5", "--record", "/dev/full"}), 2);
    platform::setLogObserver({});
    EXPECT_EQ(err_, "ostrel: --record: cannot write /dev/full: No space left on device\n");
    // The text after `<<` is evaluated only when the check fails, so `front()` is not called on an
    // empty list.
    EXPECT_TRUE(logged.empty()) << logged.front();
}

TEST_F(Replays, AProfileKeyThatIsNotTextDoesNotStopTheRecording) {
    {
        auto store = platform::ProfileStore::open(path("p.db"));
        // The bytes ff and fe do not occur in UTF-8, and nlohmann throws by default when asked to
        // write such a string. The escape ends at the K because K is no hex digit; a letter from a
        // to f there would be read as part of the number.
        store->setInt("Broken\xff\xfeKey", 3);
        store->setInt("OstrelCoins", 2);
    }
    ASSERT_EQ(run({"--headless", "--frames", "10", "--profile", path("p.db"), "--record", path("run.rec")}), 0) << err_;
    // The recording must be readable as well as written, and without --profile the replay starts
    // from what its header holds.
    ASSERT_EQ(run({"--replay", path("run.rec"), "--summary"}), 0) << err_;
    EXPECT_EQ(json::parse(out_)["frames"], 10);
}
