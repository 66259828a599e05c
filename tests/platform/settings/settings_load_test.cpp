// Loading: defaults, the shipped file, the player's file key by key, and every kind of error
// with the exact one-line message the player sees.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/settings/setting_json.h"
#include "settings_test_support.h"

using platform::Settings;
using settings_test::gameSchema;
using settings_test::LogRecorder;
using settings_test::TempDir;
using settings_test::writeText;
using Strings = std::vector<std::string>;

namespace {

// Reads a Settings object that has loaded no file, so each value can only come from the schema. It
// covers every getter, an open section with default entries, and a section declared without
// settings, whose key list is empty.
TEST(SettingsDefaults, EveryDeclaredKeyStartsAtItsDefault) {
    const Settings settings(gameSchema());
    EXPECT_EQ(settings.getInt("window", "width"), 1280);
    EXPECT_FALSE(settings.getBool("window", "fullscreen"));
    EXPECT_EQ(settings.getString("window", "mode"), "windowed");
    EXPECT_EQ(settings.getFloat("match", "frequency"), 2.5f);
    EXPECT_EQ(settings.getString("ads", "gameId"), "1234567");
    EXPECT_EQ(settings.getStringList("links", "pages"), Strings{"https://example.org/"});
    EXPECT_EQ(settings.keys("input.bindings"), (Strings{"AP1", "BP1"}));
    EXPECT_EQ(settings.getStringList("input.bindings", "AP1"), (Strings{"key:Space", "pad:a"}));
    EXPECT_TRUE(settings.keys("development").empty());
}

// Loads two layers over the defaults and reads back keys that end at different layers. The shipped
// file must come first, as the player's values are meant to win: width is 1920 in one, 1024 in the
// other, and reads 1024.
TEST(SettingsFiles, ShippedThenPlayerFileOverrideKeyByKey) {
    TempDir dir;
    // Sections are merged, not replaced: fullscreen is left out of both files and keeps its
    // default. An empty section such as development is allowed.
    writeText(dir.file("settings.json"), R"({
        "window": {"width": 1920, "mode": "borderless"},
        "match": {"frequency": 3},
        "development": {},
        "input": {"bindings": {"AP1": ["key:Z"], "Cancel": ["key:X"]}}
    })");
    writeText(dir.file("player.json"), R"({
        "window": {"width": 1024},
        "input": {"bindings": {"Cancel": ["pad:b"]}}
    })");
    Settings settings(gameSchema());
    ASSERT_EQ(settings.loadFile(dir.file("settings.json")), std::nullopt);
    ASSERT_EQ(settings.loadOverrides(dir.file("player.json")), std::nullopt);

    EXPECT_EQ(settings.getInt("window", "width"), 1024);            // the player's
    EXPECT_EQ(settings.getString("window", "mode"), "borderless");  // shipped
    EXPECT_FALSE(settings.getBool("window", "fullscreen"));         // default
    EXPECT_EQ(settings.getFloat("match", "frequency"), 3.0f);       // an integer for a float
    // An open section takes names the schema never listed, here Cancel, and keeps default entries
    // the files leave out, here BP1.
    EXPECT_EQ(settings.keys("input.bindings"), (Strings{"AP1", "BP1", "Cancel"}));
    // Merging stops at the key: the file's list replaces the default one whole, so the default's
    // key:Space and pad:a are gone.
    EXPECT_EQ(settings.getStringList("input.bindings", "AP1"), Strings{"key:Z"});
    EXPECT_EQ(settings.getStringList("input.bindings", "BP1"), Strings{"key:Escape"});
    EXPECT_EQ(settings.getStringList("input.bindings", "Cancel"), Strings{"pad:b"});
    // The path of the player's file is remembered apart from the shipped one's.
    EXPECT_EQ(settings.overridesPath(), dir.file("player.json"));
}

