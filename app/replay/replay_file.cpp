/*
 * Turns a run's input into JSON lines and reads such a file back, checking each value on the way
 * in. On the writing side, create() puts the header in the file, writeFrame() gathers lines in a
 * buffer that is flushed every so many frames, and finish() adds the end line and closes. On the
 * reading side, readReplay() takes one line at a time and hands it to the header, frame and event
 * parsers, which return a problem text, or nothing when all is well. One table of event shapes
 * serves both directions, so what is written and what is accepted stay in step. Settings go
 * through a separate pair of functions, because the reader keeps them as plain JSON until
 * applySettingsJson() checks them against the schema.
 */
#include "app/replay/replay_file.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/core/log.h"
#include "platform/settings/setting_json.h"
#include "platform/settings/settings.h"

namespace app {
namespace {

using Kind = platform::InputEvent::Kind;
using nlohmann::json;

// Lines wait in memory for at most this many frames, so a crash loses about a second of input.
constexpr uint64_t kFlushEveryFrames = 60;

// How each kind of event is written: its name, then only the fields it uses, in this order:
// device (finger or pad), code (key, mouse button, pad button or axis), x, y, value.
struct EventShape {
    Kind kind;
    const char* name;
    bool device;
    bool code;
    // Stands for two values in the line, x and then y, unlike the other flags, which stand for one
    // each.
    bool position;
    bool value;
};

// Both directions look rows up by searching, so their order is free, but the names are part of the
// file format: renaming one makes existing recordings unreadable. A new kind of event needs its
// row here before it can be recorded.
constexpr EventShape kShapes[] = {
    {Kind::TouchDown, "touchDown", true, false, true, false},
    {Kind::TouchMove, "touchMove", true, false, true, false},
    {Kind::TouchUp, "touchUp", true, false, true, false},
    {Kind::TouchCancel, "touchCancel", true, false, false, false},
    {Kind::KeyDown, "keyDown", false, true, false, false},
    {Kind::KeyUp, "keyUp", false, true, false, false},
    {Kind::MouseMove, "mouseMove", false, false, true, false},
    {Kind::MouseDown, "mouseDown", false, true, true, false},
    {Kind::MouseUp, "mouseUp", false, true, true, false},
    {Kind::PadAdded, "padAdded", true, false, false, false},
    {Kind::PadRemoved, "padRemoved", true, false, false, false},
    {Kind::PadButtonDown, "padButtonDown", true, true, false, false},
    {Kind::PadButtonUp, "padButtonUp", true, true, false, false},
    {Kind::PadAxis, "padAxis", true, true, false, true},
    {Kind::FocusLost, "focusLost", false, false, false, false},
};

// Whole ended in a newline, CutShort has bytes but the file stopped before the newline, TooLong
// passed the limit, and End means no bytes were left at all.
enum class LineRead { Whole, CutShort, TooLong, End };

// The next line without its newline, read no further than kLongestReplayLine bytes.
LineRead readLine(std::istream& in, std::string& text) {
    text.clear();
    // Bytes come straight from the stream's buffer, which does not touch the stream's state; that
    // is why the end of file is marked by hand below.
    std::streambuf* buffer = in.rdbuf();
    for (;;) {
        // Kept as an int so that a byte of 0xFF stays distinct from the end-of-file value.
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            return text.empty() ? LineRead::End : LineRead::CutShort;
        }
        if (c == '\n') return LineRead::Whole;
        // Tested before the byte is added, so a line of exactly the limit still passes when its
        // newline follows. The rest of a longer line stays unread, so the caller has to stop there
        // rather than ask for the next line.
        if (text.size() >= kLongestReplayLine) return LineRead::TooLong;
        text += char(c);
    }
}

// The pointer leads into the constant table, so it stays valid for the whole run; null means the
// kind has no row.
const EventShape* shapeOf(Kind kind) {
    for (const EventShape& shape : kShapes) {
        if (shape.kind == kind) return &shape;
    }
    return nullptr;
}

// Matches the exact spelling, including case; null is how eventFromJson() learns that a name is
// unknown.
const EventShape* shapeNamed(const std::string& name) {
    for (const EventShape& shape : kShapes) {
        if (name == shape.name) return &shape;
    }
    return nullptr;
}

// Only these two kinds may carry a name in place of a number as their code.
bool isKey(Kind kind) { return kind == Kind::KeyDown || kind == Kind::KeyUp; }

// One line of the file. A text that is not UTF-8 (a damaged profile key) cannot stop a run: it
// is written with U+FFFD in place of its bad bytes rather than thrown over.
std::string jsonLine(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace) + "\n"; }

