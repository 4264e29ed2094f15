// The demo server beside the program: a login server and a game server on 127.0.0.1 for the accounts
// of the demo installation's account file. It logs every packet it receives and sends and ends
// cleanly on SIGINT or SIGTERM.
#include "testkit/demo_accounts.h"
#include "testkit/demo_server.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

namespace {

// Set from the signal handler and handed to Run, so either signal ends the server through the same
// flag.
std::atomic<bool> StopRequested{false};

// Only stores the flag, because very little else is allowed inside a signal handler; the closing
// message waits until Run has returned in main.
void OnStopSignal(int) {
    StopRequested.store(true);
}

void PrintUsage(std::FILE* to, const char* program) {
    std::fprintf(to,
                 "usage: %s install-folder [--login-port N] [--game-port N] [--messenger-port N]\n"
                 "                          [--silent-after-shard-choice] [--relay-to-unanswering-port]\n"
                 "       %s --hash-password   (reads the password from standard input)\n",
                 program, program);
}

// Returns 2, the exit code for a wrong command line, so that main can print the usage and leave in
// one statement. Failures after parsing exit with 1.
int Usage(const char* program) {
    PrintUsage(stderr, program);
    return 2;
}

// Accepts a port only when the number fills the text: end == text catches text without digits, and
// *end catches a tail as in 80x. The range check comes before the cast, which would turn 65536
// into 0. On failure port keeps its old value.
bool ParsePort(const char* text, uint16_t& port) {
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    if (end == text || *end != '\0' || value > 65535) {
        return false;
    }
    port = static_cast<uint16_t>(value);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        PrintUsage(stdout, argv[0]);
        return 0;
    }
    if (argc == 2 && std::string_view(argv[1]) == "--hash-password") {
        std::string password;
        // getline drops the line end, so it does not become part of the hashed password.
        std::getline(std::cin, password);
        std::printf("%s\n", testkit::HashPassword(password).c_str());
        return 0;
    }
    if (argc < 2 || argv[1][0] == '-') {
        if (argc >= 2) {
            std::fprintf(stderr, "%s: unknown option %s\n", argv[0], argv[1]);
        }
        return Usage(argv[0]);
    }
    testkit::DemoServer::Options options;
    for (int i = 2; i < argc; i += 2) {
        const std::string_view option = argv[i];
        // Switches for tests of a server that stops answering; they take no value.
        bool* flag = option == "--silent-after-shard-choice"   ? &options.silentAfterShardChoice
                     : option == "--relay-to-unanswering-port" ? &options.relayToUnansweringPort
                                                               : nullptr;
        if (flag != nullptr) {
            *flag = true;
            // The loop steps by two for an option and its value. A switch fills one place only, so
            // at i = 2 this goes back to 1 and the next round starts at 3.
            --i;
            continue;
        }
        // Pointing at the field to fill lets the three port options share one check and one error
        // message.
        uint16_t* port = option == "--login-port"       ? &options.loginPort
                         : option == "--game-port"      ? &options.gamePort
                         : option == "--messenger-port" ? &options.messengerPort
                                                        : nullptr;
        if (port == nullptr) {
            std::fprintf(stderr, "%s: unknown option %s\n", argv[0], argv[i]);
            return Usage(argv[0]);
        }
        // The count is checked first, so a port option at the very end never has a missing value
        // parsed.
        if (i + 1 >= argc || !ParsePort(argv[i + 1], *port)) {
            std::fprintf(stderr, "%s: %s needs a port number from 0 to 65535\n", argv[0], argv[i]);
            return Usage(argv[0]);
        }
    }
    const std::string accountFile = std::string(argv[1]) + "/" + testkit::AccountFileName;
    // Tells a file that was refused from one that was read but holds no accounts; each has its own
    // message below.
    platform::FileRefusal refusal = platform::FileRefusal::None;
    std::vector<testkit::DemoAccount> accounts = testkit::ReadAccountFile(accountFile, &refusal);
    if (refusal != platform::FileRefusal::None) {
        std::fprintf(stderr, "%s: no accounts: %s %s\n", argv[0], accountFile.c_str(),
                     platform::DescribeRefusal(refusal));
        return 1;
    }
    if (accounts.empty()) {
        std::fprintf(stderr, "%s: no accounts in %s\n", argv[0], accountFile.c_str());
        return 1;
    }
    options.log = [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        // Flushed line by line, so that a reader on a pipe sees each packet when it is logged and
        // not when the buffer fills.
        std::fflush(stdout);
    };
    const std::string installFolder = argv[1];
    options.accountChanged = [installFolder](const testkit::DemoAccount& account) {
        return testkit::WriteAccount(installFolder, account);
    };
    testkit::DemoServer server(std::move(accounts), options);
    if (!server.Open()) {
        std::fprintf(stderr, "%s: cannot listen on 127.0.0.1 ports %u and %u\n", argv[0], options.loginPort,
                     options.gamePort);
        return 1;
    }
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    // The port numbers come from the server and not from options, where a port may have been given
    // as 0.
    std::printf("login server on 127.0.0.1:%u, game server on 127.0.0.1:%u, messenger on 127.0.0.1:%u\n",
                server.LoginPort(), server.GamePort(), server.MessengerPort());
    std::fflush(stdout);
    server.Run(StopRequested);
    std::printf("stopped\n");
    return 0;
}
