// Clip and controller files: a broken file is refused with one line naming the file, the clip
// (or state) and the field; a good one loads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <string>

#include "platform/anim/animation_clip.h"
#include "platform/anim/animator_controller.h"
#include "platform/anim/clip_file.h"

using namespace platform;

namespace {

// Writes into the build directory, replaces a file of the same name and leaves it there. The
// stream is a temporary that closes at the end of its statement, so the text is on file before the
// path is returned. The path is the full one because tests look for it in error messages.
std::string writeTemp(const std::string& name, const std::string& text) {
    const std::string path = std::string(OSTREL_BINARY_DIR) + "/" + name;
    std::ofstream(path) << text;
    return path;
}

}  // namespace

TEST(ClipFile, AGoodFileLoadsItsKeysAndEvents) {
    const std::string path = writeTemp("good_clips.json", R"({"clips": [
        {"name": "Walk", "length": 1.0, "loop": true,
         "tracks": {"spine": {"rotation": [[0, 0, 0, 0], [0.5, 0, 0, 10], [1, 0, 0, 0]],
                              "position": [[0, 0, 1, 0], [1, 0, 2, 0]]}},
         "events": [{"time": 0.5, "method": "StopPlayerMovement"}]}]})");
    ClipFileLoad load = loadClipFile(path);
    // Fatal, like the size checks below, because the lines after them index into what was loaded.
    ASSERT_EQ(load.error, "");
    ASSERT_EQ(load.clips.size(), 1u);
    const AnimationClip& clip = load.clips[0];
    EXPECT_TRUE(clip.loop);
    // Rotation and position of one bone share a single track.
    ASSERT_EQ(clip.tracks.size(), 1u);
    // 0.25 s lies halfway between the keys at 0 s (0 degrees) and 0.5 s (10 degrees), which gives
    // 5.
    EXPECT_NEAR(quatToEuler(sampleRotation(clip.tracks[0].rotations, 0.25f)).z, 5.0f, 0.05f);
    // Halfway between heights 1 and 2. Unlike the rotation, this track has no key at 0.5 s, so the
    // value has to be blended.
    EXPECT_NEAR(samplePosition(clip.tracks[0].positions, 0.5f).y, 1.5f, 1e-5f);
    EXPECT_NEAR(samplePosition(clip.tracks[0].positions, 7.0f).y, 2.0f, 1e-5f) << "the last key holds";
    ASSERT_EQ(clip.events.size(), 1u);
    EXPECT_EQ(clip.events[0].method, "StopPlayerMovement");
}

