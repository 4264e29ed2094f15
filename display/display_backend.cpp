#include "display/display_backend.h"
#include "core/call_hook.h"
#include "settings/option_values.h"
#include "settings/session_facts.h"

#include "core/hook_tables.h"
#include "display/changed_areas.h"
#include "display/cursor.h"
#include "display/cursor_state.h"
#include "display/display_geometry.h"
#include "display/full_screen_made.h"
#include "display/main_window_requests.h"
#include "display/screen_buffer.h"
#include "display/system_lines.h"
#include "display/view_redraws.h"
#include "settings/options.h"
#include "settings/preferences.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr platform::Size BaseMode{640, 480};
constexpr platform::Size LargeMode{800, 600};
constexpr int DebugMessageHue = 33;
constexpr int DebugMessageFont = 3;

struct DisplayState {
    bool fullScreenActive = false;
    platform::Size windowedSize = BaseMode;
    // The buffer unwrapped into screen order, as last shown; it changes size only with the game area.
    std::vector<uint16_t> frame;
    int32_t frameWidth = 0, frameHeight = 0;
    PixelLayout frameLayout = PixelLayout::Rgb555;
    // The frame as it was last handed to the screen.
    std::vector<uint16_t> shown;
    int32_t shownWidth = 0;
    PixelLayout shownLayout = PixelLayout::Rgb555;
    const platform::Display* shownOn = nullptr;
    // One flag per band of ChangedBlockHeight rows of the frame: set where the frame was rewritten
    // or the cursor drawn since the last present, so where it may differ from `shown`. The other
    // bands hold what the screen shows.
    std::vector<uint8_t> bandsChanged;

    Bitmap16View View() {
        if (frame.empty()) {
            return {};
        }
        return {frame.data(), frameWidth, frameHeight, frameWidth, frameLayout};
    }
};

DisplayState& State() {
    return ContextObject<DisplayState>();
}

void ShowSwitchNotice(const char* format) {
    if (!ThePreferenceState().runtimeDebugMessages) {
        return;
    }
    char text[256];
    std::snprintf(text, sizeof text, format, TheDisplayGeometry().GameAreaSize.width,
                  TheDisplayGeometry().GameAreaSize.height);
    ShowSystemMessage(DebugMessageHue, DebugMessageFont, text);
}

// Outside the world the display always uses the base mode; a refused mode falls back to it.
bool CreateFullScreenDisplay() {
    platform::Display& display = platform::TheDisplay();
    platform::Size mode =
        SessionInWorld() ? FullScreenModeFor(TheOptionValues().fullScreenRes.data()) : BaseMode;
    if (!display.EnterFullScreen(mode)) {
        if (mode == BaseMode || !display.EnterFullScreen(BaseMode)) {
            return false;
        }
        mode = BaseMode;
    }
    State().fullScreenActive = true;
    TheDisplayGeometry().GameAreaSize = {mode.width, mode.height};
    TheDisplayGeometry().GameAreaOffset = {};
    FullScreenMade().Emit();
    return true;
}

// Brings the frame's pixels [first, first + count) up to the ring read from `start`; true when any
// of them differed.
bool RefreshRun(uint16_t* frame, const uint16_t* ring, int32_t total, int32_t start, int32_t first,
                int32_t count) {
    bool changed = false;
    while (count > 0) {
        const int32_t source = (start + first) % total;
        const int32_t run = std::min(count, total - source);
        const size_t bytes = static_cast<size_t>(run) * sizeof(uint16_t);
        if (std::memcmp(frame + first, ring + source, bytes) != 0) {
            std::memcpy(frame + first, ring + source, bytes);
            changed = true;
        }
        first += run;
        count -= run;
    }
    return changed;
}

void MarkBands(int32_t top, int32_t bottom) {
    std::vector<uint8_t>& bands = State().bandsChanged;
    const int32_t first = std::max(top, 0) / ChangedBlockHeight;
    const int32_t last =
        std::min((bottom + ChangedBlockHeight - 1) / ChangedBlockHeight, static_cast<int32_t>(bands.size()));
    for (int32_t band = first; band < last; ++band) {
        bands[static_cast<size_t>(band)] = 1;
    }
}

// The buffer read as a ring, in screen order. Only the bands of rows that differ from the last frame
// are rewritten, and marked as what may differ from the screen: an idle pass reads the buffer once
// and writes nothing.
void UnwrapBuffer() {
    const ScreenBufferState& buffer = ScreenBuffer();
    DisplayState& state = State();
    const int32_t total = buffer.PixelCount();
    const bool sameShape = state.frame.size() == static_cast<size_t>(total) &&
                           state.frameWidth == buffer.width && state.frameHeight == buffer.height &&
                           state.frameLayout == buffer.layout;
    state.frame.resize(static_cast<size_t>(total));
    state.frameWidth = buffer.width;
    state.frameHeight = buffer.height;
    state.frameLayout = buffer.layout;
    const int32_t bands = (buffer.height + ChangedBlockHeight - 1) / ChangedBlockHeight;
    state.bandsChanged.assign(static_cast<size_t>(std::max(bands, 0)), sameShape ? 0 : 1);
    if (total <= 0) {
        return;
    }
    const int32_t start = PresentStartOffset() % total;
    for (int32_t band = 0; band < bands; ++band) {
        const int32_t top = band * ChangedBlockHeight;
        const int32_t rows = std::min(ChangedBlockHeight, buffer.height - top);
        if (RefreshRun(state.frame.data(), buffer.pixels.data(), total, start, top * buffer.width,
                       rows * buffer.width)) {
            state.bandsChanged[static_cast<size_t>(band)] = 1;
        }
    }
}

