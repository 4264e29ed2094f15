#include "core/missing_resources.h"
#include "platform/display.h"
#include "platform/end_request.h"
#include "resources/data_file_paths.h"
#include "shell/startup.h"

#include <cstdio>
#include <cstdlib>

namespace {

bool Switched(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value == '1';
}

} // namespace

int main(int argc, char** argv) {
    platform::InstallEndRequestHandlers();
    auto display = platform::CreateSdlDisplay();
    if (display == nullptr) {
        std::fprintf(stderr, "qx: no display could be opened\n");
        return 1;
    }
    platform::InstallDisplay(std::move(display));
    // Lets a run check that its installation holds everything the program asks it for: every
    // resource, or only the localised strings.
    if (Switched("QX_REPORT_MISSING_RESOURCES")) {
        ReportAllMissingResources(true);
    } else if (Switched("QX_REPORT_MISSING_STRINGS")) {
        ReportMissingResources(ResourceKind::LocalisedString, true);
    }
    SetCommandLineArguments(argc, argv);
    return RunProgram(argc, argv);
}