// The widest screen a recording may name, in pixels: beyond any display, far inside what the
// renderer's whole-number sizes hold.
constexpr float kLargestScreen = 65536.0f;
// With the limit at 60 this reads " (seconds in 0..60)"; the frame's and the header's complaints
// share it.
const std::string kFrameTimeRange = " (seconds in 0.." + std::to_string(int(kLongestRecordedFrameTime)) + ")";

// A float as the double it widens to: that text reads back to exactly the same float.
json exactFloat(float value) {
    // JSON has no way to write NaN or infinity, so both become null. An infinity therefore comes
    // back as NaN, not as infinity.
    if (!std::isfinite(value)) return nullptr;
    return double(value);
}

// A number a float can hold (null, which stands for a value that was not finite, reads as NaN).
bool readFloat(const json& value, float& out) {
    if (value.is_null()) {
        out = std::numeric_limits<float>::quiet_NaN();
        return true;
    }
    if (!value.is_number()) return false;
    const double number = value.get<double>();
    // Compared as a double before narrowing, because converting a value outside the float range is
    // undefined: 1e39 is refused here, as a float ends near 3.4e38. Written as a negated "<=" so
    // that a NaN fails too.
    if (!(std::fabs(number) <= double(std::numeric_limits<float>::max()))) return false;
    out = float(number);
    return true;
}

// A finite number in lowest..highest.
bool readFloatIn(const json& value, float lowest, float highest, float& out) {
    // Null is turned away first, since readFloat() would accept it as NaN. A number outside the
    // range has already been stored in out when this returns false, so use out only after a true
    // result.
    return !value.is_null() && readFloat(value, out) && out >= lowest && out <= highest;
}

// A whole number in lowest..highest, however it was written (a JSON integer above 2^63 reads as
// unsigned and must not wrap to a negative one).
template <typename Int>
bool readWhole(const json& value, Int lowest, Int highest, Int& out) {
    // The JSON parser stores whole numbers without a minus sign as unsigned, so an ordinary 5
    // takes this branch. A negative lowest is raised to 0 before the cast, or it would wrap to a
    // huge bound: with the int32 limits, 5 is tested against 0..2147483647 and passes, while
    // 2147483648 is refused.
    if (value.is_number_unsigned()) {
        const uint64_t number = value.get<uint64_t>();
        if (highest < 0 || number > uint64_t(highest) || number < uint64_t(std::max<Int>(lowest, 0))) return false;
        out = Int(number);
        return true;
    }
    // What is left for this branch is negative numbers. A number written with a fraction, even
    // 3.0, is a float to the parser and is refused.
    if (!value.is_number_integer()) return false;
    const int64_t number = value.get<int64_t>();
    if (number < int64_t(lowest) || number > int64_t(highest)) return false;
    out = Int(number);
    return true;
}

// The fields follow the flags of the kind's shape and carry no names, so their order is the
// format. A touchDown of device 1 at (10, 20) becomes ["touchDown",1,10.0,20.0], and
// eventFromJson() has to take the values in the same order.
json eventToJson(const platform::InputEvent& event) {
    const EventShape* shape = shapeOf(event.kind);
    json out = json::array({shape->name});
    if (shape->device) out.push_back(event.device);
    if (shape->code) {
        // Keys by name where the name leads back to the same key, so a person can read them.
        const std::string name = isKey(event.kind) ? platform::keyName(event.code) : std::string();
        // A key without a name, or whose name leads to another key, is written as its number, so
        // reading gives back the same code.
        if (!name.empty() && platform::keyFromName(name) == event.code) {
            out.push_back(name);
        } else {
            out.push_back(event.code);
        }
    }
    if (shape->position) {
        out.push_back(exactFloat(event.position.x));
        out.push_back(exactFloat(event.position.y));
    }
    if (shape->value) out.push_back(exactFloat(event.value));
    return out;
}

