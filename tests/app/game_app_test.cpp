// The executable end to end, in process: a headless run's summary, the profile dump, and bad
// input that must end with one line and status 2.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_app.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_module.h"
#include "platform/input/scripted_input.h"
#include "platform/settings/settings.h"
#include "platform/store/profile_store.h"
#include "tests/app/app_run_fixture.h"

namespace fs = std::filesystem;

namespace {

using GameApp = AppRun;

}  // namespace

// Without `--scene` the run starts in the menu, scene 0, and with no input it is still there after
// 120 frames. The frame costs change from run to run, so they are only checked to be numbers.
TEST_F(GameApp, HeadlessRunPrintsOneSummaryLine) {
    ASSERT_EQ(run({"--headless", "--frames", "120", "--seed", "3", "--summary", "--profile", path("p.db")}), 0) << err_;
    // The parse below takes the whole output as one JSON value, so any further line on the output
    // would spoil it.
    ASSERT_EQ(std::count(out_.begin(), out_.end(), '\n'), 1);
    nlohmann::json summary = nlohmann::json::parse(out_);
    EXPECT_EQ(summary["frames"], 120);
    EXPECT_EQ(summary["scene"], 0);
    EXPECT_TRUE(summary["sim_ms_p50"].is_number());
    EXPECT_TRUE(summary["sim_ms_p99"].is_number());
}

TEST_F(GameApp, DumpsTheProfileAsOneJsonObject) {
    {
        // The inner scope destroys the store before the run opens the same file, so the two never
        // hold it at once.
        auto store = platform::ProfileStore::open(path("p.db"));
        store->setInt("OstrelCoins", 4);
        // 1250.5 has an exact binary form, so a difference after the trip through the store and
        // the JSON text would not be mere rounding.
        store->setFloat("HighScore", 1250.5f);
    }
    ASSERT_EQ(run({"--dump-profile", "--profile", path("p.db")}), 0) << err_;
    nlohmann::json profile = nlohmann::json::parse(out_);
    EXPECT_EQ(profile["OstrelCoins"], 4);
    EXPECT_FLOAT_EQ(profile["HighScore"].get<float>(), 1250.5f);
}

// The rows go from a bad flag value to a settings file that is missing, one that is not valid
// JSON, and one that is valid JSON with an unknown section. Only the status, the single line and
// the telling word are checked, so the rest of the wording may change freely.
TEST_F(GameApp, BadInputEndsWithOneLineAndStatusTwo) {
    // The text breaks off after the colon, so it fails in the JSON parser, while the second file
    // parses and fails only on its section name. Both streams close at the end of their
    // statements, so the contents are written out before a run reads them.
    std::ofstream(path("broken.json")) << "{ \"development\": ";
    std::ofstream(path("unknown.json")) << "{ \"nosuchsection\": {} }";
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    const Case cases[] = {
        {{"--frames", "-3"}, "--frames"},
        {{"--headless", "--settings", path("missing.json")}, "missing.json"},
        {{"--headless", "--settings", path("broken.json")}, "broken.json"},
        {{"--headless", "--settings", path("unknown.json")}, "nosuchsection"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.args), 2);
        // One newline in all means that the message ends its line and has no break inside it.
        EXPECT_EQ(std::count(err_.begin(), err_.end(), '\n'), 1) << err_;
        EXPECT_NE(err_.find(c.mentions), std::string::npos) << err_;
    }
}

// `--until` and `--frames` work together, and whichever is reached first ends the run. The first
// run stops at its event after 1 frame of the 600 allowed. In the second nobody plays, wave 2 does
// not come, and the limit of 90 ends it. Both count as success, status 0.
TEST_F(GameApp, UntilStopsAtItsEventAndTheSummaryTellsTheRun) {
    ASSERT_EQ(run({"--headless", "--scene", "1", "--until", "wave:1", "--frames", "600", "--summary", "--profile", path("p.db")}),
              0)
        << err_;
    nlohmann::json summary = nlohmann::json::parse(out_);
    EXPECT_EQ(summary["frames"], 1) << "wave 1 begins in the level's first frame";
    EXPECT_EQ(summary["scene_name"], "Level");
    EXPECT_EQ(summary["wave"], 1);
    EXPECT_EQ(summary["verdict"], "none");
    // These figures depend on how the fight goes, so only their presence in the summary is
    // checked.
    for (const char* field : {"enemies_placed", "score", "kills", "headshots", "bodyshots", "limbshots", "executions",
                              "longshots", "player_hits", "health", "coins"}) {
        EXPECT_TRUE(summary.contains(field)) << field;
    }

    // Waiting for a wave that never comes ends at the frame limit.
    ASSERT_EQ(run({"--headless", "--scene", "1", "--until", "wave:2", "--frames", "90", "--summary", "--profile", path("p.db")}),
              0);
    EXPECT_EQ(nlohmann::json::parse(out_)["frames"], 90);
}

