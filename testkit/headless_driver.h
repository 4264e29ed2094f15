#pragma once

#include "platform/headless/headless_display.h"
#include "testkit/fake_clock.h"
#include "testkit/temp_install.h"

#include <filesystem>
#include <memory>
#include <string>

class MainLoop;

namespace testkit {

// Runs the program's real main loop without a screen: a headless display receives injected events
// and keeps the presented frame, and a fake clock moves the game steps.
class HeadlessDriver {
  public:
    HeadlessDriver();
    ~HeadlessDriver();
    HeadlessDriver(const HeadlessDriver&) = delete;
    HeadlessDriver& operator=(const HeadlessDriver&) = delete;

    platform::HeadlessDisplay& Display() { return *display_; }
    FakeClock& Clock() { return clock_; }

    // Opens the main window as the start-up would.
    void OpenMainWindow();
    void Inject(const platform::Event& event) { display_->Inject(event); }
    // Runs `steps` game steps: each moves the clock one step and runs a pass of the loop. False once
    // the loop has ended.
    bool RunSteps(int steps);
    bool RunPass();

    bool WriteLastFramePng(const std::string& path) const;

  private:
    // Markers (the main window's among them) and the files the program writes relative to the
    // current folder live in a folder of this driver's own, so that tests running side by side never
    // see each other's window and leave nothing behind.
    TempInstall folder_;
    std::filesystem::path previousCurrentFolder_;
    FakeClock clock_;
    platform::HeadlessDisplay* display_;
    std::unique_ptr<MainLoop> loop_;
};

} // namespace testkit
