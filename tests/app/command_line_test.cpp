// The command line: every flag, and the one-line errors with status 2.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/command_line.h"

using namespace app;

// The list mixes flags that take a value with bare switches such as `--headless` and `--autoplay`,
// so a parser that took one word too many or too few would upset the fields after it. `--replay`
// cannot join this list, because next to `--record` it is an error of its own.
TEST(CommandLine, ReadsEveryFlag) {
    ParseResult r = parseCommandLine(
        {"--headless",     "--scene",   "1",          "--frames", "600",        "--until",      "wave:3",   "--seed",   "42",
         "--profile",      "/tmp/p.db", "--settings", "s.json",   "--autoplay", "--screenshot", "shot.png", "--record", "run.rec",
         "--dump-profile", "--summary"});
    // An empty error is the sign of success. The check is fatal because the fields below say
    // nothing about a command line that was refused.
    ASSERT_EQ(r.error, "");
    const CommandLine& c = r.commandLine;
    EXPECT_TRUE(c.headless);
    EXPECT_EQ(c.scene, 1);
    // A missing frame count reads as 0 here, a value the flag itself refuses, so it cannot pass
    // for the 600 given.
    EXPECT_EQ(c.frames.value_or(0), 600u);
    EXPECT_EQ(c.until.kind, StopEvent::Kind::Wave);
    EXPECT_EQ(c.until.wave, 3);
    // A seed of 0 is legal, so the number alone could not tell a seed given on the command line
    // from none. The separate flag does.
    EXPECT_TRUE(c.seedGiven);
    EXPECT_EQ(c.seed, 42u);
    EXPECT_EQ(c.profilePath, "/tmp/p.db");
    EXPECT_EQ(c.settingsPath, "s.json");
    EXPECT_TRUE(c.autoplay);
    EXPECT_EQ(c.screenshotPath, "shot.png");
    EXPECT_EQ(c.recordPath, "run.rec");
    EXPECT_TRUE(c.dumpProfile);
    EXPECT_TRUE(c.summary);
    // The two events without a number need a parse each, since `until` holds a single stop event.
    EXPECT_EQ(parseCommandLine({"--until", "verdict"}).commandLine.until.kind, StopEvent::Kind::Verdict);
    EXPECT_EQ(parseCommandLine({"--until", "menu"}).commandLine.until.kind, StopEvent::Kind::Menu);
}

// Each row pairs an argument list with the whole message expected for it, compared word for word,
// so a change to a message has to be made here as well.
TEST(CommandLine, BadFlagsAndValuesGetOneLine) {
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    };
    // A word starting with two dashes is not taken as a value: `--frames --headless` counts as
    // `--frames` without one, while the `-1` after `--seed` is read as a value and then refused
    // for its range. An empty value has a message of its own. In the last two rows control
    // characters come back as visible escapes: the newline in the flag becomes `\x0a`, the escape
    // character `\x1b` and the carriage return `\x0d`, so a quoted argument can neither break the
    // line nor steer the terminal.
    const Case cases[] = {
        {{"--bogus"}, "ostrel: unknown flag \"--bogus\" (see --help)"},
        {{"--frames"}, "ostrel: --frames needs a value (see --help)"},
        {{"--frames", "--headless"}, "ostrel: --frames needs a value (see --help)"},
        {{"--frames", "0"}, "ostrel: --frames expects a whole number above 0, got \"0\""},
        {{"--frames", "12x"}, "ostrel: --frames expects a whole number above 0, got \"12x\""},
        {{"--scene", "2"}, "ostrel: --scene expects 0 (main menu) or 1 (level), got \"2\""},
        {{"--until", "wave:31"}, "ostrel: --until expects wave:N (N in 1..30), verdict or menu, got \"wave:31\""},
        {{"--until", "later"}, "ostrel: --until expects wave:N (N in 1..30), verdict or menu, got \"later\""},
        {{"--seed", "-1"}, "ostrel: --seed expects a whole number of 0 or more, got \"-1\""},
        {{"--record", "a", "--replay", "b"}, "ostrel: --record and --replay cannot be used together"},
        {{"--profile", ""}, "ostrel: --profile needs a value, got an empty one (see --help)"},
        {{"--settings", ""}, "ostrel: --settings needs a value, got an empty one (see --help)"},
        {{"--screenshot", ""}, "ostrel: --screenshot needs a value, got an empty one (see --help)"},
        {{"--record", ""}, "ostrel: --record needs a value, got an empty one (see --help)"},
        {{"--replay", ""}, "ostrel: --replay needs a value, got an empty one (see --help)"},
        {{"--frames", ""}, "ostrel: --frames needs a value, got an empty one (see --help)"},
        {{"--seed", ""}, "ostrel: --seed needs a value, got an empty one (see --help)"},
        {{"--scene", ""}, "ostrel: --scene needs a value, got an empty one (see --help)"},
        {{"--until", ""}, "ostrel: --until needs a value, got an empty one (see --help)"},
        {{"--bo\ngus\x1b[2J"}, "ostrel: unknown flag \"--bo\\x0agus\\x1b[2J\" (see --help)"},
        {{"--until", "wave:\r1"}, "ostrel: --until expects wave:N (N in 1..30), verdict or menu, got \"wave:\\x0d1\""},
    };
    for (const Case& c : cases) {
        ParseResult r = parseCommandLine(c.args);
        EXPECT_EQ(r.error, c.expected);
        // The comparison above would accept a line break that stood in both texts; this holds the
        // expected messages themselves to one line.
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
}

