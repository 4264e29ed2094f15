/*
 * Renders the line being typed into a picture and puts it at the lower left of the view. Both
 * setters take the same path: bring the gump to the front, cut the text at its first null
 * character, measure it, set the position, get a cleared picture and draw. The position is set
 * before PictureOfSize, which changes the size and keeps the corner. The buffer is reused between
 * renderings, so each one has to clear it.
 */
#include "windows/view_overlays/speech_line_gump.h"

#include "core/hook_tables.h"
#include "core/ticks.h"
#include "display/view_geometry.h"
#include "platform/display.h"
#include "resources/ascii_font.h"
#include "resources/hue_table.h"
#include "resources/hues.h"
#include "resources/text_drawing.h"
#include "resources/unicode_font.h"
#include "settings/option_values.h"
#include "settings/options.h"
#include "settings/preferences.h"
#include "ui/mouse_capture.h"
#include "windows/view_overlays/text_outline.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr int32_t ShadeOfText = 30;
constexpr uint16_t OutlineColour = 1;

struct SpeechLineRendering {
    // Tick of the last 8-bit rendering done with the frame counter on; shared by all speech lines
    // of the context.
    uint32_t previous = 0;
};

uint32_t& PreviousRendering() {
    return ContextObject<SpeechLineRendering>().previous;
}

} // namespace

// The public constructors delegate to this one, so the gump is linked before a setter brings it to
// the front.
SpeechLineGump::SpeechLineGump() : Gump(0, 0, nullptr, 1, 0, 0) {
    AddKind(GumpKind::SpeechLineGump);
    AddKind(GumpKind::KeptByTransientClose);
    Link(nullptr);
}

SpeechLineGump::SpeechLineGump(std::string_view text, uint16_t hue, uint16_t font) : SpeechLineGump() {
    SetText(text, hue, font);
}

SpeechLineGump::SpeechLineGump(std::u16string_view text, uint16_t hue) : SpeechLineGump() {
    SetUnicodeText(text, hue);
}

Image16* SpeechLineGump::PictureOfSize(int32_t width, int32_t height) {
    const size_t needed = static_cast<size_t>(width) * static_cast<size_t>(height);
    Image16* picture = LayerPicture(0);
    SetRowStride(width);
    SetBounds(Left(), Top(), width, height);
    // Capacity decides, not the present size: after 50 x 16 = 800 pixels, a line of 40 x 16 = 640
    // fits the same buffer, and deleting letters allocates nothing.
    if (picture == nullptr || picture->pixels.capacity() < needed) {
        picture = CreateLayerPicture(0);
        if (picture == nullptr) {
            return nullptr;
        }
    }
    // A reused picture still has its former measures, so they are set here in both cases. The
    // assign wipes the old text and stays within the capacity.
    picture->width = static_cast<uint16_t>(width);
    picture->height = static_cast<uint16_t>(height);
    picture->pixels.assign(needed, 0);
    return picture;
}

void SpeechLineGump::SetText(std::string_view text, uint16_t hue, uint16_t font) {
    BringToFront(true);
    // Without a null character find gives npos, and the minimum picks the whole length; "ab", a
    // null and "cd" give "ab".
    std::string shown(text.substr(0, std::min(text.find('\0'), text.size())));
    if (ThePreferenceState().frameCounter) {
        const uint32_t now = CurrentTick();
        const uint32_t elapsed = ElapsedTicks(now, PreviousRendering());
        // The rate comes from the time between two renderings of this line: 16 ms give 62. Two
        // within one tick show 0 instead of dividing by zero.
        const uint32_t rate = elapsed == 0 ? 0 : 1000 / elapsed;
        PreviousRendering() = now;
        char prefix[32];
        std::snprintf(prefix, sizeof prefix, "%3u fps ", rate);
        shown = prefix + shown;
    }
    // With the font not loaded, the previous picture and place stay as they are.
    if (!AsciiFont::IsLoaded(font)) {
        return;
    }
    int32_t width = 0, height = 0, baseline = 0;
    AsciiFont::MeasureText(font, shown.c_str(), &width, &height, &baseline);
    width = std::max(width, 2);
    height = std::max(height, 1);
    SetBounds(0, GetViewHeight() - height, Width(), Height());
    Image16* picture = PictureOfSize(width, height);
    if (picture == nullptr) {
        return;
    }
    Painter painter(picture->View());
    AsciiFont::DrawText(painter, 0, baseline, font, hue, shown.c_str());
}

void SpeechLineGump::SetUnicodeText(std::u16string_view text, uint16_t hue) {
    BringToFront(true);
    const std::u16string shown(text.substr(0, std::min(text.find(u'\0'), text.size())));
    const UnicodeTextState font = UnicodeTextInFont(TheOptionValues().barkFontNumber);
    int32_t width = 0, height = 0, third = 0;
    MeasureUnicodeText(font, shown.c_str(), &width, &height, &third);
    // The outline needs a pixel on every side, so a text of 60 x 14 gets a picture of 62 x 16 and
    // is drawn one pixel in from the left and the top.
    width = std::max(width + 2, 2);
    height = std::max(height + 2, 1);
    int32_t y = GetViewHeight() - height;
    const int32_t screenHeight = platform::TheDisplay().ScreenSize().height;
    // True when the view reaches the bottom of the screen or beyond. With both 600 high and a line
    // of 16, y = 584 becomes 600 - 16 - 25 = 559.
    if (y >= screenHeight - height) {
        y = screenHeight - height - ScreenBottomMargin;
    }
    SetBounds(0, y, Width(), Height());
    Image16* picture = PictureOfSize(width, height);
    if (picture == nullptr) {
        return;
    }
    // The same hue entry as the overhead text of the same speech, so the two show one colour.
    const int32_t entry = std::max(HueEntryOf(hue), 0);
    Painter painter(picture->View());
    DrawUnicodeText(painter, font, shown.c_str(), 1, third + 1,
                    HueTable()[static_cast<size_t>(entry)].colours[ShadeOfText]);
    // Runs after the text is drawn, as it works on the finished pixels.
    DrawTextOutline(picture->pixels.data(), picture->width, picture->height, OutlineColour);
}

// The four button handlers only give the pointer back, so a click on the line never leaves it
// holding the mouse.
void SpeechLineGump::OnLButtonDown(int32_t, int32_t) {
    ReleaseMouseCapture(this);
}

void SpeechLineGump::OnLButtonUp(int32_t, int32_t) {
    ReleaseMouseCapture(this);
}

void SpeechLineGump::OnRButtonDown(int32_t, int32_t) {
    ReleaseMouseCapture(this);
}

void SpeechLineGump::OnRButtonUp(int32_t, int32_t) {
    ReleaseMouseCapture(this);
}
