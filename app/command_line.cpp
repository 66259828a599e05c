/*
 * Turns the argument list into a CommandLine, or into one error line, and checks that the run's
 * outputs do not land on files it needs. Parsing is a single pass from left to right that stops at
 * the first bad flag or value; rules about flags that exclude each other are checked after the
 * pass, when all of them are known. The output check is a separate call, because the paths to
 * protect are supplied by the caller. Problems come back as text, with the empty string meaning
 * success, and nothing is printed here.
 */
#include "app/command_line.h"

#include "platform/core/printable.h"

#include <charconv>
#include <filesystem>
#include <system_error>
#include <utility>

namespace app {
namespace {

// Accepts a number only when it fills the whole text: "12x" stops at the x and fails, as do a
// leading space, a plus sign and a value too large for T. An unsigned T also refuses "-1". After a
// failure out may still have changed ("12x" leaves 12), so callers must go by the result.
template <typename T>
bool parseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

// Matches the event names exactly, case included, and writes to out only on success, so a refused
// text leaves the stop event as it was.
bool parseStopEvent(const std::string& text, StopEvent& out) {
    if (text == "verdict") {
        out.kind = StopEvent::Kind::Verdict;
        return true;
    }
    if (text == "menu") {
        out.kind = StopEvent::Kind::Menu;
        return true;
    }
    const std::string prefix = "wave:";
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (text.rfind(prefix, 0) == 0) {
        int wave = 0;
        // "wave:30" passes; "wave:0", "wave:31" and "wave:" fall through to the refusal below.
        if (parseNumber(text.substr(prefix.size()), wave) && wave >= 1 && wave <= 30) {
            out.kind = StopEvent::Kind::Wave;
            out.wave = wave;
            return true;
        }
    }
    return false;
}

}  // namespace

// This text is kept apart from the flag chain in parseCommandLine, so a new or changed flag has to
// be edited in both places.
std::string usageText() {
    return "usage: ostrel [flags]\n"
           "  --headless          no window and no sound device; fixed frame time, frames back to back\n"
           "  --scene N           start in scene N (0 main menu, 1 level); default 0\n"
           "  --frames N          stop after N frames\n"
           "  --until EVENT       stop at wave:N (1..30), verdict or menu\n"
           "  --seed N            seed the random generator (a seeded headless run repeats exactly)\n"
           "  --profile PATH      use this profile file instead of the one in the user's data folder\n"
           "  --settings PATH     use this settings file instead of assets/settings.json\n"
           "  --autoplay          the built-in player plays through the same inputs a person uses\n"
           "  --screenshot PATH   save the last frame as a PNG\n"
           "  --record PATH       record the input of the run (see docs/replays.md)\n"
           "  --replay PATH       replay a recorded run exactly, headless; not with --autoplay, --seed,\n"
           "                      --scene or --settings (the recording holds them)\n"
           "  --dump-profile      print the profile as one JSON object, then exit\n"
           "  --summary           print one JSON line describing the run at exit\n"
           "  --version           print the game's version, then exit\n"
           "  --help              show this text\n"
           "\n"
           "The player's files (XDG base directories):\n"
           "  profile             $XDG_DATA_HOME/ostrel/profile.db (else ~/.local/share/ostrel/profile.db)\n"
           "  recordings, log     $XDG_DATA_HOME/ostrel/recordings/ (suggested place for --record), ostrel.log\n"
           "  settings override   $XDG_CONFIG_HOME/ostrel/settings.json (else ~/.config/ostrel/settings.json);\n"
           "                      window size, position and fullscreen, volumes and key bindings are kept there\n"
           "  screenshots         F12 in the window (input.bindings \"Screenshot\"): $XDG_PICTURES_DIR/Ostrel,\n"
           "                      else ~/Pictures/Ostrel, else $XDG_DATA_HOME/ostrel/screenshots\n";
}

// On an error the returned commandLine is only partly filled, so the caller has to look at error
// first. A repeated flag with a value takes the last one given. --help does not end the parse: a
// bad flag after it is still reported.
ParseResult parseCommandLine(const std::vector<std::string>& arguments) {
    ParseResult result;
    CommandLine& line = result.commandLine;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& flag = arguments[i];
        // Fetches the value that follows the current flag. Anything starting with two dashes
        // counts as the next flag, so "--record --summary" is an error instead of a recording
        // named "--summary". A single dash passes, which leaves "-1" for the number checks to
        // refuse.
        auto value = [&](std::string& out) {
            if (i + 1 >= arguments.size() || arguments[i + 1].rfind("--", 0) == 0) {
                result.error = "ostrel: " + flag + " needs a value (see --help)";
                return false;
            }
            // An empty value is a mistake (an unset variable in a script), never "use the default".
            if (arguments[i + 1].empty()) {
                result.error = "ostrel: " + flag + " needs a value, got an empty one (see --help)";
                return false;
            }
            // The loop's own index moves here, so the value is not read again as a flag.
            out = arguments[++i];
            return true;
        };
        std::string text;
        if (flag == "--help" || flag == "-h") {
            line.help = true;
        } else if (flag == "--version") {
            line.version = true;
        } else if (flag == "--headless") {
            line.headless = true;
        } else if (flag == "--autoplay") {
            line.autoplay = true;
        } else if (flag == "--dump-profile") {
            line.dumpProfile = true;
        } else if (flag == "--summary") {
            line.summary = true;
        } else if (flag == "--scene") {
            if (!value(text)) return result;
            // The number lands in line.scene before its range is checked, so a refused "--scene 5"
            // leaves 5 there beside the error.
            if (!parseNumber(text, line.scene) || (line.scene != 0 && line.scene != 1)) {
                result.error = "ostrel: --scene expects 0 (main menu) or 1 (level), got \"" + platform::printable(text) + "\"";
                return result;
            }
            // Tells an explicit "--scene 0" from the default 0; the replay check below refuses the
            // first and allows the second.
            line.sceneGiven = true;
        } else if (flag == "--frames") {
            if (!value(text)) return result;
            // Parsed into a local so that line.frames stays unset, meaning no limit, unless the
            // value is good.
            uint64_t frames = 0;
            if (!parseNumber(text, frames) || frames == 0) {
                result.error = "ostrel: --frames expects a whole number above 0, got \"" + platform::printable(text) + "\"";
                return result;
            }
            line.frames = frames;
        } else if (flag == "--until") {
            if (!value(text)) return result;
            if (!parseStopEvent(text, line.until)) {
                result.error =
                    "ostrel: --until expects wave:N (N in 1..30), verdict or menu, got \"" + platform::printable(text) + "\"";
                return result;
            }
        } else if (flag == "--seed") {
            if (!value(text)) return result;
            // The seed is a 64-bit unsigned number, so 0 is valid and anything above
            // 18446744073709551615 is refused.
            if (!parseNumber(text, line.seed)) {
                result.error = "ostrel: --seed expects a whole number of 0 or more, got \"" + platform::printable(text) + "\"";
                return result;
            }
            line.seedGiven = true;
        } else if (flag == "--profile") {
            if (!value(line.profilePath)) return result;
        } else if (flag == "--settings") {
            if (!value(line.settingsPath)) return result;
        } else if (flag == "--screenshot") {
            if (!value(line.screenshotPath)) return result;
        } else if (flag == "--record") {
            if (!value(line.recordPath)) return result;
        } else if (flag == "--replay") {
            if (!value(line.replayPath)) return result;
        } else {
            result.error = "ostrel: unknown flag \"" + platform::printable(flag) + "\" (see --help)";
            return result;
        }
    }
    // An empty path can stand for "not given" here because the value reader refuses empty values.
    if (!line.recordPath.empty() && !line.replayPath.empty()) {
        result.error = "ostrel: --record and --replay cannot be used together";
    } else if (!line.replayPath.empty()) {
        // A replay runs as it was recorded: its seed, scene, settings and input come from the file.
        const std::pair<bool, const char*> conflicts[] = {
            {line.autoplay, "--autoplay"},
            {line.seedGiven, "--seed"},
            {line.sceneGiven, "--scene"},
            {!line.settingsPath.empty(), "--settings"},
        };
        // Only the first conflict in table order is named, whatever the order typed: with both
        // --seed and --autoplay given, the message names --autoplay.
        for (const auto& [given, name] : conflicts) {
            if (given) {
                result.error =
                    std::string("ostrel: --replay cannot be used with ") + name + " (the recording holds the run's own)";
                break;
            }
        }
    }
    return result;
}

