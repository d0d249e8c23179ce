// toolkit/core/entry.cpp
//
// Entry point of the program until the toolkit's start-up is in place: names the
// program and says that the command language is not available yet.
#include "toolkit/core/entry.hpp"

#include <cstdio>

namespace toolkit {

int run_program(int argc, char** argv) {
    (void)argc;
    (void)argv;
    std::printf("tarvik: the line-mode command language is not built yet.\n");
    return 0;
}

}  // namespace toolkit
