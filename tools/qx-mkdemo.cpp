// Writes the demo installation the program and the end-to-end tests run on, with the demo server's
// account file and a login-server file that points the program at it.
#include "testkit/demo_accounts.h"
#include "testkit/demo_installation.h"
#include "testkit/demo_movies.h"

#include <cstdio>
#include <optional>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s install-folder\n", argv[0]);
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
