#include "shell/client_version.h"

#include <cstdio>

const char* GetClientVersionText() {
    static char text[32] = {};
    if (text[0] == '\0') {
        std::snprintf(text, sizeof text, "%d.%d.%d%s", 4, 0, 4, "t");
    }
    return text;
}