TEST(ClipFile, BadFilesNameTheFileTheClipAndTheField) {
    struct Case {
        const char* text;
        // The quotes are part of the expected text, since the message quotes the clip's name. A
        // clip without a name is told by its index, as in "clip 0".
        const char* clip;   // expected in the message
        const char* field;  // expected in the message
    };
    // Each row breaks one rule: a length must be above 0, a key needs a time and three values, key
    // times must rise and stay within the clip, events need a method and a time within the clip,
    // names must not repeat, and unknown fields such as "scale" or "speed" are refused instead of
    // skipped. Where a list is at fault, the message gives the index of the bad entry, so [[0,
    // ...], [2, ...]] in a clip of length 1 is reported at [1].
    const Case cases[] = {
        {R"({"clips": [{"name": "Walk", "length": 0}]})", "\"Walk\"", "length"},
        {R"({"clips": [{"name": "Walk", "length": 1, "loop": "yes"}]})", "\"Walk\"", "loop"},
        {R"({"clips": [{"length": 1}]})", "clip 0", "name"},
        {R"({"clips": [{"name": "Run", "length": 1, "tracks": {"arm": {"rotation": [[0, 1, 2]]}}}]})", "\"Run\"",
         "tracks.arm.rotation[0]"},
        {R"({"clips": [{"name": "Run", "length": 1, "tracks": {"arm": {"rotation": [[0, 0, 0, 0], [2, 0, 0, 0]]}}}]})", "\"Run\"",
         "tracks.arm.rotation[1]"},
        {R"({"clips": [{"name": "Run", "length": 1, "tracks": {"arm": {"position": [[0.5, 0, 0, 0], [0.2, 0, 0, 0]]}}}]})",
         "\"Run\"", "tracks.arm.position[1]"},
        {R"({"clips": [{"name": "Run", "length": 1, "tracks": {"arm": {"scale": [[0, 1, 1, 1]]}}}]})", "\"Run\"",
         "tracks.arm.scale"},
        {R"({"clips": [{"name": "Fire", "length": 1, "events": [{"time": 0.1}]}]})", "\"Fire\"", "events[0].method"},
        {R"({"clips": [{"name": "Fire", "length": 1, "events": [{"time": 3, "method": "Bang"}]}]})", "\"Fire\"",
         "events[0].time"},
        {R"({"clips": [{"name": "A", "length": 1}, {"name": "A", "length": 1}]})", "\"A\"", "name"},
        {R"({"clips": [{"name": "A", "length": 1, "speed": 2}]})", "\"A\"", "speed"},
    };
    for (const Case& c : cases) {
        const std::string path = writeTemp("bad_clips.json", c.text);
        ClipFileLoad load = loadClipFile(path);
        // A file loads whole or not at all. In the row with two clips named "A" the first is good
        // by itself, yet it is not returned either.
        EXPECT_TRUE(load.clips.empty()) << c.text;
        EXPECT_NE(load.error.find(path), std::string::npos) << load.error;
        EXPECT_NE(load.error.find(c.clip), std::string::npos) << load.error;
        EXPECT_NE(load.error.find(c.field), std::string::npos) << load.error;
        // Only the line break is looked for, so a break at the end of the message would fail as
        // well.
        EXPECT_EQ(load.error.find('\n'), std::string::npos) << "one line";
    }
}

TEST(ClipFile, UnreadableAndMalformedFilesAreRefused) {
    EXPECT_NE(loadClipFile("/nonexistent/clips.json").error.find("cannot be read"), std::string::npos);
    // Cut off inside the list, so this file can be read but not parsed, and the message must tell
    // that apart from the missing file above.
    const std::string path = writeTemp("broken.json", "{\"clips\": [");
    EXPECT_NE(loadClipFile(path).error.find("not valid JSON"), std::string::npos);
}

TEST(ControllerFile, BadControllersNameTheirField) {
    // One good clip with one bone, "a", goes into every controller below, so an error can come
    // only from the row's own part.
    const std::string clips = R"("clips": [{"name": "Idle", "length": 1, "tracks": {"a": {"rotation": [[0, 0, 0, 0]]}}}])";
    struct Case {
        std::string body;
        const char* expected;
    };
    // Besides wrong types and missing names, the rows cover parts that are well formed but do not
    // fit together: ">" on a bool parameter, a transition with neither conditions nor exit time,
    // and a mask naming the bone "tail" when the clips know only "a".
    const Case cases[] = {
        {R"("parameters": [{"name": "Move", "type": "double"}], "layers": [])", "parameters[0].type"},
        {R"("layers": [{"name": "Base", "states": [{"name": "Idle", "clip": "Nope"}]}])", "state \"Idle\".clip"},
        {R"("layers": [{"name": "Base", "states": [{"name": "Idle", "clip": "Idle", "transitions": [{"to": "Run", "exitTime": 1}]}]}])",
         "no state or machine named \"Run\""},
        {R"("parameters": [{"name": "Fire", "type": "bool"}], "layers": [{"name": "Base", "states": [{"name": "Idle", "clip": "Idle",
             "transitions": [{"to": "Idle", "conditions": [["Fire", ">", 1]]}]}]}])",
         "does not fit parameter"},
        {R"("layers": [{"name": "Base", "states": [{"name": "Idle", "clip": "Idle", "transitions": [{"to": "Idle"}]}]}])",
         "needs conditions or an exit time"},
        {R"("layers": [{"name": "Base", "mask": ["tail"], "states": [{"name": "Idle", "clip": "Idle"}]}])",
         "layer \"Base\".mask"},
    };
    for (const Case& c : cases) {
        // The rows hold members without the outer braces, so they can be joined to the shared
        // clips here.
        const std::string text = "{\"name\": \"c\", " + clips + ", " + c.body + "}";
        // The text is parsed from memory. "ctrl.json" is only the name that messages should carry;
        // no such file is written.
        ControllerLoad load = parseAnimatorController(text, "ctrl.json");
        EXPECT_EQ(load.controller, nullptr) << c.body;
        EXPECT_NE(load.error.find("ctrl.json"), std::string::npos) << load.error;
        EXPECT_NE(load.error.find(c.expected), std::string::npos) << load.error;
    }
}