// Parsing accepts all of these command lines. It is `checkOutputPaths` that compares each output
// with the list of protected files and returns the refusal, or an empty string when nothing
// collides.
TEST(CommandLine, OutputsMayNotLandOnTheRunsOwnFiles) {
    namespace fs = std::filesystem;
    // The process id keeps the folders of test processes running side by side apart.
    const fs::path dir = fs::temp_directory_path() / ("ostrel-outputs-" + std::to_string(::getpid()));
    fs::create_directories(dir / "sub");
    // The unnamed stream closes at the end of the statement, so the file is on disk before the
    // links are made. A hard link needs an existing file to point to.
    std::ofstream(dir / "p.db") << "x";
    fs::create_symlink(dir / "p.db", dir / "link.db");
    // Nothing in the path of a hard link leads back to `p.db`, so comparing resolved paths is not
    // enough to catch it: the check has to ask whether both names lead to the same file.
    fs::create_hard_link(dir / "p.db", dir / "hard.db");
    const std::string p = (dir / "p.db").string();
    // `new.json` is never created. A protected file that does not exist yet can only be recognised
    // by its path, which is why one row reaches it through `sub/..`.
    const std::vector<ProtectedFile> inputs = {{p, "the profile"}, {(dir / "new.json").string(), "the settings file"}};
    // The message quotes the output as it was typed, not as it resolves: `link.db` is named as
    // `link.db`, though it leads to the profile. The last row has two fresh names and expects no
    // message.
    const struct {
        std::vector<std::string> args;
        std::string expected;
    } cases[] = {
        {{"--record", p}, "ostrel: --record: " + p + " is the profile; writing there would destroy it (choose another path)"},
        {{"--screenshot", (dir / "link.db").string()},
         "ostrel: --screenshot: " + (dir / "link.db").string() +
             " is the profile; writing there would destroy it (choose another path)"},
        {{"--record", (dir / "hard.db").string()},
         "ostrel: --record: " + (dir / "hard.db").string() +
             " is the profile; writing there would destroy it (choose another path)"},
        {{"--record", (dir / "sub/../p.db").string()},
         "ostrel: --record: " + (dir / "sub/../p.db").string() +
             " is the profile; writing there would destroy it (choose another path)"},
        {{"--screenshot", (dir / "sub/../new.json").string()},
         "ostrel: --screenshot: " + (dir / "sub/../new.json").string() +
             " is the settings file; writing there would destroy it (choose another path)"},
        {{"--record", (dir / "run.rec").string(), "--screenshot", (dir / "shot.png").string()}, ""},
    };
    for (const auto& c : cases) {
        ParseResult r = parseCommandLine(c.args);
        ASSERT_EQ(r.error, "");
        EXPECT_EQ(checkOutputPaths(r.commandLine, inputs), c.expected);
    }
    // An equal file name in another folder is a different file, also when that file does not
    // exist.
    EXPECT_FALSE(sameFile(p, (dir / "sub/p.db").string()));
    fs::remove_all(dir);
}
