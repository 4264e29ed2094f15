#include "platform/display.h"
#include "resources/cliloc.h"
#include "resources/data_file_paths.h"
#include "shell/startup.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    auto display = platform::CreateSdlDisplay();
    if (display == nullptr) {
        std::fprintf(stderr, "qx: no display could be opened\n");
        return 1;
    }
    platform::InstallDisplay(std::move(display));
    // Lets a run check that its installation holds every localised string the program shows.
    if (const char* report = std::getenv("QX_REPORT_MISSING_STRINGS"); report != nullptr && *report == '1') {
        MegaCliloc::ReportMissingStrings(true);
    }
    SetCommandLineArguments(argc, argv);
    return RunProgram(argc, argv);
}
