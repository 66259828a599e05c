#pragma once
// A menu file that reaches into the match and the app, for the game seam check's own test.
#include "frontend/profile_keys.h"
#include "match/MasterScript.h"
#include "app/command_line.h"
