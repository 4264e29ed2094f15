/*
 * Builds a small modal-looking dialog by hand and reports its outcome exactly once. The
 * constructor stacks title, entry rows and buttons inside strips of border art, sizing everything
 * from the art and the title's height. Accept and Cancel only record the choice and close;
 * OnClosing does the reporting, either to the owning panel or, for a prompt created without an
 * owner, as an open-chat request. The flags cancelled_ and reported_ carry the state between these
 * steps.
 */
#include "chat/chat_prompt_gump.h"

#include "chat/chat_requests.h"
#include "core/shutdown_state.h"
#include "resources/gump_art.h"
#include "settings/option_values.h"
#include "ui/button.h"
#include "ui/gump_manager.h"
#include "ui/panel_border.h"
#include "ui/text_list_panel.h"

#include <algorithm>

namespace {

constexpr int32_t HorizontalStripArt = 2700;
constexpr int32_t VerticalStripArt = 2701;
constexpr int32_t TitleColour = 0x7C1F;
constexpr int32_t LabelColour = 0x7FE0;
constexpr int32_t EntryColour = 0x7FFF;
constexpr int32_t LabelWidth = 70;

// Missing art measures 0, so the layout closes up instead of using an undefined size.
int32_t ArtWidth(int32_t art) {
    int32_t width = 0, height = 0;
    return GetGumpArtSize(art, &width, &height) ? width : 0;
}

int32_t ArtHeight(int32_t art) {
    int32_t width = 0, height = 0;
    return GetGumpArtSize(art, &width, &height) ? height : 0;
}

// A prompt without a second row has a null second entry and so reports an empty second text.
std::u16string TextOf(const TextListPanel* entry) {
    return entry != nullptr ? entry->GetLastLineText() : std::u16string();
}

} // namespace

// owned_ is kept beside the weak handle because a null handle alone cannot tell an owner that has
// gone from one that never existed; OnClosing treats the two differently.
ChatPromptGump::ChatPromptGump(Panel* owner, int32_t id, std::u16string_view title, std::u16string_view label,
                               std::u16string_view secondLabel)
    : owner_(owner), owned_(owner != nullptr), id_(id) {
    SetTypeName("chat prompt gump");
    const int32_t background = TheOptionValues().chatColorDialogBackground;
    const int32_t bh = ArtHeight(HorizontalStripArt);
    const int32_t bw = ArtWidth(VerticalStripArt);
    const int32_t inner = DialogWidth - 2 * bw;
    for (PanelBorder*& strip : strips_) {
        strip = new PanelBorder(this);
    }
    title_ = new TextListPanel(this, true, false, 4, 0, background);
    title_->SetRect(bw, bh, inner, RowHeight);
    title_->AddLine(title, TitleColour, 0, -1, -1);
    // The height is known only after the line is added, so the title is placed once to lay out the
    // text and again with its final height, never below RowHeight.
    const int32_t titleHeight = std::max(title_->GetLastLineHeight(), RowHeight);
    title_->SetRect(bw, bh, inner, titleHeight);

    ok_ = new Button(
        0, 0, ButtonType::Push, 0, [](Gump* dialog) { static_cast<ChatPromptGump*>(dialog)->Accept(); }, 2714,
        2715, 0);
    ok_->SetId(1, false);
    cancel_ = new Button(
        0, 0, ButtonType::Push, 0, [](Gump* dialog) { static_cast<ChatPromptGump*>(dialog)->Cancel(); }, 2708,
        2709, 0);
    cancel_->SetId(0, false);
    const int32_t buttonsHeight = std::max(ok_->Height(), cancel_->Height());
    const bool two = !secondLabel.empty();
    // With bh 4, a title of 18 and buttons of 20, one row gives 18 + 20 + 16 + 18 = 72. The
    // buttons then start at y 48 and end at 68, just where the bottom strip begins. A second row
    // adds 22.
    const int32_t height = titleHeight + buttonsHeight + 4 * bh + RowHeight + (two ? RowHeight + bh : 0);

    int32_t y = bh + titleHeight + bh;
    // Each call moves y past its row and the strip below it, so rows must be added in order and
    // before the buttons, which take the final y. Label ids are 1 and 3, entry ids 2 and 4.
    auto row = [&](TextListPanel*& labelPanel, TextListPanel*& entryPanel, std::u16string_view text,
                   int32_t rowId) {
        labelPanel = new TextListPanel(this, false, false, 1, rowId, background);
        labelPanel->SetRect(bw, y, LabelWidth, RowHeight);
        labelPanel->AddLine(text, LabelColour, 0, -1, -1);
        entryPanel = new TextListPanel(this, false, false, 1, rowId + 1, background);
        entryPanel->SetRect(bw + LabelWidth, y, std::max(inner - LabelWidth, 0), RowHeight);
        entryPanel->AddLine(u"", EntryColour, 0, -1, -1);
        y += RowHeight + bh;
    };
    row(label_, entry_, label, 1);
    if (two) {
        // The second entry is always the new conference's password: it is never shown as typed.
        row(secondLabel_, secondEntry_, secondLabel, 3);
        secondEntry_->SetMasked(true);
    }
    ok_->MoveTo(bw + 10, y, false);
    cancel_->MoveTo(DialogWidth - bw - 10 - cancel_->Width(), y, false);
    ok_->Link(this);
    cancel_->Link(this);

    strips_[0]->SetRect(false, HorizontalStripArt, 0, 0, DialogWidth);
    strips_[1]->SetRect(false, HorizontalStripArt, 0, height - bh, DialogWidth);
    strips_[2]->SetRect(true, VerticalStripArt, 0, bh, std::max(height - 2 * bh, 0));
    strips_[3]->SetRect(true, VerticalStripArt, DialogWidth - bw, bh, std::max(height - 2 * bh, 0));
    strips_[4]->SetRect(false, HorizontalStripArt, bw, bh + titleHeight, inner);
    strips_[5]->SetRect(false, HorizontalStripArt, bw, bh + titleHeight + bh + RowHeight, inner);
    // With a single row this strip has nothing to separate and gets length 0.
    strips_[6]->SetRect(false, HorizontalStripArt, bw, two ? y - bh : 0, two ? inner : 0);

    // Centred over the owner, or on a 640 by 480 area without one: x is (640 - 200) / 2 = 220.
    int32_t x = (640 - DialogWidth) / 2;
    int32_t top = (480 - height) / 2;
    if (Gump* parent = owner_.Get()) {
        x = parent->Left() + (parent->Width() - DialogWidth) / 2;
        top = parent->Top() + (parent->Height() - height) / 2;
    }
    SetBounds(x, top, DialogWidth, height);
    Link(nullptr);
    SetKeyboardFocus(entry_);
}