// Returns nothing on success. The problem text names the event only; readReplay() puts the path
// and line number in front.
std::optional<std::string> eventFromJson(const json& in, platform::InputEvent& event) {
    if (!in.is_array() || in.empty() || !in[0].is_string()) return "an event is not [\"kind\", ...]";
    const std::string name = in[0].get<std::string>();
    const EventShape* shape = shapeNamed(name);
    if (shape == nullptr) return "unknown event \"" + name + "\"";
    // The flags add up to the exact length, which keeps the indexing below within the array. For
    // mouseDown that is 1 + 0 + 1 + 2 + 0 = 4, and the message says 3 because the name is not
    // counted as a value.
    const size_t expected = 1 + size_t(shape->device) + size_t(shape->code) + 2 * size_t(shape->position) + size_t(shape->value);
    if (in.size() != expected) return "event \"" + name + "\" needs " + std::to_string(expected - 1) + " values";
    // Starts from defaults, so fields this kind does not use hold nothing left over from the
    // caller.
    event = platform::InputEvent{};
    event.kind = shape->kind;
    size_t at = 1;
    if (shape->device) {
        if (!readWhole(in[at++], std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), event.device)) {
            return "event \"" + name + "\": the device is not a whole number of 64 bits";
        }
    }
    if (shape->code) {
        const json& code = in[at++];
        // A key may also be given as a number, which goes to the other branch. A string for a
        // mouse or pad code goes there too and is refused as not whole.
        if (code.is_string() && isKey(shape->kind)) {
            auto key = platform::keyFromName(code.get<std::string>());
            if (!key) return "event \"" + name + "\": no key named \"" + code.get<std::string>() + "\"";
            event.code = *key;
        } else if (!readWhole(code, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), event.code)) {
            return "event \"" + name + "\": the code is not a whole number of 32 bits";
        }
    }
    if (shape->position) {
        if (!readFloat(in[at], event.position.x) || !readFloat(in[at + 1], event.position.y)) {
            return "event \"" + name + "\": the position is not two numbers";
        }
        at += 2;
    }
    // The value is the last field, so the index need not move on after it.
    if (shape->value && !readFloat(in[at], event.value)) return "event \"" + name + "\": the value is not a number";
    return std::nullopt;
}

std::optional<std::string> frameFromJson(const json& in, ReplayFrame& frame) {
    // Unknown fields are refused rather than skipped, as input dropped without a word would make
    // the replay differ from the run. A field added to writeFrame() must be added to this list as
    // well.
    for (const auto& [field, value] : in.items()) {
        if (field != "frame" && field != "dt" && field != "events" && field != "buttons" && field != "axes" &&
            field != "screen") {
            return "unknown field \"" + field + "\"";
        }
    }
    const auto index = in.find("frame");
    // The unsigned test also refuses -1 and 12.0, so the index can be read as 64 bits without
    // wrapping.
    if (index == in.end() || !index->is_number_unsigned()) return "\"frame\" is missing or not a whole number";
    frame.index = index->get<uint64_t>();
    // Without "dt" the frame time stays empty, which stands for the header's frame time. Zero is
    // allowed here, though the header's own must be above zero.
    if (const auto dt = in.find("dt"); dt != in.end()) {
        float seconds = 0.0f;
        if (!readFloatIn(*dt, 0.0f, kLongestRecordedFrameTime, seconds)) return "\"dt\" is not a frame time" + kFrameTimeRange;
        frame.frameTime = seconds;
    }
    if (const auto events = in.find("events"); events != in.end()) {
        if (!events->is_array()) return "\"events\" is not a list";
        for (const json& item : *events) {
            platform::InputEvent event;
            if (auto problem = eventFromJson(item, event)) return problem;
            // Kept in file order, which is the order the events had in the frame.
            frame.input.events.push_back(event);
        }
    }
    if (const auto buttons = in.find("buttons"); buttons != in.end()) {
        if (!buttons->is_object()) return "\"buttons\" is not an object";
        for (const auto& [name, held] : buttons->items()) {
            if (!held.is_boolean()) return "button \"" + name + "\" is not true or false";
            frame.input.buttons[name] = held.get<bool>();
        }
    }
    if (const auto axes = in.find("axes"); axes != in.end()) {
        if (!axes->is_object()) return "\"axes\" is not an object";
        for (const auto& [name, value] : axes->items()) {
            float number = 0.0f;
            // Read into a local first, so a value out of range does not reach the frame.
            if (!readFloatIn(value, -1.0f, 1.0f, number)) return "axis \"" + name + "\" is not a number in -1..1";
            frame.input.axes[name] = number;
        }
    }
    if (const auto screen = in.find("screen"); screen != in.end()) {
        platform::Vec2 size{0.0f};
        if (!screen->is_array() || screen->size() != 2 || !readFloatIn((*screen)[0], 0.0f, kLargestScreen, size.x) ||
            !readFloatIn((*screen)[1], 0.0f, kLargestScreen, size.y)) {
            return "\"screen\" is not [width, height] in pixels (0.." + std::to_string(int(kLargestScreen)) + " each)";
        }
        frame.input.screenSize = size;
    }
    return std::nullopt;
}