// The player's file may not exist yet, so its absence is no problem, while the shipped one is
// required. A failed load leaves the defaults readable.
TEST(SettingsFiles, AMissingPlayerFileIsFineAMissingShippedFileIsNot) {
    TempDir dir;
    Settings settings(gameSchema());
    EXPECT_EQ(settings.loadOverrides(dir.file("none.json")), std::nullopt);
    EXPECT_EQ(settings.loadFile(dir.file("none.json")), dir.file("none.json") + ": cannot read: no such file");
    EXPECT_EQ(settings.getInt("window", "width"), 1280);
}

// One broken file and the message due for it. The name becomes part of the test's name, so it must
// be unique and made of letters, digits or underscores.
struct ErrorCase {
    const char* name;
    const char* content;
    const char* message;  // after "<file>: "
};

class SettingsErrors : public ::testing::TestWithParam<ErrorCase> {};

// Loads the same text through loadFile() and loadOverrides(), each on a fresh Settings object so
// that neither load can affect the other. The whole message is compared, so any change to its
// wording, to the sections or keys in gameSchema(), or to the JSON library's own error text shows
// up here.
TEST_P(SettingsErrors, NameTheFileTheKeyAndWhatWasExpected) {
    TempDir dir;
    const std::string path = dir.file("settings.json");
    writeText(path, GetParam().content);
    Settings shipped(gameSchema());
    EXPECT_EQ(shipped.loadFile(path), path + ": " + GetParam().message);
    // The player's file is held to the same rules.
    Settings player(gameSchema());
    EXPECT_EQ(player.loadOverrides(path), path + ": " + GetParam().message);
}

