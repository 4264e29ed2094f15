/*
 * Turns a text file of credits into measured lines and scrolls them up over a full-screen picture
 * in an event loop of its own. Run loads the lines once, then repeats Step until done_ is set,
 * either by an event or by the last line leaving. A step waits or catches up by the frame timer,
 * lets events in, then moves, draws and presents the text. The default colour and font live in a
 * shared state object, so they outlast the screen that read them. Load has to succeed before
 * Advance runs, which indexes the lines unchecked.
 */
#include "login/credits_screen.h"

#include "audio/audio_services.h"
#include "audio/music.h"
#include "core/call_hook.h"
#include "core/exit_handlers.h"
#include "core/hook_tables.h"
#include "display/display_backend.h"
#include "display/screen_buffer.h"
#include "display/view_redraws.h"
#include "gfx/painter.h"
#include "gfx/span_painters.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "resources/data_file.h"
#include "resources/gump_art.h"
#include "resources/text_drawing.h"
#include "resources/unicode_font.h"
#include "settings/colour_text.h"
#include "view/play_effects.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

CreditsScreenState& TheCreditsScreenState() {
    return ContextObject<CreditsScreenState>();
}

namespace {

// The equals sign breaks just the first token, so "!=" opens a directive line too. Later on it
// stays part of a word, and "font=2" is one unknown keyword.
constexpr std::string_view FirstTokenBreaks = " \t\f\r\n=";
constexpr std::string_view TokenBreaks = " \t\f\r\n";
// The longest single sleep while a frame waits for its time, so that events are polled between
// slices and not just after the whole wait.
constexpr int32_t SliceMs = 20;

// The next token of text from position on, or an empty view when none is left; position moves past
// the token and the character that ended it.
std::string_view NextToken(std::string_view text, size_t& position, std::string_view breaks) {
    const size_t start = text.find_first_not_of(breaks, std::min(position, text.size()));
    if (start == std::string_view::npos) {
        position = text.size();
        return {};
    }
    size_t end = text.find_first_of(breaks, start);
    if (end == std::string_view::npos) {
        end = text.size();
    }
    position = end < text.size() ? end + 1 : end;
    return text.substr(start, end - start);
}

// The view is copied because strtol needs a terminated string. Text without leading digits reads
// as 0, and the clamp matters where long is wider than 32 bits.
int32_t ParseNumber(std::string_view token) {
    const std::string text(token);
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return static_cast<int32_t>(std::clamp<long>(value, INT32_MIN, INT32_MAX));
}

int32_t ParseColour(std::string_view token) {
    // The screen colour is 15 bits wide; a hue number written as "-N" would not be one.
    return ParseColourText(std::string(token).c_str()) & 0x7FFF;
}

// The font table has three entries; a file naming another one gets the nearest.
int32_t ClampFont(int32_t font) {
    return std::clamp(font, 0, CreditsScreen::FontCount - 1);
}

// False means the file ended before any character of a new line was read. An empty line still
// gives true, and so does a last line without a newline.
bool ReadLine(std::FILE* file, std::string& line) {
    line.clear();
    int c = 0;
    while ((c = std::fgetc(file)) != EOF) {
        if (c == '\n') {
            break;
        }
        line.push_back(static_cast<char>(c));
    }
    if (c == EOF && line.empty()) {
        return false;
    }
    // Files with CR LF endings give the same text as those with LF alone.
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return true;
}

// The font is a global setting that measuring depends on, so the caller's font is put back
// afterwards.
void MeasureLine(CreditsLine& line) {
    const int32_t saved = GetUnicodeFont();
    SetUnicodeFont(line.font);
    MeasureUnicodeText(line.text.c_str(), &line.width, &line.height, &line.third);
    if (line.height <= 0) {
        // An empty line is still a gap of one line of its font.
        int32_t width = 0;
        int32_t third = 0;
        MeasureUnicodeText(u"A", &width, &line.height, &third);
    }
    SetUnicodeFont(saved);
}

} // namespace

