#include <csignal>
#include <cstdlib>

// Preloaded into the program by a test: raises the signal numbered in SORVANE_TEST_LATE_SIGNAL from
// an exit handler, so at the very end of a stop, after main has returned and the program's objects
// are gone, as a second Ctrl-C or kill that reaches a program still stopping.

namespace {

void raiseLateSignal()
{
    if (const char* number = std::getenv("SORVANE_TEST_LATE_SIGNAL"))
        std::raise(std::atoi(number));
}

// Registered before the program's own exit handlers, so it runs after them.
[[gnu::constructor]] void registerLateSignal()
{
    std::atexit(raiseLateSignal);
}

}
