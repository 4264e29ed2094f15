/*
 * Plays a movie as a window and leads on to whatever follows it. The constructor chooses place and
 * size by the name's prefix, opens the movie and turns the music off; each Draw then decodes and
 * paints, and once the movie is finished it paints black and calls Close. OnClosing closes the
 * player, puts the music setting back and opens the next step by the chain value. A movie that
 * cannot be opened takes the same way out, so the chain goes on without it.
 */
#include "audio/movie_gump.h"

#include "audio/audio_services.h"
#include "audio/missing_media.h"
#include "audio/movie_player.h"
#include "core/call_hook.h"
#include "core/outside_files.h"
#include "core/shutdown_state.h"
#include "display/display_geometry.h"
#include "display/screen_buffer.h"
#include "gfx/painter.h"
#include "gfx/span_painters.h"
#include "platform/files.h"
#include "resources/data_file.h"
#include "resources/language.h"
#include "resources/string_table.h"
#include "resources/text_drawing.h"
#include "resources/unicode_font.h"
#include "ui/gump_manager.h"
#include "ui/main_menu_requests.h"

#include <cstring>

namespace {

struct MovieKind {
    const char* prefix;
    int32_t x, y, width, height; // game-area pixels; the movie is half as wide and high
};

// The intro is decoded at 320 by 160 and doubled to 640 by 320; placed at y 54, it ends at row
// 374.
constexpr MovieKind Kinds[] = {
    {"intro", 0, 54, 640, 320},
    {"qnlogo", 0, 0, 640, 480},
    {"vrwlogo", 0, 0, 640, 480},
};

// Matches by prefix and case, so "intro.bik" finds "intro"; an unknown name gives null.
const MovieKind* KindOf(const std::string& name) {
    for (const MovieKind& kind : Kinds) {
        if (name.compare(0, std::strlen(kind.prefix), kind.prefix) == 0) {
            return &kind;
        }
    }
    return nullptr;
}

std::string MoviePath(const std::string& name) {
    const char* base = DataFile::BasePath();
    return platform::ResolvePath(base != nullptr ? base : "", "music/" + name);
}

} // namespace

MovieGump::MovieGump(const char* name, int32_t chainValue, bool skippable)
    : Gump(0, 0, nullptr, 1, 0, 0), savedMusic_(IsMusicEnabled()), skippable_(skippable),
      chainValue_(chainValue), name_(name != nullptr ? name : "") {
    Link(nullptr);
    const MovieKind* kind = KindOf(name_);
    // An unknown name opens nothing and leaves focus and music alone. playing_ stays false, so the
    // first Draw closes the window and the chain goes on.
    if (kind == nullptr) {
        return;
    }
    movieX_ = kind->x;
    movieY_ = kind->y;
    movieWidth_ = kind->width;
    movieHeight_ = kind->height;
    SetBounds(0, 0, TheDisplayGeometry().GameAreaSize.width, TheDisplayGeometry().GameAreaSize.height);
    // Must come before OpenMovie, which otherwise returns -1.
    InitMovieSound();
    const std::string path = MoviePath(name_);
    // Opened once, through the same checks as every outside file: a pipe or a device under the
    // movie's name is skipped, never waited on.
    platform::FileRefusal refusal = platform::FileRefusal::None;
    const int32_t opened =
        OpenMovie(path.c_str(), movieWidth_ / 2, movieHeight_ / 2, true, ScreenBuffer().layout, &refusal);
    // Only a refusal of the file itself is reported here; other failures just end the window
    // through finished_.
    if (refusal == platform::FileRefusal::Missing) {
        ReportMissingMediaOnce(name_.c_str());
    } else if (refusal != platform::FileRefusal::None) {
        ReportRefusedFile(path, refusal);
    }
    ClearKeyboardFocus();
    SetKeyboardFocus(this);
    if (opened == 0) {
        playing_ = true;
        // savedMusic_ was read in the initializer list, before this line changes the setting.
        SetMusicEnabled(false);
    } else {
        finished_ = true;
    }
}

MovieGump::~MovieGump() {
    OnClosing();
}

