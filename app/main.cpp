// app/main.cpp
//
// main() of the program tarvik: keeps the BLAS in the threads that call it, hands
// the command line and the program's registration routine to the toolkit's entry
// point, and turns a program stop into the process exit status.
#include <cstdio>
#include <exception>

#include "fatigue/engine/response_moments.hpp"
#include "fatigue/startup/registration.hpp"
#include "platform/stop/program_stop.hpp"
#include "toolkit/core/entry.hpp"

int main(int argc, char** argv) {
    // The BLAS's own helper threads end before anything else runs.
    engine::keep_blas_in_calling_threads();
    try {
        return toolkit::run_program(argc, argv, &TVREGI);
    } catch (const platform::ProgramStop& stop) {
        return stop.exit_code();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarvik: unexpected failure: %s\n", e.what());
        return 2;
    }
}
