#include "engine/run/StopSignal.h"

#include <signal.h>

#include <csignal>

namespace engine::StopSignal {

namespace {
volatile std::sig_atomic_t received = 0;

extern "C" void OnStopSignal(int signal) {
    if (received == 0) received = signal;
}
}  // namespace

void Install() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // A read or write under way carries on rather than failing half done.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool Requested() { return received != 0; }
int Received() { return received; }

}  // namespace engine::StopSignal