// Covers a dialog deleted without being closed; reported_ makes this a no-op if the outcome was
// already reported.
ChatPromptGump::~ChatPromptGump() {
    OnClosing();
}

void ChatPromptGump::Accept() {
    // Set before Close, because OnClosing reads it. The flag starts as true, so closing in any
    // other way counts as cancelling.
    cancelled_ = false;
    Close();
}

void ChatPromptGump::Cancel() {
    cancelled_ = true;
    Close();
}

bool ChatPromptGump::OnLineEntered(const WideString&, Gump*) {
    Accept();
    return false;
}

void ChatPromptGump::OnLButtonUp(int32_t, int32_t y) {
    // A click anywhere above the second entry, even on the title, focuses the first.
    SetKeyboardFocus(secondEntry_ != nullptr && y >= secondEntry_->Top() ? secondEntry_ : entry_);
}

void ChatPromptGump::OnKey(int key) {
    // Keys go to the first entry unless the second has the focus.
    Gump* focus = KeyboardFocusGump();
    (focus == secondEntry_ && secondEntry_ != nullptr ? secondEntry_ : entry_)->OnKey(key);
}

void ChatPromptGump::OnClosing() {
    if (reported_) {
        return;
    }
    // Set before the owner is called, so that an owner which closes or deletes the dialog in its
    // handler does not cause a second report.
    reported_ = true;
    const std::u16string first = TextOf(entry_);
    const std::u16string second = TextOf(secondEntry_);
    if (auto* owner = gump_cast<Panel>(owner_.Get()); owner != nullptr && !owner->IsClosed()) {
        if (cancelled_) {
            owner->OnDialogCancel(this);
        } else {
            owner->OnDialogAccept(this, WideString(first.c_str()), WideString(second.c_str()));
        }
        return;
    }
    // A prompt whose owner has gone sends nothing, and neither does one that closes because the
    // client is shutting down.
    if (!owned_ && !cancelled_ && !TheShutdownState().ShutdownStarted) {
        SendOpenChatPacket(first);
    }
}
