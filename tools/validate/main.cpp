#include <iostream>

#include "engine/content/Content.h"

int main(int argc, char** argv) {
    engine::RegisterContentTypes();
    return engine::RunValidateCommand(argc, argv, std::cout);
}