namespace {

// Reads the whole file unchanged, in binary mode. A file that cannot be opened gives an empty
// string and no error, so a comparison of two results proves something only if the file was there
// for the first.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Splits the file at its newlines and drops them; a last line without a newline still counts. A
// missing file gives an empty list, so check for that before using `back()`.
std::vector<std::string> fileLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string text; std::getline(in, text);) lines.push_back(text);
    return lines;
}

}  // namespace

// Real files are set up, their bytes are kept, and then each command line that would write over
// one of them must fail with status 2 and the exact message, with the profile and the recording
// byte for byte as before.
TEST_F(GameApp, OutputsOntoTheRunsOwnFilesAreRefusedBeforeAnythingIsWritten) {
    const std::string profile = path("p.db");
    {
        // The store closes with this scope, before the first run opens the profile.
        auto store = platform::ProfileStore::open(profile);
        store->setInt("OstrelCoins", 7);
    }
    // A copy of the shipped settings is a valid file, so the row that passes it with `--settings`
    // has no other reason to be refused than its output path.
    std::ofstream(path("s.json")) << fileBytes(std::string(OSTREL_ASSET_DIR) + "/settings.json");
    // The fixture points `XDG_CONFIG_HOME` at `config`, which makes this the player's own settings
    // file: it is protected without being named on the command line.
    fs::create_directories(path("config/ostrel"));
    std::ofstream(path("config/ostrel/settings.json")) << "{}";
    fs::create_symlink(profile, path("link.db"));
    // An ordinary run makes the recording that the `--replay` rows need. The bytes are read only
    // after it, so whatever this run saves in the profile is already part of the state to compare
    // with.
    ASSERT_EQ(run({"--headless", "--frames", "3", "--profile", profile, "--record", path("good.rec")}), 0) << err_;
    const std::string before = fileBytes(profile);
    const std::string recording = fileBytes(path("good.rec"));
    // Builds the expected line around the output path as it was passed in, so a symbolic link
    // appears under its own name and not that of its target.
    auto refused = [](const std::string& flag, const std::string& output, const std::string& what) {
        return "ostrel: " + flag + ": " + output + " is " + what + "; writing there would destroy it (choose another path)\n";
    };
    // What is protected depends on the run: the recording is on the list when it is being
    // replayed, and the settings file when `--settings` names it. The profile also brings its
    // `-wal` companion, which is guarded under its own description.
    const struct {
        std::vector<std::string> args;
        std::string expected;
    } cases[] = {
        {{"--headless", "--frames", "3", "--profile", profile, "--record", profile}, refused("--record", profile, "the profile")},
        {{"--headless", "--frames", "3", "--profile", profile, "--screenshot", profile},
         refused("--screenshot", profile, "the profile")},
        {{"--headless", "--frames", "3", "--profile", profile, "--record", path("link.db")},
         refused("--record", path("link.db"), "the profile")},
        {{"--headless", "--frames", "3", "--profile", profile, "--record", profile + "-wal"},
         refused("--record", profile + "-wal", "the profile's write-ahead log")},
        {{"--headless", "--frames", "3", "--profile", profile, "--settings", path("s.json"), "--record", path("s.json")},
         refused("--record", path("s.json"), "the settings file")},
        {{"--headless", "--frames", "3", "--profile", profile, "--screenshot", path("config/ostrel/settings.json")},
         refused("--screenshot", path("config/ostrel/settings.json"), "the player's settings file")},
        {{"--replay", path("good.rec"), "--profile", path("r.db"), "--screenshot", path("good.rec")},
         refused("--screenshot", path("good.rec"), "the recording being replayed")},
        {{"--replay", path("good.rec"), "--profile", profile, "--screenshot", path("link.db")},
         refused("--screenshot", path("link.db"), "the profile")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(run(c.args), 2);
        EXPECT_EQ(err_, c.expected);
        // Compared after every row, so the row that did the damage is the one reported. The later
        // rows also need `good.rec` whole to replay it.
        EXPECT_EQ(fileBytes(profile), before);
        EXPECT_EQ(fileBytes(path("good.rec")), recording);
    }
    // The default profile is guarded as well.
    const std::string defaultProfile = path("data/ostrel/profile.db");
    // With no `--profile` the run falls back on `$XDG_DATA_HOME/ostrel/profile.db`. The fixture
    // has set that variable to `data` in the test's folder, so this is exactly the path refused
    // here.
    EXPECT_EQ(run({"--headless", "--frames", "3", "--record", defaultProfile}), 2);
    EXPECT_EQ(err_, refused("--record", defaultProfile, "the profile"));
}

// The doubled backslashes put JSON escapes into the file, not raw control bytes. The bytes come
// into being when the JSON is parsed, so the section name has to be escaped again before it is
// printed: the newline comes out as `\x0a`, the colour escape as `\x1b` and the NUL as `\x00`.
TEST_F(GameApp, MessagesQuotingAFileStayOneCleanLine) {
    // A section name with a newline, a colour escape and a NUL inside.
    std::ofstream(path("s.json"), std::ios::binary) << "{\"match\\n\\u001b[31m\\u0000x\": {}}";
    EXPECT_EQ(run({"--headless", "--settings", path("s.json"), "--profile", path("p.db")}), 2);
    // `rfind` with position 0 can only match at the start, so this is a prefix test. The list of
    // known sections after it is left open, and a new section does not break the test.
    EXPECT_EQ(err_.rfind(path("s.json") + ": match\\x0a\\x1b[31m\\x00x: unknown section (known: ", 0), 0u) << err_;
    EXPECT_EQ(std::count(err_.begin(), err_.end(), '\n'), 1) << err_;
    EXPECT_EQ(err_.find('\x1b'), std::string::npos);
    // The search covers the full length of the string, so text hidden behind a NUL would not
    // escape it.
    EXPECT_EQ(err_.find('\0'), std::string::npos);
}

// Each signal is tried with and without drawing. The run has to finish the frame it is in, print
// its summary, close its recording and return 128 plus the signal number: 143 for SIGTERM (15),
// 130 for SIGINT (2), 129 for SIGHUP (1). The limit of 100000 frames is far away, so an ignored
// signal could not look like a stop.
TEST_F(GameApp, StopSignalsEndTheRunAfterItsFrame) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        for (const bool drawn : {false, true}) {
            SCOPED_TRACE(std::to_string(signal) + (drawn ? " drawn" : ""));
            const std::string recording = path("run.rec");
            const std::string shot = path("shot.png");
            // All six runs share this path. Without the removal, an undrawn run would find the
            // picture left by the drawn run before it and fail the check on `drawn`.
            fs::remove(shot);
            std::vector<std::string> args = {"--headless", "--scene",   "1",          "--frames", "100000",
                                             "--summary",  "--profile", path("p.db"), "--record", recording};
            if (drawn) args.insert(args.end(), {"--screenshot", shot});
            const int status = run(args, [signal](platform::Engine& engine) {
                engine.setAfterFrame([&engine, signal] {
                    // `raise` returns only after the handler has run, so the stop is already
                    // requested when the hook of frame 30 ends, and no frame 31 may follow.
                    if (engine.time().frameCount() == 30) std::raise(signal);
                });
            });
            EXPECT_EQ(status, 128 + signal) << err_;
            ASSERT_EQ(std::count(out_.begin(), out_.end(), '\n'), 1) << out_;
            EXPECT_EQ(nlohmann::json::parse(out_)["frames"], 30);
            const std::vector<std::string> lines = fileLines(recording);
            ASSERT_FALSE(lines.empty());
            // The closing line carries the number of frames played, so an interrupted recording is
            // still complete and agrees with the summary.
            EXPECT_EQ(lines.back(), "{\"end\":30}");
            EXPECT_EQ(drawn, fs::exists(shot));
            // The handlers of before the run are back.
            struct sigaction now {};
            // With a null new action the call only reads the current handler. A handler left
            // installed would go on catching signals in the test program after the run.
            sigaction(signal, nullptr, &now);
            EXPECT_EQ(now.sa_handler, SIG_DFL);
        }
    }
}

