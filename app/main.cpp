/*
 * Hands the process arguments to runGame and exits with its status.
 */
#include "app/game_app.h"

int main(int argc, char** argv) { return app::runGame(argc, argv); }
