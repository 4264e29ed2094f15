#include "platform/end_request.h"

#include <csignal>
#include <unistd.h>

namespace platform {
namespace {

volatile std::sig_atomic_t requestSignal = 0;

void OnGraceOver(int) {
    _exit(0);
}

void OnEndRequest(int signalNumber) {
    if (requestSignal != 0) {
        return;
    }
    requestSignal = signalNumber;
    // Nothing but async-signal-safe calls here: the main loop sees the flag on its next pass (the
    // signal has cut its wait short), and the alarm ends a program that does not get there.
    struct sigaction grace {};
    grace.sa_handler = OnGraceOver;
    sigemptyset(&grace.sa_mask);
    sigaction(SIGALRM, &grace, nullptr);
    alarm(EndRequestGraceSeconds);
}

} // namespace

void InstallEndRequestHandlers() {
    struct sigaction action {};
    action.sa_handler = OnEndRequest;
    sigemptyset(&action.sa_mask);
    // Calls the signal interrupts go on; the waits of the main loop (poll) return all the same, so the
    // loop looks at once.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool EndRequested() {
    return requestSignal != 0;
}

int EndRequestSignal() {
    return requestSignal;
}

} // namespace platform
