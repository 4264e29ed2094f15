#include "platform/display.h"
#include "resources/data_file_paths.h"
#include "shell/startup.h"

#include <cstdio>

int main(int argc, char** argv) {
    auto display = platform::CreateSdlDisplay();
    if (display == nullptr) {
        std::fprintf(stderr, "qx: no display could be opened\n");
        return 1;
    }
    platform::InstallDisplay(std::move(display));
    SetCommandLineArguments(argc, argv);
    return RunProgram(argc, argv);
}