// Works through keyword and value pairs. The colour and font go back through the references and
// apply to the next shown line; a keyword at the end without a value changes nothing.
void CreditsScreen::ReadDirectives(const std::string& rest, int32_t& colour, int32_t& font) {
    size_t position = 0;
    while (true) {
        const std::string_view keyword = NextToken(rest, position, TokenBreaks);
        if (keyword.empty()) {
            return;
        }
        const bool known = keyword == "color" || keyword == "defaultcolor" || keyword == "font" ||
                           keyword == "defaultfont" || keyword == "song";
        // Just the unknown word is skipped, and its value is then tried as a keyword. In "speed 5
        // font 2" both "speed" and "5" fall through here, and the font is still set.
        if (!known) {
            continue;
        }
        const std::string_view value = NextToken(rest, position, TokenBreaks);
        if (value.empty()) {
            return;
        }
        if (keyword == "color") {
            colour = ParseColour(value);
        } else if (keyword == "defaultcolor") {
            // A new default also takes effect at once, because the caller's current colour was
            // copied from the old default before this line was read.
            TheCreditsScreenState().defaultColour = colour = ParseColour(value);
        } else if (keyword == "font") {
            font = ClampFont(ParseNumber(value));
        } else if (keyword == "defaultfont") {
            TheCreditsScreenState().defaultFont = font = ClampFont(ParseNumber(value));
        } else if (songs_.size() < MaxSongs) {
            const int32_t song = ParseNumber(value);
            // Negative numbers are left out of the list, as CurrentSong returns -1 for having no
            // song.
            if (song >= 0) {
                songs_.push_back(song);
            }
        }
    }
}

bool CreditsScreen::Load() {
    std::FILE* file = DataFile::Open("credits.dat", "r", DataFileLimits::Strings);
    if (file == nullptr) {
        return false;
    }
    lines_.clear();
    songs_.clear();
    songCursor_ = 0;
    int32_t colour = TheCreditsScreenState().defaultColour;
    int32_t font = TheCreditsScreenState().defaultFont;
    std::string line;
    while (ReadLine(file, line)) {
        size_t position = 0;
        const std::string_view first = NextToken(line, position, FirstTokenBreaks);
        // The mark must be a token of its own: "! font 2" is a directive, while "!font 2" is shown
        // as text.
        if (first == "!") {
            ReadDirectives(line.substr(position), colour, font);
            continue;
        }
        CreditsLine shown;
        // Bytes widen as they stand: the file is 8-bit text.
        for (const char c : line) {
            // Going through unsigned char prevents sign extension: where char is signed, byte 0xE9
            // would otherwise become 0xFFE9 instead of 0x00E9.
            shown.text.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
        }
        shown.colour = colour;
        shown.font = font;
        lines_.push_back(std::move(shown));
        // A "color" or "font" directive therefore reaches one shown line only. Several directive
        // lines in a row add up, since they skip this reset.
        colour = TheCreditsScreenState().defaultColour;
        font = TheCreditsScreenState().defaultFont;
    }
    DataFile::Close(file);
    if (lines_.empty()) {
        return false;
    }
    for (CreditsLine& shown : lines_) {
        MeasureLine(shown);
    }
    return true;
}

int32_t CreditsScreen::CurrentSong() const {
    return songs_.empty() ? -1 : songs_[songCursor_];
}

// Steps round the list: with three songs the cursor goes 0, 1, 2 and back to 0, and a single song
// starts again.
void CreditsScreen::PlayNextSong() {
    if (songs_.empty()) {
        return;
    }
    songCursor_ = (songCursor_ + 1) % songs_.size();
    PlayMusic(songs_[songCursor_], 0, 0);
}

bool CreditsScreen::Run() {
    if (!Load()) {
        return false;
    }
    StopMusic();
    if (!songs_.empty()) {
        PlayMusic(CurrentSong(), 0, 0);
    }
    timer_.Init();
    while (!done_) {
        Step();
    }
    StopMusic();
    // The menu picture goes back into the buffer the credits were drawn in, and the redraw request
    // then has the views drawn afresh.
    ClearWorldBufferBand();
    Painter painter(ScreenBuffer().View());
    painter.SetClip({0, 0, ScreenWidth, ScreenHeight});
    DrawGumpArt(painter, Blit_Copy, MainMenuArt, 0, 0);
    CallHook(&ViewRedraws::requestFullRedraw);
    return true;
}

