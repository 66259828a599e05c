#pragma once
// The shared level with the hitman unhurt, for the director's score and camera rules.
#include "tests/support/level_fixture.h"

namespace match_test {

struct Level : test_support::Level {
    player::Player1Controls*& p = player;

    Level() : test_support::Level({.godMode = true, .openingFrames = 10}) {}  // past the hitman's opening tenth of a second

    platform::Object& camera() { return *master->Mcamera; }
};

}  // namespace match_test
