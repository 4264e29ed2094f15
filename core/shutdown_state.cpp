#include "core/shutdown_state.h"

bool ShutdownStarted = false;
