#pragma once

namespace platform {

// The system's requests to end the program, SIGTERM (a shutdown, kill) and SIGINT (Ctrl+C in the
// terminal that started it). Each is taken as a wish to end at once and cleanly: the first one is
// noted for the main loop, which ends as when the window closes; should the program not have ended
// a second later (a long load, a wait on something that does not answer), it ends there and then,
// with exit code 0, since it was asked to end and did.
void InstallEndRequestHandlers();
// Whether an end was asked for, and by which signal (0 for none).
bool EndRequested();
int EndRequestSignal();

// How long the program has after a request before it is ended where it stands.
inline constexpr unsigned EndRequestGraceSeconds = 1;

} // namespace platform
