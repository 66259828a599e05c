// The numeric helpers on known values, and the random ranges.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/printable.h"
#include "platform/core/random.h"

using namespace platform;

// Checks the numeric, rotation, text and random helpers against literal values, a formula worked
// out in place, or bounds that the results must keep. Most float results are compared with a
// tolerance, texts exactly. The tests share no data, but the last one redirects the process-wide
// log output and has to put it back.
TEST(Math, ScalarHelpersOnKnownValues) {
    EXPECT_FLOAT_EQ(lerp(0.0f, 10.0f, 1.5f), 10.0f);
    EXPECT_FLOAT_EQ(lerp(0.0f, 10.0f, -1.0f), 0.0f);
    EXPECT_FLOAT_EQ(lerp(2.0f, 4.0f, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(clamp01(1.7f), 1.0f);
    EXPECT_FLOAT_EQ(smoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    EXPECT_FLOAT_EQ(smoothStep(0.0f, 10.0f, 0.25f), 1.5625f);
    EXPECT_FLOAT_EQ(smoothStep(0.0f, 10.0f, 2.0f), 10.0f);
    EXPECT_FLOAT_EQ(pingPong(3.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(pingPong(5.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(pingPong(-1.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(pingPong(2.0f, 2.0f), 2.0f);
    EXPECT_FLOAT_EQ(moveTowards(0.0f, 1.0f, 0.25f), 0.25f);
    EXPECT_FLOAT_EQ(moveTowards(0.9f, 1.0f, 0.25f), 1.0f);
    EXPECT_EQ(ceilToInt(1.01f), 2);
    EXPECT_EQ(ceilToInt(-1.5f), -1);
    EXPECT_EQ(roundToInt(2.5f), 2);
    EXPECT_FLOAT_EQ(deltaAngle(350.0f, 10.0f), 20.0f);
}

TEST(Math, SmoothDampFollowsTheCriticallyDampedFormula) {
    float velocity = 0.0f;
    // One step by hand: s = 0.3, w = 6.6667, x = 0.11111, e = 1 / (1 + x + 0.48x^2 + 0.235x^3)
    const float dt = 1.0f / 60.0f;
    // The velocity is passed by reference and updated, so a caller must keep it from one step to
    // the next.
    float out = smoothDamp(0.0f, 10.0f, velocity, 0.3f, dt);
    const float w = 2.0f / 0.3f;
    const float x = w * dt;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float temp = (0.0f + w * -10.0f) * dt;
    // With these numbers temp is about -1.111 and e about 0.895, so the first step reaches about
    // 0.056 and leaves a velocity near 6.63.
    EXPECT_NEAR(out, 10.0f + (-10.0f + temp) * e, 1e-5f);
    EXPECT_NEAR(velocity, (0.0f - w * temp) * e, 1e-4f);

    // Converges without passing the target.
    float value = 0.0f;
    // Otherwise the run would begin with the speed left over from the single step above.
    velocity = 0.0f;
    for (int i = 0; i < 600; ++i) {
        value = smoothDamp(value, 10.0f, velocity, 0.3f, dt);
        ASSERT_LE(value, 10.0f);
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);

    Vec3 v(0.0f);
    Vec3 pos(0.0f);
    for (int i = 0; i < 600; ++i) pos = smoothDamp(pos, Vec3(1.0f, -2.0f, 0.0f), v, 0.2f, dt);
    EXPECT_TRUE(approximatelyEqual(pos, Vec3(1.0f, -2.0f, 0.0f)));
}

TEST(Math, RotationsAndEulerAngles) {
    struct Case {
        Vec3 euler;
    };
    const Case cases[] = {{{0, 0, 0}}, {{30, 0, 0}}, {{0, 45, 0}}, {{0, 0, 60}}, {{10, 200, 300}}, {{350, 90, 10}}};
    for (const Case& c : cases) {
        Quat q = eulerToQuat(c.euler);
        Vec3 back = quatToEuler(q);
        Quat again = eulerToQuat(back);
        // Different angle triples can describe one rotation, so the rotations are compared
        // instead. The absolute value is needed because q and -q also rotate alike.
        EXPECT_NEAR(std::fabs(glm::dot(q, again)), 1.0f, 1e-5f) << c.euler.x << " " << c.euler.y << " " << c.euler.z;
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
    // z first, then x, then y.
    Quat q = eulerToQuat({90.0f, 90.0f, 0.0f});
    // The x turn takes forward to straight down, which the y turn leaves alone. With y first the
    // result would be (1, 0, 0).
    EXPECT_TRUE(approximatelyEqual(q * kVecForward, Vec3(0.0f, -1.0f, 0.0f)));
    EXPECT_TRUE(approximatelyEqual(q * kVecUp, Vec3(1.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(approximatelyEqual(lookRotation({1, 0, 0}) * kVecForward, Vec3(1, 0, 0)));
    EXPECT_NEAR(angleBetween(kQuatIdentity, eulerToQuat({0, 90, 0})), 90.0f, 1e-3f);
    // The blend clamps its factor and takes the shorter arc.
    Quat a = eulerToQuat({0, 10, 0});
    // Negating gives the same 30 degree rotation with the opposite sign, so a blend that ignored
    // the sign would go the long way round instead of through 20.
    Quat b = -eulerToQuat({0, 30, 0});
    EXPECT_NEAR(quatToEuler(slerp(a, b, 0.5f)).y, 20.0f, 1e-3f);
    EXPECT_NEAR(quatToEuler(slerp(a, b, 4.0f)).y, 30.0f, 1e-3f);
}

TEST(Math, VectorToleranceAndFloatText) {
    EXPECT_TRUE(approximatelyEqual({1, 2, 3}, {1.000001f, 2, 3}));
    EXPECT_FALSE(approximatelyEqual({1, 2, 3}, {1.001f, 2, 3}));
    EXPECT_EQ(floatToText(415.0f), "415");
    EXPECT_EQ(floatToText(12.5f), "12.5");
    // 0.1f is not exactly 0.1, yet the text shows the short form without the stray digits.
    EXPECT_EQ(floatToText(0.1f), "0.1");
    EXPECT_EQ(floatToText(-3.0f), "-3");
}

TEST(Math, CountsShowAsPlainWholeNumbers) {
    const std::pair<float, const char*> cases[] = {
        {0.0f, "0"},   {415.0f, "415"}, {100000.0f, "100000"}, {100100.0f, "100100"}, {1.0e7f, "10000000"},
        {12.5f, "13"}, {12.4f, "12"},   {-3.0f, "-3"},         {std::nanf(""), "0"},
    };
    // The half in 12.5 goes up to 13, whereas roundToInt(2.5) gives 2, so the two are not
    // interchangeable. Large values keep all their digits instead of an exponent, and NaN shows as
    // 0.
    for (const auto& [value, text] : cases) EXPECT_EQ(wholeNumberText(value), text) << value;
}

TEST(RandomNumbers, RangesKeepTheirBoundsAndRepeatWithTheSeed) {
    Random random(42);
    std::set<int> seen;
    for (int i = 0; i < 10000; ++i) {
        int v = random.range(0, 4);
        ASSERT_GE(v, 0);
        // The integer range leaves out its upper bound, while the float range below may return it.
        ASSERT_LT(v, 4);
        seen.insert(v);
        float f = random.range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_EQ(seen.size(), 4u);
    // An empty range gives its first argument, and so does the reversed one on the next line.
    EXPECT_EQ(random.range(5, 5), 5);
    EXPECT_EQ(random.range(3, 1), 3);

    Random a(7);
    Random b(7);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.range(0, 1000), b.range(0, 1000));
}

TEST(PrintableText, ControlCharactersAndBrokenTextAreShownNotObeyed) {
    using namespace std::string_literals;
    // The given text is a std::string so that bytes after a zero count; the s suffix on that
    // literal keeps them. The "2J" literal is split off because a hex escape would otherwise
    // swallow the 2 as another digit.
    const struct {
        std::string given;
        std::string shown;
    } cases[] = {
        {"plain key", "plain key"},
        {"forged\nprofile: line", "forged\\x0aprofile: line"},
        {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
        {"cut\0here"s, "cut\\x00here"},
        {"tab\tand\rreturn\x7f", "tab\\x09and\\x0dreturn\\x7f"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xaf", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xaf"},  // UTF-8 stays
        {"\xc2\x9b"
         "2J",
         "\\xc2\\x9b2J"},                               // C1 CSI
        {"\xff\xfe bad \xc3", "\\xff\\xfe bad \\xc3"},  // not UTF-8
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},            // a surrogate
    };
    for (const auto& c : cases) EXPECT_EQ(platform::printable(c.given), c.shown);
}

TEST(PrintableText, ALogLineQuotingAKeyStaysOneLine) {
    std::vector<std::string> lines;
    platform::setLogToStderr(false);
    // The line is copied into a string because the view need not outlive the call.
    platform::setLogObserver([&](std::string_view line) { lines.emplace_back(line); });
    platform::log("profile: key \"", "a\nprofile: forged", "\" skipped");
    // The observer holds a reference to the local list, so it is removed before the checks, where
    // a failing ASSERT would leave the test early.
    platform::setLogObserver({});
    platform::setLogToStderr(true);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "profile: key \"a\\x0aprofile: forged\" skipped");
}