// The JSON object sorts its keys, so the text does not follow the order given here; the reader
// finds fields by name and does not depend on it.
json headerToJson(const ReplayHeader& header) {
    json profile = json::object();
    for (const platform::ProfileEntry& entry : header.profile) {
        if (entry.value.type == platform::ProfileValueType::Int) {
            profile[entry.key] = entry.value.intValue;
        } else {
            // A float that happens to be whole is still written with a decimal point, such as 2.0.
            // That is how headerFromJson() tells it from an Int entry of 2 and restores the same
            // type.
            profile[entry.key] = exactFloat(entry.value.floatValue);
        }
    }
    return json{{"format", kReplayFormat},     {"version", kReplayFormatVersion},
                {"game", header.gameVersion},  {"seed", header.seed},
                {"scene", header.startScene},  {"frameTime", exactFloat(header.frameTime)},
                {"settings", header.settings}, {"profile", profile}};
}

// The header after the format and versions were found good.
std::optional<std::string> headerFromJson(const json& in, ReplayHeader& header) {
    // The seed uses the whole unsigned 64-bit range, so it is not passed through a signed type.
    const auto seed = in.find("seed");
    if (seed == in.end() || !seed->is_number_unsigned()) return "\"seed\" is missing or not a whole number";
    header.seed = seed->get<uint64_t>();
    const auto scene = in.find("scene");
    if (scene == in.end() || !readWhole(*scene, 0, std::numeric_limits<int>::max(), header.startScene)) {
        return "\"scene\" is missing or not a scene number";
    }
    const auto frameTime = in.find("frameTime");
    // The range check lets 0 through, so the test after it is what demands a time above zero.
    if (frameTime == in.end() || !readFloatIn(*frameTime, 0.0f, kLongestRecordedFrameTime, header.frameTime) ||
        !(header.frameTime > 0.0f)) {
        return "\"frameTime\" is missing or not a frame time" + kFrameTimeRange;
    }
    const auto settings = in.find("settings");
    if (settings == in.end() || !settings->is_object()) return "\"settings\" is missing or not an object";
    // Only the outer shape is checked here. The sections, keys and values are checked when
    // applySettingsJson() runs.
    header.settings = *settings;
    const auto profile = in.find("profile");
    if (profile == in.end() || !profile->is_object()) return "\"profile\" is missing or not an object";
    // Entries are appended below, so whatever the caller's header held is removed first.
    header.profile.clear();
    for (const auto& [key, value] : profile->items()) {
        // The written form decides the type: 2 becomes an Int entry, 2.0 a Float entry, and null a
        // Float entry holding NaN.
        if (value.is_number_integer()) {
            int32_t number = 0;
            if (!readWhole(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), number)) {
                return "profile key \"" + key + "\" is beyond 32 bits";
            }
            header.profile.push_back({key, platform::ProfileValue::ofInt(number)});
        } else if (value.is_number_float() || value.is_null()) {
            float number = 0.0f;
            if (!readFloat(value, number)) return "profile key \"" + key + "\" is beyond a float";
            header.profile.push_back({key, platform::ProfileValue::ofFloat(number)});
        } else {
            return "profile key \"" + key + "\" is not a number";
        }
    }
    return std::nullopt;
}

}  // namespace