// The cursor drawn into the frame differs from the buffer under it.
void MarkCursorBands() {
    const CursorState& cursor = TheCursorState();
    if (cursor.saved) {
        MarkBands(cursor.frame.top, cursor.frame.bottom);
    }
}

// The screen shows a frame of the same size, layout and display as the one made now, so that the
// two can be compared block by block.
bool ShownMatchesFrame() {
    const DisplayState& state = State();
    return state.shown.size() == state.frame.size() && state.frameWidth == state.shownWidth &&
           state.frameLayout == state.shownLayout && &platform::TheDisplay() == state.shownOn;
}

// An idle program hands the screen nothing new, and a busy one only the blocks that changed (rain
// moves a few pixels over the whole view). A window uncovered meanwhile gets its picture back from
// the display, which keeps the last frame.
void PresentChanges() {
    if (!ShownMatchesFrame()) {
        PresentScreenRects({});
        return;
    }
    const DisplayState& state = State();
    const std::vector<Rect> changed =
        ChangedAreas(state.frame, state.shown, state.frameWidth, state.frameHeight, state.bandsChanged);
    if (!changed.empty()) {
        PresentScreenRects(changed);
    }
}

// What the screen shows now, so that the next frame is compared with it.
void RecordShown(std::span<const Rect> rects) {
    DisplayState& state = State();
    if (!rects.empty() && !ShownMatchesFrame()) {
        // Parts of a frame the screen never had whole: the next frame goes over whole.
        state.shown.clear();
        return;
    }
    if (rects.empty()) {
        state.shown = state.frame;
        state.shownWidth = state.frameWidth;
        state.shownLayout = state.frameLayout;
        state.shownOn = &platform::TheDisplay();
        return;
    }
    for (const Rect& rect : rects) {
        const int32_t left = std::clamp(rect.left, 0, state.frameWidth);
        const int32_t right = std::clamp(rect.right, left, state.frameWidth);
        const int32_t top = std::clamp(rect.top, 0, state.frameHeight);
        const int32_t bottom = std::clamp(rect.bottom, top, state.frameHeight);
        for (int32_t y = top; y < bottom; ++y) {
            const size_t row = static_cast<size_t>(y) * static_cast<size_t>(state.frameWidth);
            std::copy(state.frame.data() + row + left, state.frame.data() + row + right,
                      state.shown.data() + row + left);
        }
    }
}

void ToggleThroughTheWindow() {
    CallHook(&MainWindowRequests::sendFullScreenToggle);
    TheDisplayGeometry().GameAreaOffset = {};
    CallHook(&ViewRedraws::requestFullRedraw);
}

} // namespace

std::recursive_mutex& DisplayLock() {
    static std::recursive_mutex lock;
    return lock;
}

bool IsFullScreenActive() {
    return State().fullScreenActive;
}

platform::Size WindowedSize() {
    return State().windowedSize;
}

platform::Size FullScreenModeFor(const char* resolutionText) {
    int width = BaseMode.width;
    int height = BaseMode.height;
    if (resolutionText != nullptr && std::sscanf(resolutionText, "%dx%d", &width, &height) == 2 &&
        platform::Size{width, height} == LargeMode) {
        return LargeMode;
    }
    return BaseMode;
}

// A switch that fails leaves the window, the game area and the FullScreen option as they were.
void SwitchToFullScreenMode() {
    {
        std::lock_guard lock(DisplayLock());
        const platform::Size previous{TheDisplayGeometry().GameAreaSize.width,
                                      TheDisplayGeometry().GameAreaSize.height};
        if (!CreateFullScreenDisplay()) {
            return;
        }
        State().windowedSize = previous;
    }
    SetOption(TheOptionValues().fullScreen, true);
    WriteConfiguration();
    ShowSwitchNotice("Switching to Full Screen Mode %dx%d");
}

void SwitchToWindowedMode() {
    {
        std::lock_guard lock(DisplayLock());
        platform::Display& display = platform::TheDisplay();
        display.LeaveFullScreen();
        State().fullScreenActive = false;
        display.SetClientSize(State().windowedSize);
        // The window's size handling takes the game area from the new client area at once.
        const platform::Size client = display.ClientSize();
        CallHook(&MainWindowRequests::mainWindowProc,
                 {.kind = platform::EventKind::Resized, .x = client.width, .y = client.height});
    }
    SetOption(TheOptionValues().fullScreen, false);
    WriteConfiguration();
    ShowSwitchNotice("Switching to Windowed Mode %dx%d");
}

void LeaveFullScreen() {
    if (State().fullScreenActive) {
        ToggleThroughTheWindow();
    }
}

void SetFullScreen(bool on) {
    if (on != State().fullScreenActive) {
        ToggleThroughTheWindow();
    }
}

void PresentFrame() {
    std::lock_guard lock(DisplayLock());
    if (ScreenBuffer().Exists()) {
        UnwrapBuffer();
        PutCursorIntoFrame();
        MarkCursorBands();
        PresentChanges();
    }
    TakeCursorOutOfFrame();
}

Bitmap16View PresentedScreen() {
    return State().View();
}

void PresentScreenRects(std::span<const Rect> rects) {
    const Bitmap16View frame = State().View();
    if (!frame.IsEmpty()) {
        platform::TheDisplay().Present(frame, rects);
        RecordShown(rects);
    }
}

void SetMainWindowClientSize(int32_t clientWidth, int32_t clientHeight) {
    platform::TheDisplay().SetClientSize({clientWidth, clientHeight});
}

void GetMainWindowPosition(int32_t& x, int32_t& y) {
    const platform::Point position = platform::TheDisplay().WindowPosition();
    x = position.x;
    y = position.y;
}
