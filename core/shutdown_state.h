#pragma once

struct ShutdownState {
    // Set by the first exit handler to run: from then on record lookups and music requests are
    // refused.
    bool ShutdownStarted = false;
};

ShutdownState& TheShutdownState();
