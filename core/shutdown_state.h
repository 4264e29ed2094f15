#pragma once

// Set by the first exit handler to run: from then on record lookups and music requests are refused.
extern bool ShutdownStarted;
