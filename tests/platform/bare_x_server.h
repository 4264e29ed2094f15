/*
 * Runs a private Xvfb for as long as the object lives. The constructor forks the server and blocks
 * until it has written its display number to a pipe; the destructor terminates and reaps it. An
 * empty Display means that no number arrived.
 */
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace platform {

// An X server of its own, 1280 x 1024, with no window manager: what a bare X display offers.
class BareXServer {
  public:
    BareXServer() {
        int pipeEnds[2] = {-1, -1};
        if (pipe(pipeEnds) != 0) {
            return;
        }
        const std::string writeEnd = std::to_string(pipeEnds[1]);
        server_ = fork();
        if (server_ == 0) {
            close(pipeEnds[0]);
            execlp("Xvfb", "Xvfb", "-displayfd", writeEnd.c_str(), "-screen", "0", "1280x1024x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        // The parent has to drop its write end: otherwise read would not see end of file when the
        // server fails to start, and the loop would wait forever.
        close(pipeEnds[1]);
        std::string number;
        char c = 0;
        while (server_ > 0 && read(pipeEnds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(pipeEnds[0]);
        if (!number.empty()) {
            display_ = ":" + number;
        }
    }
    ~BareXServer() {
        if (server_ > 0) {
            kill(server_, SIGTERM);
            waitpid(server_, nullptr, 0);
        }
    }
    BareXServer(const BareXServer&) = delete;
    BareXServer& operator=(const BareXServer&) = delete;

    const std::string& Display() const { return display_; }

  private:
    pid_t server_ = -1;
    std::string display_;
};

} // namespace platform