TEST(ControllerFile, ClipFilesAreReadBesideTheController) {
    writeTemp("side_clips.json", R"({"clips": [{"name": "Idle", "length": 1, "tracks": {"a": {"rotation": [[0, 0, 0, 0]]}}}]})");
    // The clip file is listed by its bare name, which has to be found in the controller's
    // directory wherever the test is run from.
    const std::string path = writeTemp("side_controller.json",
                                       R"({"name": "side", "clipFiles": ["side_clips.json"],
                                           "layers": [{"name": "Base", "states": [{"name": "Idle", "clip": "Idle"}]}]})");
    ControllerLoad load = loadAnimatorController(path);
    ASSERT_EQ(load.error, "");
    // The controller names no bones itself; the list comes from the tracks of its clips.
    EXPECT_EQ(load.controller->bones, std::vector<std::string>{"a"});
    writeTemp("side_clips.json", R"({"clips": [{"name": "Idle", "length": -1}]})");
    // The controller file is unchanged and only the clip file beside it is now bad. The second
    // load must read that file again, and its error must name the clip file and not the
    // controller.
    load = loadAnimatorController(path);
    EXPECT_NE(load.error.find("side_clips.json: clip \"Idle\": length"), std::string::npos) << load.error;
}

TEST(ClipSampling, AnyTimeGivesAKeyOrABlendOfTwo) {
    // Both tracks move at the same rate, one radian or one unit per half second, so a single
    // expected number, twice the time, serves for both.
    const std::vector<RotationKey> rotations = {
        {0.0f, kQuatIdentity}, {0.5f, glm::angleAxis(1.0f, Vec3(0, 0, 1))}, {1.0f, glm::angleAxis(2.0f, Vec3(0, 0, 1))}};
    const std::vector<PositionKey> positions = {{0.0f, Vec3(0)}, {0.5f, Vec3(1, 0, 0)}, {1.0f, Vec3(2, 0, 0)}};
    const float inf = std::numeric_limits<float>::infinity();
    // NaN and times before the first key give the first key, and times after the last give the
    // last, even when infinite. In between, 0.75 s is halfway from 1 to 2 and gives 1.5. The float
    // just below 1 still lies between two keys and comes out at about 2.
    const struct {
        float time;
        float x;  // where the position track stands
    } cases[] = {
        {std::nanf(""), 0.0f}, {-inf, 0.0f},  {-1e30f, 0.0f}, {0.25f, 0.5f},
        {0.75f, 1.5f},         {1e30f, 2.0f}, {inf, 2.0f},    {std::nextafter(1.0f, 0.0f), 2.0f},
    };
    for (const auto& c : cases) {
        // Puts the time into every failure message of this round, as the checks below do not print
        // it.
        SCOPED_TRACE(c.time);
        EXPECT_NEAR(samplePosition(positions, c.time).x, c.x, 1e-5f);
        const Quat q = sampleRotation(rotations, c.time);
        // A blend of two rotations must still be a unit quaternion, or it would no longer be a
        // pure rotation.
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
        EXPECT_NEAR(glm::angle(q), c.x, 1e-4f);  // the rotation keys turn 1 radian per half second
    }
}
