// A screen's shape reduced to small whole numbers, as the HUD's widening reads it.
#include "platform/ui/aspect_ratio.h"

#include <gtest/gtest.h>

namespace {

using platform::Vec2;

TEST(AspectRatio, ReducesScreensToSmallWholeNumbers) {
    struct Case {
        int width, height;
        Vec2 ratio;
    };
    const Case cases[] = {
        {1920, 1080, {16, 9}},
        {1280, 720, {16, 9}},
        {2340, 1080, {13, 6}},
        {2160, 1080, {2, 1}},
        {1440, 1080, {4, 3}},
        {1280, 400, {16, 5}},
        {720, 1280, {9, 16}},
        {1080, 1080, {1, 1}},
        // Not quite 16:9: 1366 / 768 x 9 rounds to 16.01; x 131 rounds to 233.00.
        {1366, 768, {233, 131}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.width << "x" << k.height);
        const Vec2 ratio = platform::reducedAspectRatio(k.width, k.height);
        EXPECT_EQ(ratio, k.ratio);
        EXPECT_TRUE(platform::sameAspectRatio(ratio, k.ratio));
    }
    EXPECT_FALSE(platform::sameAspectRatio(platform::reducedAspectRatio(2340, 1080), {16, 9}));
    // A window with no area yet gives no ratio rather than dividing by zero.
    EXPECT_EQ(platform::reducedAspectRatio(0, 0), Vec2(0.0f));
    EXPECT_EQ(platform::reducedAspectRatio(800, 0), Vec2(0.0f));
}

}  // namespace
