// Writes the demo installation the program and the end-to-end tests run on.
#include "testkit/demo_installation.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s install-folder\n", argv[0]);
        return 2;
    }
    if (!testkit::WriteDemoInstallation(argv[1])) {
        std::fprintf(stderr, "cannot write the demo installation to %s\n", argv[1]);
        return 1;
    }
    std::printf("demo installation written to %s\n", argv[1]);
    return 0;
}