// Frames without input have no line, so the end line can count more than the list shows: a last
// recorded index of 41 with an end of 100 gives 100. Without an end line the same list gives 42,
// as indices start at 0.
uint64_t Replay::frameCount() const {
    if (endFrames) return *endFrames;
    return frames.empty() ? 0 : frames.back().index + 1;
}

// Each value is read through the getter of its declared type, so the JSON has the type that
// applySettingsJson() will look for under the same key.
nlohmann::json settingsToJson(const platform::Settings& settings) {
    json out = json::object();
    for (const auto& [section, entries] : settings.schema().sections()) {
        json values = json::object();
        for (const std::string& key : settings.keys(section)) {
            const platform::SettingDesc* declared = settings.schema().find(section, key);
            // A key the schema does not declare has no type to write it by, and the reader would
            // refuse it as unknown, so it is left out.
            if (declared == nullptr) continue;
            switch (declared->type) {
                case platform::SettingType::Bool: values[key] = settings.getBool(section, key); break;
                case platform::SettingType::Int: values[key] = settings.getInt(section, key); break;
                case platform::SettingType::Float: values[key] = exactFloat(settings.getFloat(section, key)); break;
                case platform::SettingType::String: values[key] = settings.getString(section, key); break;
                case platform::SettingType::StringList: values[key] = settings.getStringList(section, key); break;
            }
        }
        out[section] = std::move(values);
    }
    return out;
}

// Settings are put in one by one, so a problem part of the way through leaves the earlier ones
// changed. After an error the caller should not go on with this settings object.
std::optional<std::string> applySettingsJson(const nlohmann::json& in, platform::Settings& settings) {
    for (const auto& [section, values] : in.items()) {
        if (!values.is_object()) return "settings: " + section + ": expected an object";
        for (const auto& [key, value] : values.items()) {
            const std::string where = "settings: " + section + "." + key + ": ";
            const platform::SettingDesc* declared = settings.schema().find(section, key);
            if (declared == nullptr) return where + "no such setting in this game";
            std::string problem;
            // Conversion to the declared type comes first, because check() works on a typed value,
            // not on JSON.
            std::optional<platform::SettingValue> typed = platform::fromJson(*declared, value, problem);
            if (!typed) return where + problem;
            // Checked as a settings file would be; the complaint already names the key. The caller
            // prints it, so nothing is logged here.
            if (auto complaint = settings.check(section, key, *typed)) return "settings: " + *complaint;
            settings.set(section, key, std::move(*typed));
        }
    }
    return std::nullopt;
}

// Takes over the open file, which the destructor or finish() closes. The frame time has to be the
// header's, since writeFrame() leaves out "dt" for frames that match it.
ReplayWriter::ReplayWriter(std::string path, std::FILE* file, float frameTime)
    : path_(std::move(path)), file_(file), frameTime_(frameTime) {}

// Reached with the file still open when finish() was not called. The waiting lines are saved but
// no end line is added, so the reader can tell that the run did not end cleanly.
ReplayWriter::~ReplayWriter() {
    if (file_ != nullptr) {
        flush();
        std::fclose(file_);
    }
}

std::unique_ptr<ReplayWriter> ReplayWriter::create(const std::string& path, const ReplayHeader& header, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    // Lines are gathered in buffer_ and written whole; stdio keeps nothing back that a failed
    // write could leave half-written later.
    std::setvbuf(file, nullptr, _IONBF, 0);
    // The constructor is private, so make_unique cannot reach it. From here the writer owns the
    // file, and the early return below closes it through the destructor.
    std::unique_ptr<ReplayWriter> writer(new ReplayWriter(path, file, header.frameTime));
    writer->buffer_ = jsonLine(headerToJson(header));
    // The caller prints this failure as the run's one line, so it is not logged as well.
    writer->writeBuffer();
    if (!writer->error_.empty()) {
        error = writer->error_;
        return nullptr;
    }
    return writer;
}