void MovieGump::OnClosing() {
    // chained_ lets the steps below run once, although the destructor calls this method again.
    // During shutdown no further window is opened.
    if (chained_ || TheShutdownState().ShutdownStarted) {
        return;
    }
    chained_ = true;
    // The player holds one movie at a time, so this one must be closed before the switch below
    // constructs the next window, or its OpenMovie would fail with -1. A window that never opened
    // its movie must not close another's.
    if (playing_) {
        CloseMovie();
    }
    SetMusicEnabled(savedMusic_);
    // Done before the next window is made, because its constructor takes the focus for itself.
    if (KeyboardFocusGump() == this) {
        ClearKeyboardFocus();
    }
    // Each step passes on the value for the step after it: StudioLogo opens vrwlogo with Intro,
    // which opens the intro with MainMenu, which calls the menu hook. A value outside the enum
    // opens nothing.
    switch (static_cast<MovieChain>(chainValue_)) {
    case MovieChain::StudioLogo:
        new MovieGump("vrwlogo.bik", static_cast<int32_t>(MovieChain::Intro), false);
        break;
    case MovieChain::Intro:
        new IntroMovieGump(static_cast<int32_t>(MovieChain::MainMenu), true);
        break;
    case MovieChain::MainMenu:
        CallHook(&MainMenuRequests::showMainMenu);
        break;
    case MovieChain::StudioLogoToMenu:
        new MovieGump("vrwlogo.bik", static_cast<int32_t>(MovieChain::MainMenu), false);
        break;
    case MovieChain::None:
        break;
    }
}

void MovieGump::Draw(Painter& painter) {
    if (IsClosed()) {
        return;
    }
    BringToFront(true);
    if (KeyboardFocusGump() != this) {
        SetKeyboardFocus(this);
    }
    // Checked at every draw, so a game area that becomes too small also ends the movie. The logos
    // need 640 by 480, the intro 640 by 374.
    if (movieX_ + movieWidth_ > TheDisplayGeometry().GameAreaSize.width ||
        movieY_ + movieHeight_ > TheDisplayGeometry().GameAreaSize.height) {
        finished_ = true;
    }
    if (playing_ && !finished_) {
        painter.FillRect(
            {0, 0, TheDisplayGeometry().GameAreaSize.width, TheDisplayGeometry().GameAreaSize.height}, 0);
        // The last picture is still painted in this call; the window closes at the next Draw.
        if (DecodeMovieFrame() == MovieFinished) {
            finished_ = true;
        }
        const ConstBitmap16View frame = MovieFrame();
        // Empty when not even the first frame could be decoded.
        if (!frame.IsEmpty()) {
            painter.DrawBitmap(SpanRoutine{Blit_Copy}, frame, movieX_, movieY_);
        }
        DrawOver(painter);
        return;
    }
    // The next movie of a chain opens as this one closes and draws from the next frame on: this
    // frame stays black, so the windows behind do not flash up between the two.
    painter.FillRect(
        {0, 0, TheDisplayGeometry().GameAreaSize.width, TheDisplayGeometry().GameAreaSize.height}, 0);
    Close();
}

// Only marks the movie finished. The closing itself is left to the next Draw, so an input handler
// never closes the window it runs in.
bool MovieGump::Skip() {
    if (skippable_) {
        finished_ = true;
    }
    return skippable_;
}

void MovieGump::OnLButtonDown(int32_t, int32_t) {
    Skip();
}

void MovieGump::OnRButtonDown(int32_t, int32_t) {
    Skip();
}

void MovieGump::OnKey(int) {
    Skip();
}

IntroMovieGump::IntroMovieGump(int32_t chainValue, bool skippable)
    : MovieGump("intro.bik", chainValue, skippable),
      subtitles_(GetStringTable("intro", GetLanguageCode(), "intro", false, false, false)) {}

void IntroMovieGump::DrawOver(Painter& painter) {
    const int32_t frame = GetMovieFrameNumber();
    if (subtitles_ == nullptr || frame < FirstSubtitleFrame) {
        return;
    }
    // The table is searched 554 ahead of the frame number: frame 127, the first with subtitles,
    // looks up 681.
    const WideString* line = subtitles_->FindEntryByTime(frame + SubtitleTimeOffset, nullptr);
    if (line == nullptr) {
        return;
    }
    // Font and clip are put back below, so that later drawing does not inherit the subtitle's
    // settings.
    const int32_t previousFont = GetUnicodeFont();
    SetUnicodeFont(0);
    const Rect previousClip = painter.Clip();
    painter.SetClip({0, 0, 640, 480});
    DrawUnicodeTextWrappedStyled(painter, TheDisplayGeometry().GameAreaSize.width - 80, line->c_str(), 40,
                                 400, 0xFFFF, true);
    painter.SetClip(previousClip);
    SetUnicodeFont(previousFont);
}