// Where a message gives a position, it is where parsing stopped: in MalformedJson the 25th
// character is the closing brace standing where a value should be. 1e400 is too large for a
// double, whose limit is about 1.8e308, and its message has no position. A bad value is quoted as
// written, so 99999999999 appears whole and not wrapped to 32 bits. Entries of an open section are
// checked twice, the name and then the value, and both kinds of error give the full path of the
// key.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SettingsErrors,
    ::testing::Values(
        ErrorCase{"MalformedJson", "{\"match\": {\"frequency\": }}",
                  "malformed JSON at line 1, column 25: syntax error while parsing value - "
                  "unexpected '}'; expected '[', '{', or a literal"},
        ErrorCase{"EmptyFile", "",
                  "malformed JSON at line 1, column 1: syntax error while parsing value - "
                  "unexpected end of input; expected '[', '{', or a literal"},
        ErrorCase{"NumberTooLarge", "{\"match\": {\"frequency\": 1e400}}", "malformed JSON: number overflow parsing '1e400'"},
        ErrorCase{"NotAnObject", "[1, 2]", "expected an object of sections, got [1,2]"},
        ErrorCase{"UnknownSection", "{\"matc\": {}}",
                  "matc: unknown section (known: ads, development, input, links, match, window)"},
        ErrorCase{"UnknownKey", "{\"match\": {\"freq\": 1}}", "match.freq: unknown key (known: frequency)"},
        ErrorCase{"KeyInEmptySection", "{\"development\": {\"GodMode\": true}}",
                  "development.GodMode: unknown key (development has no settings)"},
        ErrorCase{"UnknownKeyBesideOpenSection", "{\"input\": {\"mouse\": 1}}", "input.mouse: unknown key (known: bindings)"},
        ErrorCase{"SectionNotAnObject", "{\"match\": 5}", "match: expected an object of settings, got 5"},
        ErrorCase{"BoolAsNumber", "{\"window\": {\"fullscreen\": 1}}", "window.fullscreen: expected true or false, got 1"},
        ErrorCase{"IntAsFraction", "{\"window\": {\"width\": 800.5}}",
                  "window.width: expected an integer in 320..7680, got 800.5"},
        ErrorCase{"IntBelowRange", "{\"window\": {\"width\": 100}}", "window.width: expected an integer in 320..7680, got 100"},
        ErrorCase{"IntBeyond32Bits", "{\"window\": {\"width\": 99999999999}}",
                  "window.width: expected an integer in 320..7680, got 99999999999"},
        ErrorCase{"FloatOutOfRange", "{\"match\": {\"frequency\": 9}}", "match.frequency: expected a number in 0..5, got 9"},
        ErrorCase{"FloatAsText", "{\"match\": {\"frequency\": \"fast\"}}",
                  "match.frequency: expected a number in 0..5, got \"fast\""},
        ErrorCase{"DisallowedChoice", "{\"window\": {\"mode\": \"tiny\"}}",
                  "window.mode: expected one of \"windowed\", \"borderless\", got \"tiny\""},
        ErrorCase{"RejectedByValidator", "{\"ads\": {\"gameId\": \"12ab\"}}", "ads.gameId: expected digits only, got \"12ab\""},
        ErrorCase{"StringAsNull", "{\"ads\": {\"note\": null}}", "ads.note: expected a string, got null"},
        ErrorCase{"ListAsText", "{\"links\": {\"pages\": \"a\"}}", "links.pages: expected a list of strings, got \"a\""},
        ErrorCase{"ListOfNumbers", "{\"links\": {\"pages\": [1]}}", "links.pages: expected a list of strings, got [1]"},
        ErrorCase{"OpenEntryWrongType", "{\"input\": {\"bindings\": {\"AP1\": \"key:Space\"}}}",
                  "input.bindings.AP1: expected a list of strings, got \"key:Space\""},
        ErrorCase{"OpenEntryRejected", "{\"input\": {\"bindings\": {\"AP1\": [\"mouse:1\"]}}}",
                  "input.bindings.AP1: expected a binding such as \"key:Space\" or \"pad:a\", "
                  "got \"mouse:1\""},
        ErrorCase{"OpenKeyRejected", "{\"input\": {\"bindings\": {\"A P\": []}}}",
                  "input.bindings.A P: expected an action name of letters and digits, "
                  "got \"A P\""}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(SettingsErrors, AFileWithAnErrorChangesNothing) {
    TempDir dir;
    const std::string path = dir.file("settings.json");
    // "match" is checked before "window": its good value must not slip through.
    writeText(path, R"({"match": {"frequency": 1}, "window": {"width": 5}})");
    Settings settings(gameSchema());
    // Any problem will do here; what matters is the value read next. A load that stored values as
    // it went would leave 1 instead of the default 2.5.
    EXPECT_NE(settings.loadFile(path), std::nullopt);
    EXPECT_EQ(settings.getFloat("match", "frequency"), 2.5f);
}

// A folder exists but can't be read as a file, so the leniency towards a missing player's file
// must not cover it.
TEST(SettingsErrors, AFolderInsteadOfAFileIsReported) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("settings.json"));
    Settings settings(gameSchema());
    const auto problem = settings.loadOverrides(dir.file("settings.json"));
    ASSERT_TRUE(problem.has_value());
    // rfind() with position 0 matches only at the very start, so this checks the prefix and leaves
    // the reason after it open.
    EXPECT_EQ(problem->rfind(dir.file("settings.json") + ": cannot read: ", 0), 0u) << *problem;
}

// A wrong read in the code must not stop the game: the getter gives its type's zero value and logs
// a line naming the call, the key and the cause.
TEST(SettingsGetters, UndeclaredOrMistypedKeysLogOnceAndReadAsZero) {
    LogRecorder log;
    const Settings settings(gameSchema());
    EXPECT_EQ(settings.getInt("match", "frequency"), 0);
    // The second identical read adds no line: five reads below and above give four lines. Without
    // this, a getter called in each frame would fill the log.
    EXPECT_EQ(settings.getInt("match", "frequency"), 0);
    EXPECT_FALSE(settings.getBool("nowhere", "nothing"));
    EXPECT_EQ(settings.getString("window", "width"), "");
    EXPECT_TRUE(settings.getStringList("links", "missing").empty());
    EXPECT_EQ(log.lines, (Strings{
                             "settings: getInt(\"match\", \"frequency\"): it is declared as a float; using 0",
                             "settings: getBool(\"nowhere\", \"nothing\"): no such setting is declared; using false",
                             "settings: getString(\"window\", \"width\"): it is declared as an int; using \"\"",
                             "settings: getStringList(\"links\", \"missing\"): no such setting is declared; using []",
                         }));
}