// Call it with rising indices, since readReplay() refuses a frame that repeats or goes back.
// Frames that add no line should still be passed in, because the flush below is timed by the
// index.
void ReplayWriter::writeFrame(uint64_t index, float frameTime, const platform::ScriptedInput& input) {
    if (file_ == nullptr) return;
    // Starts as null and turns into an object at the first field set, so still being null further
    // down means the frame has nothing to record.
    json line;
    // An exact comparison is wanted: any difference from the header's time, however small, has to
    // be kept for the replay to match.
    if (frameTime != frameTime_) line["dt"] = exactFloat(frameTime);
    if (!input.events.empty()) {
        json events = json::array();
        for (const platform::InputEvent& event : input.events) events.push_back(eventToJson(event));
        line["events"] = std::move(events);
    }
    if (!input.buttons.empty()) line["buttons"] = input.buttons;
    if (!input.axes.empty()) {
        json axes = json::object();
        for (const auto& [name, value] : input.axes) axes[name] = exactFloat(value);
        line["axes"] = std::move(axes);
    }
    // The remembered size starts empty and so differs from any real one, which gets the first
    // known size written.
    if (input.screenSize && input.screenSize != lastScreenSize_) {
        line["screen"] = json::array({exactFloat(input.screenSize->x), exactFloat(input.screenSize->y)});
        lastScreenSize_ = input.screenSize;
    }
    if (!line.is_null()) {
        // Set last, because setting it earlier would make every frame look as if it had something
        // to record.
        line["frame"] = index;
        buffer_ += jsonLine(line);
    }
    // Outside the test above, so lines also reach the file during a quiet stretch. With
    // consecutive indices it flushes at 60, 120 and so on.
    if (index >= lastFlushFrame_ + kFlushEveryFrames) {
        lastFlushFrame_ = index;
        flush();
    }
}

// The count is the number of frames, not the last index: a run whose last frame was 99 passes 100.
// After an earlier write failure flush() does nothing, so the file gets no end line.
void ReplayWriter::finish(uint64_t frames) {
    if (file_ == nullptr) return;
    buffer_ += json{{"end", frames}}.dump() + "\n";
    flush();
    // Closing comes first in the condition so that it happens even after an earlier error, while
    // the message kept is still the first one.
    if (std::fclose(file_) != 0 && error_.empty()) {
        error_ = "cannot write " + path_ + ": " + std::strerror(errno);
        platform::log("replay: ", error_);
    }
    // Cleared even when closing failed, as the handle may not be used again after fclose. Later
    // calls and the destructor then do nothing.
    file_ = nullptr;
}

// Does nothing once an error is set, so a failed recording gets no further lines.
void ReplayWriter::writeBuffer() {
    if (file_ == nullptr || !error_.empty()) return;
    if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
        error_ = "cannot write " + path_ + ": " + std::strerror(errno);
    } else if (std::fflush(file_) != 0) {
        error_ = "cannot write " + path_ + ": " + std::strerror(errno);
    }
    // The count of good bytes grows only after a full write, which makes it the place to cut back
    // to. If it stands at 500 and 80 bytes of a 200-byte batch get through, the file is cut to 500
    // again.
    if (error_.empty()) {
        written_ += buffer_.size();
    } else {
        // A full disk may take part of the lines: cut them off, so the file still ends on the
        // last whole line and replays up to it. (A device such as /dev/full cannot be cut and
        // has nothing to keep; the failure itself is what gets told.)
        (void)::ftruncate(::fileno(file_), off_t(written_));
    }
    // Emptied after a failure too; those lines are given up, not tried again.
    buffer_.clear();
}

// The early return on an earlier error is what keeps the log to one line per recording.
void ReplayWriter::flush() {
    if (file_ == nullptr || !error_.empty()) return;
    writeBuffer();
    if (!error_.empty()) platform::log("replay: ", error_, "; the recording stops here");
}

