/*
 * Measures how long a start takes by printing a time stamp from inside the process and ending it
 * on the spot. In a normal start, main wraps the real display in a forwarding class and installs
 * it before running the program. The wrapper checks after each presented frame whether the main
 * menu exists, and the first frame that finds it ends the process from within Present. The bare
 * mode skips the wrapper and the program and presents a single frame itself, which gives a lower
 * bound to compare with.
 */
#include "login/login_flow.h"
#include "login/login_windows.h"
#include "platform/display.h"
#include "resources/data_file_paths.h"
#include "shell/startup.h"
#include "testkit/demo_installation.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// Prints the wall clock in nanoseconds at the first frame worth timing and ends the process there:
// with "--bare", the first frame of a window made straight on the display; otherwise the program
// starts as usual and the first frame shown while the main menu is up counts. "--write-demo FOLDER"
// only writes the demo installation to start on.

namespace {

void ReportAndEnd() {
    // The clock is read before anything is printed, so output does not add to the result. The
    // system clock counts from a fixed epoch, so the number can be set against a time taken in
    // another process, such as the one that launched this.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    std::printf("%lld\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    // _Exit does not flush the standard streams, so without this the number could be lost when the
    // output goes to a pipe or file.
    std::fflush(stdout);
    // Ends the process without running destructors or exit handlers, so nothing of the program's
    // shutdown is waited for. Callers can rely on this function not returning.
    std::_Exit(0);
}

// Owns the real display and passes every call on to it; only Present does more. The inner display
// must not be null, since no method checks for it. A virtual method added to the base class needs
// a forward here too, or calls to it will not reach the real display.
class FirstFrameDisplay final : public platform::Display {
  public:
    explicit FirstFrameDisplay(std::unique_ptr<platform::Display> inner) : inner_(std::move(inner)) {}

    bool CreateMainWindow(std::u16string_view title, platform::Size clientSize, bool resizable) override {
        return inner_->CreateMainWindow(title, clientSize, resizable);
    }
    void DestroyMainWindow() override { inner_->DestroyMainWindow(); }
    bool HasMainWindow() const override { return inner_->HasMainWindow(); }
    void SetTitle(std::u16string_view title) override { inner_->SetTitle(title); }
    platform::Size ClientSize() const override { return inner_->ClientSize(); }
    void SetClientSize(platform::Size clientSize) override { inner_->SetClientSize(clientSize); }
    platform::Point WindowPosition() const override { return inner_->WindowPosition(); }
    void SetWindowPosition(platform::Point position) override { inner_->SetWindowPosition(position); }
    void SetResizable(bool resizable) override { inner_->SetResizable(resizable); }
    bool HasKeyboardFocus() const override { return inner_->HasKeyboardFocus(); }
    void TakeKeyboardFocus() override { inner_->TakeKeyboardFocus(); }
    bool EnterFullScreen(platform::Size mode) override { return inner_->EnterFullScreen(mode); }
    void LeaveFullScreen() override { inner_->LeaveFullScreen(); }
    bool IsFullScreen() const override { return inner_->IsFullScreen(); }
    void Present(const platform::ConstBitmap16View& frame, std::span<const platform::Rect> dirty) override {
        // The frame goes to the real display first, so the time printed includes presenting it.
        // Frames shown before the main menu exists just pass through.
        inner_->Present(frame, dirty);
        if (TheLoginWindows().mainMenu) {
            ReportAndEnd();
        }
    }
    int DesktopBitsPerPixel() const override { return inner_->DesktopBitsPerPixel(); }
    platform::Size ScreenSize() const override { return inner_->ScreenSize(); }
    void ShowSystemCursor(bool shown) override { inner_->ShowSystemCursor(shown); }
    platform::Point PointerPosition() const override { return inner_->PointerPosition(); }
    void CapturePointer(bool captured) override { inner_->CapturePointer(captured); }
    bool IsKeyDown(uint32_t virtualKey) const override { return inner_->IsKeyDown(virtualKey); }
    uint32_t DoubleClickTimeMs() const override { return inner_->DoubleClickTimeMs(); }
    std::optional<std::u16string> ClipboardText() override { return inner_->ClipboardText(); }
    bool SetClipboardText(std::u16string_view text) override { return inner_->SetClipboardText(text); }
    void ShowMessageBox(std::string_view text, std::string_view caption,
                        platform::MessageBoxIcon icon) override {
        inner_->ShowMessageBox(text, caption, icon);
    }
    int32_t ShowPopupMenu(std::span<const platform::PopupMenuEntry> entries) override {
        return inner_->ShowPopupMenu(entries);
    }
    bool PollEvent(platform::Event& event) override { return inner_->PollEvent(event); }
    bool WaitEvent(platform::Event& event, int32_t timeoutMs) override {
        return inner_->WaitEvent(event, timeoutMs);
    }
    // Posting goes to the same inner display that PollEvent and WaitEvent ask, so posted events
    // and the display's own come from one place.
    void PostEvent(const platform::Event& event) override { inner_->PostEvent(event); }

  private:
    std::unique_ptr<platform::Display> inner_;
};

// Takes the display unwrapped, so presenting does not report by itself and the call after it has
// to.
int BareWindow(platform::Display& display) {
    constexpr platform::Size size{640, 480};
    if (!display.CreateMainWindow(u"bare", size, false)) {
        std::fprintf(stderr, "startup_probe: no window could be made\n");
        return 1;
    }
    // The vector starts as zeros, 307,200 pixels for 640 x 480. It must outlive the Present call,
    // because the frame view only points into it.
    std::vector<uint16_t> pixels(static_cast<size_t>(size.width) * size.height);
    const platform::ConstBitmap16View frame{pixels.data(), size.width, size.height, size.width,
                                            platform::PixelLayout::Rgb555};
    const platform::Rect whole{0, 0, size.width, size.height};
    // One rectangle covering the whole frame is passed as changed, so the full picture has to be
    // shown.
    display.Present(frame, std::span(&whole, 1));
    ReportAndEnd();
    // Not reached, as the call above ends the process; it is there because the function must
    // return a value.
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Handled before a display is opened, so the demo can be written where none is available. It
    // needs exactly one folder argument; with any other count the option is not recognised here
    // and the normal start follows.
    if (argc == 3 && std::strcmp(argv[1], "--write-demo") == 0) {
        return testkit::WriteDemoInstallation(argv[2]) ? 0 : 1;
    }
    auto display = platform::CreateSdlDisplay();
    // Checked here because both ways on from this point use the display without testing it again.
    if (display == nullptr) {
        std::fprintf(stderr, "startup_probe: no display could be opened\n");
        return 1;
    }
    // Recognised only as the first argument; anything after it is ignored.
    if (argc > 1 && std::strcmp(argv[1], "--bare") == 0) {
        return BareWindow(*display);
    }
    // The wrapper takes over the display, leaving the local pointer null, and must be installed
    // before RunProgram so that the program's frames pass through it.
    platform::InstallDisplay(std::make_unique<FirstFrameDisplay>(std::move(display)));
    SetCommandLineArguments(argc, argv);
    // Returns only if the program ends before a frame with the main menu is shown; then no time is
    // printed and the program's own exit code is passed on.
    return RunProgram(argc, argv);
}
