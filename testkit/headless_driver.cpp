/*
 * Wraps one real MainLoop in a test environment: hooks, a marker folder, a temporary current
 * folder and a headless display are put in place before the loop is made. The current folder and
 * the installed display belong to the whole process, so drivers should not overlap within one.
 */
#include "testkit/headless_driver.h"
#include "world/player_session.h"

#include "platform/instance_marker.h"
#include "shell/hook_installation.h"
#include "shell/main_loop.h"
#include "shell/main_window.h"
#include "testkit/png_writer.h"

namespace testkit {

HeadlessDriver::HeadlessDriver() {
    InstallHooks();
    platform::SetMarkerFolderForTest(folder_.PathText());
    previousCurrentFolder_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_.Path());
    auto display = std::make_unique<platform::HeadlessDisplay>();
    // Taken before the move below gives up ownership; the pointer is good only while this display
    // stays installed.
    display_ = display.get();
    platform::InstallDisplay(std::move(display));
    loop_ = std::make_unique<MainLoop>(clock_.Now());
    loop_->SetIdleWait(false);
}

HeadlessDriver::~HeadlessDriver() {
    // The loop goes first, while its display is still installed.
    loop_.reset();
    TheMainWindowState().handle = nullptr;
    platform::InstallDisplay(std::make_unique<platform::HeadlessDisplay>());
    // Leaves the temporary folder before folder_ is destroyed, which happens after this body.
    std::filesystem::current_path(previousCurrentFolder_);
}

void HeadlessDriver::OpenMainWindow() {
    CreateMainWindow();
}

bool HeadlessDriver::RunPass() {
    return loop_->RunPass();
}

bool HeadlessDriver::RunSteps(int steps) {
    for (int i = 0; i < steps; ++i) {
        clock_.Advance(static_cast<uint32_t>(ThePlayerSession().GameStepInterval));
        if (!loop_->RunPass()) {
            return false;
        }
    }
    return true;
}

bool HeadlessDriver::WriteLastFramePng(const std::string& path) const {
    return WriteFramePng(path, display_->lastFrame, display_->lastFrameSize.width,
                         display_->lastFrameSize.height, display_->lastFrameLayout);
}

} // namespace testkit
