/*
 * Defines one program-wide flag that starts out false.
 */
#include "shell/shutdown_state.h"

bool ShutdownStarted = false;