// Names in an open section aren't declared one by one, so a missing one is an ordinary answer. It
// reads as empty without a log line, unlike a missing key of a closed section, and has() tells it
// from an entry that is an empty list.
TEST(SettingsGetters, AnAbsentKeyOfAnOpenSectionIsNoError) {
    LogRecorder log;
    const Settings settings(gameSchema());
    EXPECT_TRUE(settings.getStringList("input.bindings", "Jump").empty());
    EXPECT_FALSE(settings.has("input.bindings", "Jump"));
    EXPECT_TRUE(log.lines.empty());
}

// set() applies the rules used for files. On a problem it returns the message, logs it and leaves
// the stored value alone.
TEST(SettingsSet, ChecksLikeAFileAndKeepsTheOldValueOnAProblem) {
    LogRecorder log;
    Settings settings(gameSchema());
    EXPECT_EQ(settings.set("match", "frequency", 4.5f), std::nullopt);
    EXPECT_EQ(settings.getFloat("match", "frequency"), 4.5f);
    // The literal 3 is an int, yet the setting stays a float and getFloat() reads 3.0 from it.
    EXPECT_EQ(settings.set("match", "frequency", 3), std::nullopt);  // an int serves
    EXPECT_EQ(settings.getFloat("match", "frequency"), 3.0f);
    EXPECT_EQ(settings.set("match", "frequency", 9.5f),
              "settings: cannot set match.frequency: expected a number in 0..5, got 9.5");
    EXPECT_EQ(settings.set("window", "fullscreen", std::string("yes")),
              "settings: cannot set window.fullscreen: expected true or false, got \"yes\"");
    EXPECT_EQ(settings.set("window", "height", 5), "settings: cannot set window.height: no such setting is declared");
    // Still the 3 from the last good call, not the refused 9.5.
    EXPECT_EQ(settings.getFloat("match", "frequency"), 3.0f);
    // One line for each of the three refused calls so far; the accepted ones log nothing.
    EXPECT_EQ(log.lines.size(), 3u);

    // An open section gets a new entry through set() without any declaration, but its value still
    // has to pass the section's check: key:W does, a bare W doesn't.
    EXPECT_EQ(settings.set("input.bindings", "Jump", Strings{"key:W"}), std::nullopt);
    EXPECT_EQ(settings.getStringList("input.bindings", "Jump"), Strings{"key:W"});
    EXPECT_NE(settings.set("input.bindings", "Jump", Strings{"W"}), std::nullopt);
}

// A mistake in a declaration costs only that declaration: it is logged and left out, and the rest
// of the schema stays usable.
TEST(SettingsSchema, BadDeclarationsAreLoggedAndDropped) {
    LogRecorder log;
    platform::SettingsSchema schema;
    schema.addInt("window", "width", 1280, 320, 7680);
    // The first declaration wins, so width reads 1280 below and not 640.
    schema.addInt("window", "width", 640, 320, 7680);             // twice
    schema.addFloat("match", "speed", 10.0f, 0.0f, 5.0f);         // default out of its own range
    schema.addOpenSection("window", platform::SettingType::Int);  // already has keys
    const Settings settings(schema);
    EXPECT_EQ(settings.getInt("window", "width"), 1280);
    EXPECT_FALSE(settings.has("match", "speed"));
    // One line for each bad declaration: the repeated key, the default of 10 outside 0..5 and the
    // open section over one with keys.
    EXPECT_EQ(log.lines.size(), 3u);
}

}  // namespace