// Writing to a pipe that has no reader raises SIGPIPE, which kills a process by default. Parent
// and child each hold a copy of the read end after the fork, and both copies must be closed: while
// one is open the pipe still has a reader.
TEST_F(GameApp, AClosedOutputPipeIsNoDeath) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    // The run gets a process of its own, since a death by signal would otherwise take the whole
    // test program with it, and its standard output can be redirected without touching the
    // parent's.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeEnds[0]);  // nobody reads: `ostrel --help | head -c0`
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        // `argv` holds pointers to writable characters, so the words are arrays and not string
        // literals.
        char name[] = "ostrel";
        char help[] = "--help";
        char* argv[] = {name, help, nullptr};
        ::_exit(app::runGame(2, argv));
    }
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Any exit status will do; only an end by signal fails the test, and the message then gives
    // its number.
    EXPECT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

// The version line is compared whole, the help text only searched for the names a player needs.
// The folders are expected with their variables unexpanded, although the fixture has set two of
// them.
TEST_F(GameApp, VersionAndHelpNameTheGameAndThePlayersFolders) {
    ASSERT_EQ(run({"--version"}), 0) << err_;
    EXPECT_EQ(out_, std::string("ostrel ") + OSTREL_VERSION + "\n");
    out_.clear();
    ASSERT_EQ(run({"--help"}), 0) << err_;
    for (const char* named : {"--version", "$XDG_DATA_HOME/ostrel/profile.db", "$XDG_DATA_HOME/ostrel/recordings",
                              "$XDG_CONFIG_HOME/ostrel/settings.json", "F12", "$XDG_PICTURES_DIR/Ostrel"}) {
        EXPECT_NE(out_.find(named), std::string::npos) << named;
    }
}