bool sameFile(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    // Passing an error code makes the filesystem calls report failures through it instead of
    // throwing.
    std::error_code failed;
    // Two names of one existing file (a link, another spelling of the path) share one inode.
    if (fs::exists(a, failed) && fs::exists(b, failed)) return fs::equivalent(a, b, failed) && !failed;
    // A file not made yet is the same when the paths lead to the same place.
    const fs::path left = fs::weakly_canonical(fs::absolute(a, failed), failed);
    // When a path cannot be resolved, the two are compared as plain text, so identical spellings
    // still count as one file.
    if (failed) return a == b;
    const fs::path right = fs::weakly_canonical(fs::absolute(b, failed), failed);
    if (failed) return a == b;
    // Resolving follows links in the part that exists and tidies the rest, so "new/../run.rec" and
    // "run.rec" compare equal before either is made.
    return left == right;
}

// Tests each output against each input and returns the first clash, with --record ahead of
// --screenshot. The input's own description goes into the message, so it has to read well after
// "is".
std::string checkOutputPaths(const CommandLine& line, const std::vector<ProtectedFile>& inputs) {
    const std::pair<const std::string*, const char*> outputs[] = {
        {&line.recordPath, "--record"},
        {&line.screenshotPath, "--screenshot"},
    };
    for (const auto& [output, flag] : outputs) {
        if (output->empty()) continue;
        for (const ProtectedFile& input : inputs) {
            // Callers may leave an input's path empty when it plays no part in the run; skipping
            // it keeps an empty path out of the file comparison.
            if (input.path.empty() || !sameFile(*output, input.path)) continue;
            return "ostrel: " + std::string(flag) + ": " + *output + " is " + input.what +
                   "; writing there would destroy it (choose another path)";
        }
    }
    return {};
}

}  // namespace app
