// Writes the demo installation the program and the end-to-end tests run on, with the demo server's
// account file and a login-server file that points the program at it.
#include "testkit/demo_accounts.h"
#include "testkit/demo_installation.h"
#include "testkit/demo_movies.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace {

void PrintUsage(std::FILE* to, const char* program) {
    std::fprintf(to,
                 "usage: %s install-folder\n"
                 "Writes the demo installation into install-folder and prints the demo account's new "
                 "password.\n",
                 program);
}

} // namespace

int main(int argc, char** argv) {
    const std::string_view first = argc > 1 ? argv[1] : "";
    if (argc == 2 && (first == "--help" || first == "-h")) {
        PrintUsage(stdout, argv[0]);
        return 0;
    }
    // A folder whose name starts with a dash is far more likely a mistyped option than a wish; it
    // can still be given as ./-name.
    const bool anOption = first.starts_with('-');
    if (argc != 2 || first.empty() || anOption) {
        if (anOption) {
            std::fprintf(stderr, "%s: unknown option %s\n", argv[0], argv[1]);
        }
        PrintUsage(stderr, argv[0]);
        return 2;
    }
    if (!testkit::WriteDemoInstallation(argv[1])) {
        std::fprintf(stderr, "cannot write the demo installation to %s\n", argv[1]);
        return 1;
    }
    // The start-up movies only where the program is run by hand: the end-to-end tests start at the
    // main menu.
    if (!WriteDemoMovies(argv[1], 2 * DemoMovieFramesPerSecond)) {
        std::fprintf(stderr, "cannot write the demo movies to %s\n", argv[1]);
        return 1;
    }
    const std::optional<std::string> password = testkit::WriteDemoAccount(argv[1]);
    if (!password) {
        std::fprintf(stderr, "cannot write the account file of %s\n", argv[1]);
        return 1;
    }
    std::printf("demo installation written to %s\n", argv[1]);
    std::printf("demo account: %s, password: %s\n", testkit::DemoAccountName, password->c_str());
    return 0;
}
