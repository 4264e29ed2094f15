#pragma once

#include "core/exit_handlers.h"
#include "display/frame_timer.h"
#include "platform/events.h"

#include <cstdint>
#include <string>
#include <vector>

// One shown line of "credits.dat" with the colour and font it is drawn in and its measured size.
struct CreditsLine {
    std::u16string text;
    int32_t colour = 0;
    int32_t font = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t third = 0;
};

struct CreditsScreenState {
    // Kept from one showing to the next, as the file's "defaultcolor" and "defaultfont" leave them.
    int32_t defaultColour = 0x7777;
    int32_t defaultFont = 0;
    // How a closed window ends the process; tests put their own in.
    void (*endProcessHook)(int exitCode) = EndProcess;
};
CreditsScreenState& TheCreditsScreenState();

// The scrolling credits over a full-screen background. Run keeps its own event loop until the last
// line has left the screen or the player presses a key or a mouse button.
class CreditsScreen {
  public:
    static constexpr int32_t ScreenWidth = 640;
    static constexpr int32_t ScreenHeight = 480;
    static constexpr int32_t BackgroundArt = 1280;
    static constexpr int32_t MainMenuArt = 5500;
    static constexpr size_t MaxSongs = 32;
    static constexpr int32_t FontCount = 3;

    // False when the file is missing or has no shown line; the screen then is not shown.
    bool Load();
    // Loads and shows the credits to their end, then draws the main menu background again.
    bool Run();

    // One frame: waits out the time the frame is ahead while handling events, then advances,
    // draws and presents.
    void Step();
    void HandleEvent(const platform::Event& event);
    // Raises the text one pixel per step, moving to the next line when the top one has left.
    void Advance(int32_t steps);
    void Draw() const;

    bool Done() const { return done_; }
    int32_t TopLine() const { return topLine_; }
    int32_t ScrollOffset() const { return scrollOffset_; }
    const std::vector<CreditsLine>& Lines() const { return lines_; }
    const std::vector<int32_t>& Songs() const { return songs_; }
    int32_t CurrentSong() const;
    FrameTimer& Timer() { return timer_; }

  private:
    void ReadDirectives(const std::string& rest, int32_t& colour, int32_t& font);
    void HandleWaitingEvent();
    void PlayNextSong();

    int32_t topLine_ = 0;
    int32_t scrollOffset_ = -30;
    bool done_ = false;
    std::vector<CreditsLine> lines_;
    std::vector<int32_t> songs_;
    size_t songCursor_ = 0;
    FrameTimer timer_;
};

// The credits button of the login screens.
void ShowCredits();