// Both loaders must answer any depth of nesting with one short message. The depth is checked on
// the text before parsing, since a recursive walk over a very deep value can use up the stack.
TEST(SettingsErrors, DeeplyNestedFilesAreRefusedInOneLine) {
    TempDir dir;
    const std::string path = dir.file("settings.json");
    // 100,000 brackets once crashed the message that quoted them; at the limit the file is
    // merely wrong, one level beyond it is refused before it is read.
    const struct {
        // Used in the trace, to tell which case failed. In AtTheLimit the two objects and 62
        // arrays make exactly 64 levels, so the file is parsed and fails on its type; 65 arrays
        // are one too many. Brackets inside a string don't count, so that file gets as far as its
        // unknown section. Unclosed has no closing braces at all, yet the depth is reported and
        // not the bad JSON, which shows which check comes first.
        const char* name;
        std::string content;
        std::string message;
    } cases[] = {
        {"AtTheLimit", "{\"match\": {\"frequency\": " + std::string(62, '[') + std::string(62, ']') + "}}",
         "match.frequency: expected a number in 0..5, got [[[[[...]]]]]"},
        {"OneBeyond", std::string(65, '[') + std::string(65, ']'), "nested deeper than 64 levels of arrays and objects"},
        {"BracketsInTextDoNotCount", "{\"ads\": {\"note\": \"" + std::string(100000, '[') + "\"}, \"x\": 1}",
         "x: unknown section (known: ads, development, input, links, match, window)"},
        {"HundredThousand", "{\"match\": {\"frequency\": " + std::string(100000, '[') + std::string(100000, ']') + "}}",
         "nested deeper than 64 levels of arrays and objects"},
        {"Unclosed", std::string(100000, '{'), "nested deeper than 64 levels of arrays and objects"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same file, so the path in the message stays the same.
        writeText(path, c.content);
        Settings shipped(gameSchema());
        EXPECT_EQ(shipped.loadFile(path), path + ": " + c.message);
        Settings player(gameSchema());
        EXPECT_EQ(player.loadOverrides(path), path + ": " + c.message);
    }
}

// Messages quote the value they refuse, so describeJson() has to bound both the depth and the
// length of what it prints.
TEST(SettingsErrors, DescriptionsOfValuesStayShortHoweverDeep) {
    using nlohmann::json;
    json deep = json::array();
    // Forty wraps around an empty array make 41 levels; the description shows five and puts dots
    // for the rest.
    for (int i = 0; i < 40; ++i) deep = json::array({deep});
    EXPECT_EQ(platform::describeJson(deep), "[[[[[...]]]]]");
    // A short value is printed whole, and its line break stays escaped, which keeps the message on
    // one line.
    EXPECT_EQ(platform::describeJson(json{{"a", {1, 2}}, {"b", "c\nd"}}), R"({"a":[1,2],"b":"c\nd"})");
    // Longer text is cut to 60 characters in all, for a long string as for a long list.
    EXPECT_EQ(platform::describeJson(json(std::string(200, 'x'))).size(), 60u);
    EXPECT_EQ(platform::describeJson(json(std::vector<int>(100, 7))).size(), 60u);
    // Three levels: the object and two arrays. The escaped quote doesn't end the string, so the
    // four brackets after it are still text.
    EXPECT_TRUE(platform::jsonNestingWithin(R"({"a": "\"[[[[", "b": [[1]]})", 3));
    // Here the backslash itself is escaped, so the quote after it does end the string. The object
    // and three arrays make four levels, one over the limit. A scan that took that quote for an
    // escaped one would lose its place and miss the arrays.
    EXPECT_FALSE(platform::jsonNestingWithin(R"({"a": "\\", "b": [[[1]]]})", 3));
}

// check() applies the rules of set() without storing or logging. Its message also lacks the
// "settings: cannot set" opening that set() puts before it.
TEST(SettingsSet, CheckTellsTheProblemWithoutLoggingIt) {
    LogRecorder log;
    Settings settings(gameSchema());
    platform::SettingValue value = 9.5f;
    EXPECT_EQ(settings.check("match", "frequency", value), "match.frequency: expected a number in 0..5, got 9.5");
    // Starts as an int on purpose: check() may rewrite the variable it is given, so a caller
    // should go on with the value as it is after the call.
    platform::SettingValue whole = 3;
    EXPECT_EQ(settings.check("match", "frequency", whole), std::nullopt);
    EXPECT_EQ(whole, platform::SettingValue(3.0f)) << "an int given for a float setting becomes that float";
    EXPECT_EQ(settings.getFloat("match", "frequency"), 2.5f) << "checking changes nothing";
    EXPECT_TRUE(log.lines.empty());
}
