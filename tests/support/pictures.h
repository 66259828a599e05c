#pragma once
// What a picture test does when it cannot get a GL context: on a developer's machine it skips,
// saying why; under CI=true, where the context is part of the machine, it fails, so a broken
// driver never passes as a green suite.
//   if (!error.empty()) SKIP_WITHOUT_PICTURES() << "no offscreen drawing here: " << error;
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/render/ui_draw_list.h"

namespace test_support {

inline bool picturesRequired() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string_view(ci) == "true";
}

// The mean brightness of a 40-pixel square at a picture's centre, 0..1.
inline float centreBrightness(const platform::ImageData& image) {
    float sum = 0.0f;
    int n = 0;
    for (int y = image.height / 2 - 20; y < image.height / 2 + 20; ++y) {
        for (int x = image.width / 2 - 20; x < image.width / 2 + 20; ++x) {
            const uint8_t* p = &image.rgba[size_t((y * image.width + x) * 4)];
            sum += (p[0] + p[1] + p[2]) / (3.0f * 255.0f);
            ++n;
        }
    }
    return n > 0 ? sum / float(n) : 0.0f;
}

}  // namespace test_support

#define SKIP_WITHOUT_PICTURES()                                                       \
    return GTEST_MESSAGE_(                                                            \
        test_support::picturesRequired() ? "no GL context under CI=true" : "Skipped", \
        test_support::picturesRequired() ? ::testing::TestPartResult::kFatalFailure : ::testing::TestPartResult::kSkip)