std::optional<std::string> readReplay(const std::string& path, Replay& out) {
    // Only a regular file: a pipe would wait forever for its writer, a device never ends.
    std::error_code failed;
    // The form with an error code reports trouble without throwing. A missing file is let past the
    // checks below, so that opening it gives the system's own reason.
    const std::filesystem::file_type type = std::filesystem::status(path, failed).type();
    if (type == std::filesystem::file_type::directory) return path + ": a folder, not a recording";
    if (type != std::filesystem::file_type::regular && type != std::filesystem::file_type::not_found) {
        return path + ": not a regular file, so not a recording";
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) return path + ": cannot read it: " + std::strerror(errno);
    // Clears what an earlier read may have left. On a later problem the frames read so far remain
    // in it, so look at the result before using it.
    out = Replay{};
    std::string text;
    uint64_t lineNumber = 0;
    // Refers to the counter itself, so each message carries the number of the line being read at
    // that moment.
    auto at = [&](const std::string& what) { return path + ": line " + std::to_string(lineNumber) + ": " + what; };
    for (;;) {
        const LineRead read = readLine(file, text);
        if (read == LineRead::End) break;
        ++lineNumber;
        if (read == LineRead::TooLong) {
            return at("longer than " + std::to_string(kLongestReplayLine) + " bytes; no recording has such lines");
        }
        // Tested on the raw text, before the parser builds anything from it.
        if (!platform::jsonNestingWithin(text)) {
            return at("nested deeper than " + std::to_string(platform::kJsonDepthLimit) + " levels of arrays and objects");
        }
        // Only a line ending in a newline was written whole.
        const bool whole = read == LineRead::Whole;
        // With exceptions turned off, bad JSON comes back as a discarded value, which the checks
        // below look for.
        json line = json::parse(text, nullptr, false);
        // The order of these checks picks the message: first whether it is a recording at all,
        // then the format version, then the game version, and only then the single fields, whose
        // meaning depends on the versions.
        if (lineNumber == 1) {
            // The object test has to come before value(), which throws on anything but an object.
            if (line.is_discarded() || !line.is_object() || line.value("format", json()) != kReplayFormat) {
                return path + ": not an ostrel recording (its first line is not a recording header)";
            }
            if (!whole) return at("the header is cut short");
            const json version = line.value("version", json());
            if (version != kReplayFormatVersion) {
                return path + ": a recording in format version " + platform::describeJson(version) +
                       "; this game reads version " + std::to_string(kReplayFormatVersion);
            }
            const json game = line.value("game", json());
            if (game != kGameVersion) {
                return path + ": recorded by game version " + platform::describeJson(game) + "; this is version " + kGameVersion +
                       ", which does not replay it exactly";
            }
            if (auto problem = headerFromJson(line, out.header)) return at(*problem);
            continue;
        }
        if (!whole) return at("the line is cut short (the recording was not finished)");
        if (line.is_discarded() || !line.is_object()) return at("not a JSON object");
        // The end line closes the recording, so anything after it is refused, a second end line
        // included.
        if (out.endFrames) return at("a line after the end line");
        if (const auto end = line.find("end"); end != line.end()) {
            if (!end->is_number_unsigned() || line.size() != 1) return at("the end line is not {\"end\": frames}");
            out.endFrames = end->get<uint64_t>();
            // Indices start at 0, so an end of 100 allows a last frame of 99 and refuses 100.
            if (!out.frames.empty() && out.frames.back().index >= *out.endFrames)
                return at("the end comes before the last frame");
            continue;
        }
        ReplayFrame frame;
        if (auto problem = frameFromJson(line, frame)) return at(*problem);
        // Strictly rising, so a repeated index is refused too. frameCount() relies on this when it
        // takes the last frame for the highest.
        if (!out.frames.empty() && frame.index <= out.frames.back().index)
            return at("frame " + std::to_string(frame.index) + " is out of order");
        out.frames.push_back(std::move(frame));
    }
    // No line was read at all, so the header check inside the loop had no chance to complain.
    if (lineNumber == 0) return path + ": not an ostrel recording (it is empty)";
    if (file.bad()) return path + ": cannot read it: " + std::strerror(errno);
    return std::nullopt;
}

}  // namespace app
