/*
 * Gives the client's version as a fixed string that callers need not free.
 */
#include "shell/client_version.h"

const char* GetClientVersionText() {
    return "4.0.4t";
}
