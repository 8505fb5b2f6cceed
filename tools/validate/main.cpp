#include <iostream>

#include "engine/content/Content.h"
#include "game/Game.h"

int main(int argc, char** argv) {
    // Every type the game's content may name, exactly as the game registers them.
    game::RegisterGameTypes();
    return engine::RunValidateCommand(argc, argv, std::cout);
}