TEST_F(GameApp, TheScreenshotKeySavesEachPressIntoThePicturesFolder) {
    // The fixture does not set this variable, so the test points it into its own folder and
    // removes it again after the run.
    setenv("XDG_PICTURES_DIR", path("Pictures").c_str(), 1);
    std::vector<std::string> lines;
    // The observer gets a view of the line, so a copy is kept for the checks after the run.
    platform::setLogObserver([&](std::string_view line) { lines.emplace_back(line); });
    auto pressF12 = [](platform::Engine& engine) {
        // The hook injects input before every frame, mostly with no key in it. F12 goes down at
        // frame counts 3 and 6 and up at 4 and 7; the release in between is what makes the second
        // one a new press.
        engine.setBeforeFrame([&engine] {
            auto* input = engine.service<platform::InputModule>();
            const uint64_t frame = engine.time().frameCount();
            platform::ScriptedInput keys;
            if (frame == 3 || frame == 6) keys.keyDown("f12");
            if (frame == 4 || frame == 7) keys.keyUp("f12");
            input->inject(keys);
        });
    };
    // `--screenshot` has this headless run drawn, so there is a picture for the key to save. Its
    // own file, `last.png`, lies outside the pictures folder and does not add to the count below.
    const int status =
        run({"--headless", "--frames", "10", "--screenshot", path("last.png"), "--profile", path("p.db")}, pressF12);
    // The observer refers to the local `lines`, so it has to go before the fatal check on the
    // status, which can leave the function early.
    platform::setLogObserver({});
    unsetenv("XDG_PICTURES_DIR");
    ASSERT_EQ(status, 0) << err_;
    std::vector<fs::path> saved;
    for (const auto& entry : fs::directory_iterator(path("Pictures/Ostrel"))) saved.push_back(entry.path());
    ASSERT_EQ(saved.size(), 2u) << "one file per press, even within one second";
    for (const fs::path& file : saved) {
        EXPECT_EQ(file.extension(), ".png");
        EXPECT_EQ(file.filename().string().rfind("ostrel-", 0), 0u) << file;
        // A low bound that an empty or barely begun file does not reach.
        EXPECT_GT(fs::file_size(file), 1000u) << file;
        EXPECT_NE(std::find(lines.begin(), lines.end(), "screenshot: saved " + file.string()), lines.end()) << file;
    }
}

