#include "chat/escalate_gump.h"

#include "chat/gm_page.h"
#include "gfx/painter.h"
#include "resources/ascii_font.h"
#include "ui/button.h"
#include "ui/gump_manager.h"
#include "ui/key_codes.h"
#include "ui/mouse_capture.h"

#include <algorithm>
#include <string>

namespace {

constexpr char16_t Prompt[] = u"Enter call escalation text to be passed to the GQ menu.";
constexpr uint16_t FrameColour = 0x4E73;
constexpr uint16_t PaperColour = 0x6F7B;
constexpr uint16_t BoxColour = 0x7FFF;
constexpr int32_t TextFont = 1;
constexpr int32_t TextHue = 0;
constexpr int32_t TextLeft = 40;
constexpr int32_t PromptTop = 60;
constexpr int32_t BoxTop = 100;
constexpr int32_t LineHeight = 16;

std::string Narrowed(std::u16string_view text) {
    std::string narrow;
    for (const char16_t unit : text) {
        narrow.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
    }
    return narrow;
}

} // namespace

EscalateGump::EscalateGump(int32_t code) : Gump(170, 90, nullptr, 1, DialogWidth, DialogHeight), code_(code) {
    AddKind(GumpKind::EscalateGump);
    SetTypeName("escalate gump");
    SetUsesTransparency(false);
    ok_ = new Button(
        65, 240, ButtonType::Push, 0,
        [](Gump* dialog) { static_cast<EscalateGump*>(dialog)->OnControlCommand(OkId); }, 2074, 2075, 0);
    ok_->SetHoverArt(2076);
    ok_->Link(this);
    cancel_ = new Button(
        190, 240, ButtonType::Push, 0,
        [](Gump* dialog) { static_cast<EscalateGump*>(dialog)->OnControlCommand(CancelId); }, 2071, 2072, 0);
    cancel_->SetHoverArt(2073);
    cancel_->Link(this);
    Link(nullptr);
}

void EscalateGump::OnControlCommand(int32_t id) {
    if (id == OkId) {
        SendEscalation(code_, text_);
        Close();
    } else if (id == CancelId) {
        Close();
    }
}

void EscalateGump::Draw(Painter& painter) {
    const Rect screen = ScreenRect();
    painter.FillRect(screen, FrameColour);
    painter.FillRect({screen.left + 4, screen.top + 4, screen.right - 4, screen.bottom - 4}, PaperColour);
    AsciiFont::DrawTextWrapped(painter, screen.left + TextLeft, screen.top + PromptTop, TextFont, TextHue,
                               Narrowed(Prompt).c_str(), Width() - 2 * TextLeft, LineHeight, false);
    painter.FillRect(
        {screen.left + TextLeft - 4, screen.top + BoxTop, screen.right - TextLeft + 4, screen.top + 230},
        BoxColour);
    std::u16string shown = text_;
    if (editing_) {
        shown.insert(std::min<size_t>(caret_, shown.size()), 1, u'_');
    }
    AsciiFont::DrawTextWrapped(painter, screen.left + TextLeft, screen.top + BoxTop + LineHeight, TextFont,
                               TextHue, Narrowed(shown).c_str(), Width() - 2 * TextLeft, LineHeight, false);
    Gump::Draw(painter);
}

bool EscalateGump::HitTest(int32_t x, int32_t y) const {
    return x >= 0 && y >= 0 && x < Width() && y < Height();
}

void EscalateGump::OnLButtonDown(int32_t x, int32_t y) {
    moving_ = true;
    pressX_ = x;
    pressY_ = y;
}

void EscalateGump::OnMouseDrag(int32_t x, int32_t y) {
    if (moving_) {
        MoveBy(x - pressX_, y - pressY_, true);
    }
}

void EscalateGump::OnLButtonUp(int32_t, int32_t) {
    moving_ = false;
    ReleaseMouseCapture(this);
    editing_ = true;
    caret_ = text_.size();
    SetKeyboardFocus(this);
}

void EscalateGump::OnKeyboardFocusLost() {
    editing_ = false;
}

void EscalateGump::OnKey(int key) {
    if (!editing_) {
        return;
    }
    switch (key) {
    case KeyBackspace:
        if (caret_ > 0) {
            text_.erase(--caret_, 1);
        }
        return;
    case KeyDelete:
        if (caret_ < text_.size()) {
            text_.erase(caret_, 1);
        }
        return;
    case KeyLeft:
        caret_ -= caret_ > 0 ? 1 : 0;
        return;
    case KeyRight:
        caret_ += caret_ < text_.size() ? 1 : 0;
        return;
    case KeyHome:
    case KeyUp:
        caret_ = 0;
        return;
    case KeyEnd:
    case KeyDown:
        caret_ = text_.size();
        return;
    case KeyEscape:
        ClearKeyboardFocus();
        editing_ = false;
        return;
    case KeyTab:
        return;
    default:
        break;
    }
    const bool printable = key == KeyEnter || (key >= 0x20 && key < 0xE000 && key != 0x7F);
    if (printable && text_.size() < TextLimit) {
        text_.insert(caret_++, 1, static_cast<char16_t>(key));
    }
}