void CreditsScreen::HandleEvent(const platform::Event& event) {
    using platform::EventKind;
    switch (event.kind) {
    case EventKind::CloseRequested:
    case EventKind::Quit:
        // Set before the hook is called, so the loop also ends when a replaced hook returns.
        done_ = true;
        TheCreditsScreenState().endProcessHook(1);
        break;
    case EventKind::KeyDown:
        done_ = true;
        break;
    case EventKind::ButtonDown:
    case EventKind::ButtonUp:
        if (event.button == platform::MouseButton::Left || event.button == platform::MouseButton::Right) {
            done_ = true;
        }
        break;
    case EventKind::Notice:
        PlayNextSong();
        break;
    default:
        break;
    }
}

// Takes at most one event per call. A wait of 45 ms is slept as 20, 20 and 5, which with the call
// after the loop gives four polls in that step.
void CreditsScreen::HandleWaitingEvent() {
    platform::Event event;
    if (platform::TheDisplay().PollEvent(event)) {
        HandleEvent(event);
    }
}

void CreditsScreen::Step() {
    int32_t steps = 1;
    int32_t wait = 0;
    if (timer_.accumulator < 0) {
        // Behind: catch up by the whole periods missed.
        steps += timer_.TakePeriods();
    } else {
        wait = timer_.TakeAll();
    }
    while (wait > 0) {
        const int32_t slice = std::min(wait, SliceMs);
        platform::SleepMs(static_cast<uint32_t>(slice));
        wait -= slice;
        HandleWaitingEvent();
    }
    HandleWaitingEvent();
    // An event that ended the screen leaves the last presented frame as it is.
    if (done_) {
        return;
    }
    timer_.MarkStart();
    Advance(steps);
    Draw();
    PresentFrame();
    timer_.MarkNow();
    // Carries the unused part of the period to the next step. With a period of 30, a frame that
    // took 12 adds 18 to wait out, and one that took 45 adds -15, which counts as being behind.
    timer_.accumulator += timer_.period - (timer_.nowMark - timer_.startMark);
}

void CreditsScreen::Advance(int32_t steps) {
    for (int32_t i = 0; i < steps && !done_; ++i) {
        ++scrollOffset_;
        const int32_t height = lines_[static_cast<size_t>(topLine_)].height;
        // The top line is drawn at 480 minus the offset. With a height of 20 it is gone at offset
        // 500, where it stands at -20; the next line then takes over with offset 480, at 0.
        if (scrollOffset_ < height + ScreenHeight) {
            continue;
        }
        if (static_cast<size_t>(topLine_) + 1 >= lines_.size()) {
            // topLine_ stays on the last line, so it remains a valid index, and the loop condition
            // drops the steps left over.
            done_ = true;
            continue;
        }
        // The old top line has just left; the next one now sits at the top edge, so nothing jumps.
        ++topLine_;
        scrollOffset_ -= height;
    }
}

void CreditsScreen::Draw() const {
    Painter painter(ScreenBuffer().View());
    painter.SetClip({0, 0, ScreenWidth, ScreenHeight});
    DrawGumpArt(painter, Blit_Copy, BackgroundArt, 0, 0);
    const int32_t saved = GetUnicodeFont();
    // The offset starts at -30, so the first line begins at 510, 30 pixels below the bottom edge,
    // and rises into view.
    int32_t y = ScreenHeight - scrollOffset_;
    for (size_t i = static_cast<size_t>(topLine_); i < lines_.size(); ++i) {
        const CreditsLine& line = lines_[i];
        SetUnicodeFont(line.font);
        // Centres each line by its measured width: 200 pixels start at 220. A line wider than the
        // screen gets a negative start and is clipped on both sides.
        DrawUnicodeText(painter, line.text.c_str(), (ScreenWidth - line.width) / 2, y,
                        static_cast<uint16_t>(line.colour));
        SetUnicodeFont(saved);
        y += line.height;
        // Lines follow downwards, so once one would start below the last row, 479, the rest are
        // out of view too.
        if (y > ScreenHeight - 1) {
            break;
        }
    }
}

// The result of Run is dropped: without a usable file the button simply shows nothing. Each call
// builds a new screen, so the scroll begins from the start.
void ShowCredits() {
    CreditsScreen screen;
    screen.Run();
}
