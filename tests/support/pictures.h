#pragma once
// What a picture test does when it cannot get a GL context: on a developer's machine it skips,
// saying why; under CI=true, where the context is part of the machine, it fails, so a broken
// driver never passes as a green suite.
//   if (!error.empty()) SKIP_WITHOUT_PICTURES() << "no offscreen drawing here: " << error;
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace test_support {

inline bool picturesRequired() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string_view(ci) == "true";
}

}  // namespace test_support

#define SKIP_WITHOUT_PICTURES()                                                                            \
    return GTEST_MESSAGE_(test_support::picturesRequired() ? "no GL context under CI=true" : "Skipped",   \
                          test_support::picturesRequired() ? ::testing::TestPartResult::kFatalFailure      \
                                                           : ::testing::TestPartResult::kSkip)
