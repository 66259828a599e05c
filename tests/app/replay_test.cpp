// Recordings and replays: a recorded run replays to the same frames, the same summary and the
// same profile changes; the game's own swipes are not recorded twice; window-like frame times
// come back; broken recordings and clashing flags end with one line and status 2.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/game_app.h"
#include "tests/app/app_run_fixture.h"
#include "app/replay_file.h"
#include "app/replay_run.h"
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

namespace fs = std::filesystem;
using nlohmann::json;
using platform::ScriptedInput;

namespace {

// What one frame left behind, exactly (floats in hex): where the hitman stands and faces, his
// ammo, and the frame's real time. Any input lost, doubled or moved by a frame shows here.
std::string describeFrame(platform::Engine& engine) {
    char text[160];
    const auto* p = engine.scene().findObjectOfType<player::Player1Controls>(true);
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
    uint64_t mix = 0;
    for (const auto& object : engine.scene().objects()) {
        char line[200];
        const platform::Vec3 at = object->position();
        std::snprintf(line, sizeof line, "%s %a %a %a", object->name().c_str(), double(at.x), double(at.y), double(at.z));
        mix = mix * 1099511628211ull ^ std::hash<std::string>{}(line);
    }
    return text + " objects=" + std::to_string(engine.scene().objects().size()) + " mix=" + std::to_string(mix);
}

// Keys, a swipe, a named button and the mouse at a few frames of a level run.
ScriptedInput scriptedInput(uint64_t frame, platform::Vec2 screen) {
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

uint64_t gestureFingerEvents(const std::string& recordingPath) {
    std::ifstream file(recordingPath);
    std::string text;
    uint64_t found = 0;
    std::getline(file, text);  // the header
    while (std::getline(file, text)) {
        const json line = json::parse(text);
        for (const json& event : line.value("events", json::array())) {
            const std::string kind = event[0];
            if (kind.rfind("touch", 0) == 0 && event[1] == player::GestureKeys::kGestureFinger) ++found;
        }
    }
    return found;
}

class Replays : public AppRun {
protected:
    // A run that notes every frame in `trace`; with `input`, it also gets the scripted input.
    int tracedRun(const std::vector<std::string>& args, std::vector<std::string>& trace, bool input) {
        return run(args, [&trace, input](platform::Engine& engine) {
            if (input) {
                engine.setBeforeFrame([&engine] {
                    auto* module = engine.service<platform::InputModule>();
                    module->inject(scriptedInput(engine.time().frameCount() - 1, module->screenSize()));
                });
            }
            engine.setAfterFrame([&engine, &trace] { trace.push_back(describeScene(engine)); });
        });
    }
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
        auto store = platform::ProfileStore::open(recorded);
        store->setInt("OstrelCoins", 40);
        store->setFloat("HighScore", 1250.5f);
    }
    const std::string startProfile = dumpProfile(recorded);

    std::vector<std::string> original;
    ASSERT_EQ(tracedRun({"--headless", "--scene", "1", "--seed", "7", "--frames", "300", "--summary", "--profile",
                         recorded, "--record", recording},
                        original, true),
              0)
        << err_;
    const json originalSummary = summaryWithoutTimings(out_);
    ASSERT_EQ(original.size(), 300u);
    EXPECT_NE(original.front().substr(0, 20), original.back().substr(0, 20)) << "the input moved the hitman";
    EXPECT_EQ(gestureFingerEvents(recording), 0u) << "the swipes GestureKeys makes from keys are not recorded";

    std::vector<std::string> again;
    ASSERT_EQ(tracedRun({"--replay", recording, "--summary", "--profile", replayed}, again, false), 0) << err_;
    EXPECT_EQ(summaryWithoutTimings(out_), originalSummary);
    EXPECT_EQ(again, original);
    EXPECT_EQ(dumpProfile(replayed), dumpProfile(recorded));

    // Without --profile the replay runs on a throwaway copy of the recorded start.
    ASSERT_EQ(run({"--replay", recording, "--summary"}), 0) << err_;
    EXPECT_EQ(summaryWithoutTimings(out_), originalSummary);
    EXPECT_FALSE(fs::exists(platform::defaultProfilePath()));

    // A profile that moved on since the recording started is refused and left as it is.
    const std::string after = dumpProfile(recorded);
    if (after != startProfile) {
        EXPECT_EQ(run({"--replay", recording, "--profile", recorded}), 2);
        EXPECT_EQ(std::count(err_.begin(), err_.end(), '\n'), 1) << err_;
        EXPECT_NE(err_.find(recorded), std::string::npos) << err_;
        EXPECT_EQ(dumpProfile(recorded), after);
    }
    std::ofstream(path("other.db")) << "not a profile";
    EXPECT_EQ(run({"--replay", recording, "--profile", path("other.db")}), 2);
    EXPECT_NE(err_.find("other.db"), std::string::npos) << err_;
    std::ifstream kept(path("other.db"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "not a profile");

    // --frames ends a replay early.
    ASSERT_EQ(run({"--replay", recording, "--summary", "--frames", "50"}), 0) << err_;
    EXPECT_EQ(json::parse(out_)["frames"], 50);
}

// A fight recorded and replayed in one process, as the soak does: nothing a run leaves behind
// (effects' random seeds, reused object slots) may steer the next one.
TEST_F(Replays, AFightByTheBuiltInPlayerReplaysInTheSameProcess) {
    const std::string recording = path("fight.rec");
    std::vector<std::string> original;
    ASSERT_EQ(tracedRun({"--headless", "--autoplay", "--scene", "1", "--seed", "5", "--frames", "480", "--summary",
                         "--record", recording},
                        original, false),
              0)
        << err_;
    const json originalSummary = summaryWithoutTimings(out_);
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
            platform::HarnessOptions options;
            options.seed = 11;
            options.schema = content::gameSettingsSchema;
            platform::Harness harness(options);
            ASSERT_EQ(harness.startError(), "");
            content::registerGameScenes(harness.engine());
            harness.loadScene(content::kLevelScene);
            app::ReplayHeader header;
            header.seed = options.seed;
            header.startScene = content::kLevelScene;
            header.frameTime = options.frameTime;
            header.settings = app::settingsToJson(harness.settings());
            header.profile = harness.profile().entries();
            std::string error;
            app::ReplayRecorder recorder(app::ReplayWriter::create(recording, header, error));
            ASSERT_EQ(error, "");
            platform::Engine& engine = harness.engine();
            auto* input = engine.service<platform::InputModule>();
            for (uint64_t frame = 0; frame < kFrames; ++frame) {
                input->inject(scriptedInput(frame, input->screenSize()));
                // Uneven like a window's, including one longer than the clock's cap.
                if (c.windowTimes) engine.setNextFrameTime(frame == 90 ? 0.5f : 0.011f + 0.0017f * float(frame % 9));
                harness.step();
                recorder.afterFrame(engine, frame);
                original.push_back(describeScene(engine));
            }
            recorder.finish(kFrames);
        }
        EXPECT_EQ(gestureFingerEvents(recording), 0u);

        std::vector<std::string> again;
        ASSERT_EQ(tracedRun({"--replay", recording, "--summary"}, again, false), 0) << err_;
        EXPECT_EQ(json::parse(out_)["frames"], kFrames);
        EXPECT_EQ(again, original);
    }
}

TEST_F(Replays, BrokenRecordingsAndClashingFlagsEndWithOneLine) {
    const std::string good = path("good.rec");
    ASSERT_EQ(run({"--headless", "--scene", "1", "--seed", "3", "--frames", "30", "--record", good}, [](platform::Engine& engine) {
        engine.setBeforeFrame([&engine] {
            if (engine.time().frameCount() % 10 == 0) {
                engine.service<platform::InputModule>()->inject(ScriptedInput{}.keyDown("d").keyUp("d"));
            }
        });
    }), 0) << err_;
    std::vector<std::string> lines;
    {
        std::ifstream file(good);
        for (std::string text; std::getline(file, text);) lines.push_back(text);
    }
    ASSERT_GE(lines.size(), 3u) << "a header, some frames and the end";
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
    EXPECT_EQ(json::parse(out_)["frames"], json::parse(lines[lines.size() - 2])["frame"].get<int>() + 1);
}