TEST_F(GameApp, ASeededRunPlaysTheSameDrawnOrNot) {
    // Drawn offscreen for a screenshot, a headless run keeps the screen the game plays on, so the
    // built-in player's touches land where they would undrawn, and the run comes out the same.
    nlohmann::json summaries[2];
    for (const bool drawn : {false, true}) {
        SCOPED_TRACE(drawn ? "drawn" : "not drawn");
        std::vector<platform::Vec2> screens;
        // The two runs differ only in the screenshot flag and the profile. Each has a fresh
        // profile, so the second does not start from what the first one saved.
        std::vector<std::string> args = {"--headless",
                                         "--autoplay",
                                         "--seed",
                                         "7",
                                         "--scene",
                                         "1",
                                         "--frames",
                                         "420",
                                         "--summary",
                                         "--profile",
                                         path(drawn ? "drawn.db" : "plain.db")};
        if (drawn) args.insert(args.end(), {"--screenshot", path("shot.png")});
        const int status = run(args, [&screens](platform::Engine& engine) {
            // The screen size is noted after every frame, because a change in the middle of the
            // run would be enough to move the touches.
            engine.setAfterFrame(
                [&engine, &screens] { screens.push_back(engine.service<platform::InputModule>()->screenSize()); });
        });
        ASSERT_EQ(status, 0) << err_;
        ASSERT_FALSE(screens.empty());
        for (const platform::Vec2& screen : screens) ASSERT_EQ(screen, platform::Vec2(1920.0f, 1080.0f));
        // `drawn` serves as the index, 0 for false and 1 for true. The measured frame costs are
        // taken out first, since they would differ even between equal runs.
        summaries[drawn] = summaryWithoutTimings(out_);
    }
    EXPECT_EQ(summaries[0], summaries[1]);
    EXPECT_GT(summaries[0]["kills"].get<int>(), 0) << "a run long enough to shoot";
    // The picture is the screen played on.
    std::ifstream png(path("shot.png"), std::ios::binary);
    // A PNG starts with 8 signature bytes, then the first chunk's length and type of 4 bytes each,
    // so the width stands at byte 16 and the height at byte 20, and 24 bytes are enough. The zeros
    // make a missing file read as size 0 and fail.
    unsigned char header[24] = {};
    png.read(reinterpret_cast<char*>(header), sizeof header);
    // PNG stores numbers with the highest byte first: 1920 is the bytes 0, 0, 7, 128, and 7 * 256
    // + 128 = 1920. The casts come before the shifts because a byte of 128 or more, shifted by 24
    // as a plain int, would not fit.
    const auto be32 = [&header](int at) {
        return (uint32_t(header[at]) << 24) | (uint32_t(header[at + 1]) << 16) | (uint32_t(header[at + 2]) << 8) | header[at + 3];
    };
    EXPECT_EQ(be32(16), 1920u);
    EXPECT_EQ(be32(20), 1080u);
}

// Settings come in layers: the shipped file, then the player's, then the one given with
// `--settings`. A later layer replaces only the values it contains, which is why the third row,
// whose file speaks of audio alone, keeps the player's 800 x 500.
TEST_F(GameApp, AWindowSizeGivenWithSettingsWinsOverThePlayersSavedOne) {
    fs::create_directories(path("config/ostrel"));
    std::ofstream(path("config/ostrel/settings.json")) << R"({"window": {"width": 800, "height": 500}})";
    std::ofstream(path("given.json")) << R"({"window": {"width": 1000, "height": 640}})";
    std::ofstream(path("silent.json")) << R"({"audio": {"volume": 0.5}})";
    struct Case {
        std::vector<std::string> extra;
        int width, height;
    };
    const Case cases[] = {
        {{}, 800, 500},                                   // the shipped file, then the player's size
        {{"--settings", path("given.json")}, 1000, 640},  // the given size wins
        {{"--settings", path("silent.json")}, 800, 500},  // a file that gives no size leaves the player's
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--headless", "--frames", "1", "--profile", path("p.db")};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        int width = 0, height = 0;
        // The sizes are read in the ready hook, when the settings are loaded and the engine still
        // stands, and copied out for the checks. They start at 0, so a hook that was never called
        // fails them.
        ASSERT_EQ(run(args,
                      [&](platform::Engine& engine) {
                          const auto* settings = engine.service<platform::Settings>();
                          width = settings->getInt("window", "width");
                          height = settings->getInt("window", "height");
                      }),
                  0)
            << err_;
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}
