/*
 * Turns clip JSON into AnimationClip values, checking fields before they are stored. loadClipFile
 * reads and parses the file, then hands the "clips" array to parseClips, which also takes arrays
 * parsed elsewhere. That runs parseOneClip on the elements in turn, which uses readKey for the
 * keys of a track. Faults travel back as a false return with one line of text, and the first one
 * ends the load.
 */
#include "platform/anim/clip_file.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace platform {
namespace {

using nlohmann::json;

// The type test has to come first: get<double>() throws on a json value that is not a number.
bool isFiniteNumber(const json& value) { return value.is_number() && std::isfinite(value.get<double>()); }

// One key: [time, x, y, z] with every number finite and the time inside the clip.
bool readKey(const json& key, float length, float previousTime, float out[4], std::string& fault) {
    if (!key.is_array() || key.size() != 4) {
        fault = "expected [time, x, y, z]";
        return false;
    }
    for (size_t i = 0; i < 4; ++i) {
        if (!isFiniteNumber(key[i])) {
            fault = "expected [time, x, y, z] of finite numbers";
            return false;
        }
        out[i] = key[i].get<float>();
    }
    // The small allowance accepts end keys that rounding pushed just past the length: with length
    // 1, a key at 1.00005 passes and keeps that time.
    if (out[0] < 0.0f || out[0] > length + 1e-4f) {
        std::ostringstream s;
        s << "time " << out[0] << " lies outside the clip's 0.." << length;
        fault = s.str();
        return false;
    }
    // Equal times pass, so two keys may share one instant; only a step backwards is refused.
    if (out[0] < previousTime) {
        fault = "keys must be in time order";
        return false;
    }
    return true;
}

bool parseOneClip(const json& item, size_t index, const std::string& file, AnimationClip& clip, std::string& error) {
    // Sets the error and returns false, so a check can end with "return fail(...)". The clip is
    // called by its name once that is known, before that by its index. The clip may be partly
    // filled at that point.
    auto fail = [&](const std::string& field, const std::string& what) {
        std::string who = clip.name.empty() ? "clip " + std::to_string(index) : "clip \"" + clip.name + "\"";
        error = file + ": " + who + ": " + field + ": " + what;
        return false;
    };
    if (!item.is_object()) return fail("clips[" + std::to_string(index) + "]", "expected an object");
    if (!item.contains("name") || !item["name"].is_string() || item["name"].get<std::string>().empty())
        return fail("name", "expected a non-empty text");
    clip.name = item["name"].get<std::string>();
    // Length is read before tracks and events because both check their times against it. The
    // comparison uses the float value, so a number too small for a float counts as 0 and is
    // refused.
    if (!item.contains("length") || !isFiniteNumber(item["length"]) || item["length"].get<float>() <= 0.0f)
        return fail("length", "expected a number of seconds above 0");
    clip.length = item["length"].get<float>();
    if (item.contains("loop")) {
        if (!item["loop"].is_boolean()) return fail("loop", "expected true or false");
        clip.loop = item["loop"].get<bool>();
    }
    if (item.contains("tracks")) {
        const json& tracks = item["tracks"];
        if (!tracks.is_object()) return fail("tracks", "expected an object of bone names");
        for (auto it = tracks.begin(); it != tracks.end(); ++it) {
            const std::string base = "tracks." + it.key();
            if (!it.value().is_object()) return fail(base, "expected an object with rotation and/or position");
            BoneTrack track;
            track.bone = it.key();
            // Rotation and position are both optional. A bone with an empty object still gets a
            // track, one without keys, so users of a track must test each list for being empty.
            for (auto field = it.value().begin(); field != it.value().end(); ++field) {
                const bool rotation = field.key() == "rotation";
                if (!rotation && field.key() != "position") return fail(base + "." + field.key(), "unknown field");
                const json& keys = field.value();
                if (!keys.is_array() || keys.empty()) return fail(base + "." + field.key(), "expected a non-empty list of keys");
                // Restarts for each list: rotation and position keys of one bone are ordered
                // independently.
                float previous = 0.0f;
                for (size_t k = 0; k < keys.size(); ++k) {
                    float v[4];
                    std::string fault;
                    if (!readKey(keys[k], clip.length, previous, v, fault))
                        return fail(base + "." + field.key() + "[" + std::to_string(k) + "]", fault);
                    previous = v[0];
                    if (rotation) {
                        // Angles become quaternions once, here, so sampling during play needs no
                        // conversion.
                        track.rotations.push_back({v[0], eulerToQuat(Vec3(v[1], v[2], v[3]))});
                    } else {
                        track.positions.push_back({v[0], Vec3(v[1], v[2], v[3])});
                    }
                }
            }
            clip.tracks.push_back(std::move(track));
        }
    }
    if (item.contains("events")) {
        const json& events = item["events"];
        if (!events.is_array()) return fail("events", "expected a list");
        for (size_t e = 0; e < events.size(); ++e) {
            const std::string field = "events[" + std::to_string(e) + "]";
            const json& ev = events[e];
            if (!ev.is_object() || !ev.contains("time") || !isFiniteNumber(ev["time"]))
                return fail(field + ".time", "expected a number");
            const float time = ev["time"].get<float>();
            if (time < 0.0f || time > clip.length + 1e-4f) return fail(field + ".time", "lies outside the clip");
            if (!ev.contains("method") || !ev["method"].is_string() || ev["method"].get<std::string>().empty())
                return fail(field + ".method", "expected a method name");
            clip.events.push_back({time, ev["method"].get<std::string>()});
        }
        // Unlike keys, events may be listed in any order. The stable sort keeps events of equal
        // time in file order.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    // Unknown names are refused so that a misspelt optional field, such as "lop" for "loop", is
    // reported instead of silently leaving the default. This runs last, so faults in known fields
    // are reported first.
    for (auto it = item.begin(); it != item.end(); ++it) {
        const std::string& key = it.key();
        if (key != "name" && key != "length" && key != "loop" && key != "tracks" && key != "events")
            return fail(key, "unknown field");
    }
    return true;
}

}  // namespace

// Appends to out, and compares names with everything already there, so passing one vector for
// several arrays keeps names unique across them. On a fault, the clips accepted before it stay in
// out.
bool parseClips(const json& clips, const std::string& file, std::vector<AnimationClip>& out, std::string& error) {
    if (!clips.is_array()) {
        error = file + ": clips: expected a list";
        return false;
    }
    for (size_t i = 0; i < clips.size(); ++i) {
        AnimationClip clip;
        if (!parseOneClip(clips[i], i, file, clip, error)) return false;
        for (const AnimationClip& other : out) {
            if (other.name == clip.name) {
                error = file + ": clip \"" + clip.name + "\": name: used twice";
                return false;
            }
        }
        out.push_back(std::move(clip));
    }
    return true;
}

ClipFileLoad loadClipFile(const std::string& path) {
    ClipFileLoad result;
    std::ifstream in(path);
    if (!in) {
        result.error = path + ": cannot be read";
        return result;
    }
    // With exceptions turned off, bad JSON gives a discarded value, which is tested below.
    json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded()) {
        result.error = path + ": not valid JSON";
        return result;
    }
    // Tested before indexing, because doc["clips"] on a non-const object would insert a null
    // entry, and the error would then speak of a wrong type instead of a missing field.
    if (!doc.is_object() || !doc.contains("clips")) {
        result.error = path + ": clips: missing";
        return result;
    }
    // parseClips may have added clips before the fault; clearing them means a failed load never
    // returns part of a file.
    if (!parseClips(doc["clips"], path, result.clips, result.error)) result.clips.clear();
    return result;
}

}  // namespace platform
