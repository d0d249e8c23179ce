// app/main.cpp
//
// main() of the program tarvik: keeps the BLAS in the threads that call it, hands
// the command line and the program's registration routine to the toolkit's entry
// point, and turns a program stop into the process exit status.
#include <alloca.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>

#include "fatigue/engine/response_moments.hpp"
#include "fatigue/startup/registration.hpp"
#include "platform/stop/program_stop.hpp"
#include "toolkit/core/entry.hpp"

namespace {

// Before any library is set up: OpenBLAS is to start no threads of its own when it
// loads. It reads its thread count then, before main() runs; the threads it would start
// take a buffer each at once, and under a limit of memory one that cannot be had is
// waited for without end (or the start of a thread fails and the library ends the
// process). The program's products run in the threads that call them in any case. An
// environment set now would be replaced by the C library's own set-up, so the program
// starts itself again with OPENBLAS_NUM_THREADS=1 unless that is already set (another
// value is replaced: the library's own threads are what waits); nothing has run yet.
// Should that fail, the start goes on as before.
void one_blas_thread(int, char** argv, char** envp) {
    static char one[] = "OPENBLAS_NUM_THREADS=1";
    constexpr std::size_t kName = sizeof "OPENBLAS_NUM_THREADS=" - 1;
    std::size_t n = 0;
    for (; envp[n] != nullptr; ++n)
        if (std::strcmp(envp[n], one) == 0) return;
    char** env = static_cast<char**>(alloca((n + 2) * sizeof(char*)));
    std::size_t k = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (std::strncmp(envp[i], one, kName) != 0) env[k++] = envp[i];
    env[k++] = one;
    env[k] = nullptr;
    (void)::execve("/proc/self/exe", argv, env);
}

}  // namespace

// The executable's pre-initialisation functions run before those of its libraries.
__attribute__((section(".preinit_array"), used)) void (*const tarvik_preinit)(int, char**, char**) = &one_blas_thread;

int main(int argc, char** argv) {
    // The BLAS's own helper threads end before anything else runs.
    engine::keep_blas_in_calling_threads();
    try {
        return toolkit::run_program(argc, argv, &TVREGI);
    } catch (const platform::ProgramStop& stop) {
        return stop.exit_code();
    } catch (const std::bad_alloc&) {
        // The model keeps its journal: the next start finds it as after the last
        // completed command.
        std::fprintf(stderr,
                     "tarvik: the program cannot get the memory it needs, and ends; the model is as it was after "
                     "its last completed command.\n");
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarvik: unexpected failure: %s\n", e.what());
        return 2;
    }
}
