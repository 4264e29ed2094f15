/*
 * Builds the one-line entries on top of TextEntry: a plain 8-bit one, a framed one and a UTF-16
 * one. The constructors set colour, focus and centring after the base is built and then draw,
 * unless the caller asked for an undrawn entry. A double click on an entry that targets players
 * registers it as the waiting entry and starts targeting; the callback then fills that entry,
 * tells its parent and requests the mobile's name. The framed entry draws its text first, sets it
 * aside, and lays it over the frame.
 */
#include "ui/input_control.h"

#include "core/call_hook.h"
#include "core/hook_tables.h"
#include "core/live_objects.h"
#include "display/system_lines.h"
#include "gfx/painter.h"
#include "gfx/pixel_layout.h"
#include "gfx/span_painters.h"
#include "net/builders/action_builders.h"
#include "net/connection_registry.h"
#include "net/packet_fields.h"
#include "resources/gump_art.h"
#include "resources/hue_table.h"
#include "settings/option_values.h"
#include "ui/gump_art_drawing.h"
#include "ui/targeting.h"
#include "world/dynamic_object.h"
#include "world/object_lookup.h"
#include "world/player_session.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int32_t ObjectTargetKind = 2;

struct NameReplyState {
    // The entry waiting for the name of the mobile the player picks.
    Weak<Gump> entry;
};

Weak<Gump>& NameReplyEntry() {
    return ContextObject<NameReplyState>().entry;
}

// The text of the masked entry being redrawn, set aside while its frame is drawn: one room for
// every entry of the thread.
Image16& SetAsideText() {
    thread_local Image16 text;
    return text;
}

} // namespace

// The cast is unchecked and relies on SetNameReplyInput being the way in, which accepts nothing
// but an InputControl.
InputControl* NameReplyInput() {
    return static_cast<InputControl*>(NameReplyEntry().Get());
}

void SetNameReplyInput(InputControl* entry) {
    NameReplyEntry() = entry;
}

void InputControlTargetCallback(bool picked, uint32_t serial) {
    if (!picked) {
        SetNameReplyInput(nullptr);
        return;
    }
    const DynamicObject* object = FindObjectBySerial(serial);
    InputControl* entry = NameReplyInput();
    if (object == nullptr || !object->IsMobile() || entry == nullptr) {
        ShowSystemMessage(0, 3, "Not a mobile.");
        return;
    }
    // Value and text are both set before the parent hears of the change, so its handler sees a
    // consistent entry. The text is a placeholder until the name reply comes, which is why the
    // entry stays registered here.
    entry->SetNumericValue(static_cast<int32_t>(serial));
    entry->SetText("(mobile)");
    if (Gump* parent = entry->Parent()) {
        parent->OnChildChanged(entry);
    }
    PacketWriter packet;
    BuildNameRequestPacket(packet, serial);
    SendPacket(packet);
}

InputControl::InputControl(int32_t x, int32_t y, int32_t backgroundArt, int32_t alternateArt, EntryMode mode,
                           int32_t maximum, int32_t font, int32_t hue, bool focusable, bool centred,
                           int32_t width)
    : TextEntry(x, y, backgroundArt, alternateArt, mode, maximum, font, width) {
    AddKind(GumpKind::InputControl);
    SetTypeName("InputControl gump");
    colour_ = hue;
    focusable_ = focusable;
    centred_ = centred;
    Redraw();
}

// Delegates to the undrawn form and then draws, so the picture is made once, with the hue and
// flags already in place.
InputControl::InputControl(int32_t x, int32_t y, int32_t width, int32_t height, EntryMode mode,
                           int32_t maximum, int32_t font, int32_t hue, bool focusable, bool centred,
                           bool threePiece)
    : InputControl(LeftUndrawn{}, x, y, width, height, mode, maximum, font, hue, focusable, centred,
                   threePiece) {
    Redraw();
}

// A virtual call made in this constructor would reach InputControl's own Redraw and not that of a
// derived class. A derived class therefore builds on this form and draws from its own constructor.
InputControl::InputControl(LeftUndrawn, int32_t x, int32_t y, int32_t width, int32_t height, EntryMode mode,
                           int32_t maximum, int32_t font, int32_t hue, bool focusable, bool centred,
                           bool threePiece)
    : TextEntry(x, y, width, height, mode, maximum, font, threePiece) {
    AddKind(GumpKind::InputControl);
    SetTypeName("InputControl gump");
    colour_ = hue;
    focusable_ = focusable;
    centred_ = centred;
}

// The name filter narrows what the base accepts for the entry's mode and cannot admit a character
// the base refuses.
bool InputControl::AcceptsCharacter(char character) const {
    if (!TextEntry::AcceptsCharacter(character)) {
        return false;
    }
    if (!nameCharacters_) {
        return true;
    }
    // Plain char may be signed; as unsigned, the codes from 128 up stay above the letter ranges
    // and are refused.
    const unsigned char c = static_cast<unsigned char>(character);
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' ||
           c == '\'' || c == '-' || c == '.';
}

void InputControl::OnDoubleClick() {
    // A targeting already under way is left alone, and the entry registered for it is not
    // replaced.
    if (!targetsPlayer_ || ThePlayerSession().TargetingActive) {
        return;
    }
    ShowSystemMessage(0, 3, "Select a player.");
    // Registered before targeting begins, because the callback receives just a flag and a serial
    // and finds the entry through this registration.
    SetNameReplyInput(this);
    CallHook(&Targeting::beginTargeting, ObjectTargetKind, InputControlTargetCallback);
}

MaskedInputControl::MaskedInputControl(int32_t x, int32_t y, int32_t width, int32_t height, EntryMode mode,
                                       int32_t maximum, int32_t font, int32_t hue, bool focusable,
                                       bool centred, bool threePiece)
    : MaskedInputControl(LeftUndrawn{}, x, y, width, height, mode, maximum, font, hue, focusable, centred,
                         threePiece) {
    Redraw();
}

MaskedInputControl::MaskedInputControl(LeftUndrawn, int32_t x, int32_t y, int32_t width, int32_t height,
                                       EntryMode mode, int32_t maximum, int32_t font, int32_t hue,
                                       bool focusable, bool centred, bool threePiece)
    : InputControl(LeftUndrawn{}, x, y, width, height, mode, maximum, font, hue, focusable, centred,
                   threePiece) {}

// Highlighting wins over hovering, and a hue of 0 means none was set: with hover hue 5 and
// highlighted hue 0, an entry that is both uses 5.
int32_t MaskedInputControl::TextColour() const {
    if (highlighted_ && highlightedHue_ != 0) {
        return highlightedHue_;
    }
    if (hovered_ && hoverHue_ != 0) {
        return hoverHue_;
    }
    return colour_;
}

void MaskedInputControl::Redraw() {
    Image16* picture = LayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    // The frame is the background whatever the flags say, so the text goes over it.
    const bool clear = clearBackground_;
    // Forced on for this one render and put back afterwards, so the entry's own setting survives
    // the redraw.
    clearBackground_ = true;
    RenderPicture();
    clearBackground_ = clear;
    // The text's pixels move aside rather than being copied, and the picture takes the room they
    // leave, so that a redraw neither copies nor allocates once the first one is done. The room is
    // cleared as one range, which clang makes a memset even at -O1, where assign(n, 0) stays a loop
    // of single stores.
    Image16& text = SetAsideText();
    std::swap(text.pixels, picture->pixels);
    text.width = picture->width;
    text.height = picture->height;
    // After the swap the picture holds whatever the last redraw on this thread left, perhaps from
    // an entry of another size, or nothing the first time. It must be brought to this entry's
    // pixel count before the frame is drawn into it.
    picture->pixels.resize(text.pixels.size());
    std::fill(picture->pixels.begin(), picture->pixels.end(), uint16_t{0});
    DrawFrameOverSurface(FrameArt, *picture, false);
    CopyOpaqueRows(picture->height, picture->width, picture->pixels.data(), text.pixels.data(),
                   picture->width, text.width);
    // Drawn last, so the icon covers text that runs beneath it. It ends 3 pixels short of the
    // right edge: a 20-pixel icon in a 200-pixel entry starts at x = 177.
    if (iconArt_ != -1) {
        int32_t iconWidth = 0, iconHeight = 0;
        GetGumpArtSize(iconArt_, &iconWidth, &iconHeight);
        Painter painter(picture->View());
        DrawGumpArt(painter, Blit_CopyKeyed, iconArt_, Width() - iconWidth - 3, 2);
    }
}

UnicodeInputControl::UnicodeInputControl(int32_t x, int32_t y, int32_t backgroundArt, int32_t alternateArt,
                                         EntryMode mode, int32_t maximum, int32_t font, int32_t hue,
                                         bool focusable, bool centred, int32_t width)
    : TextEntry(x, y, backgroundArt, alternateArt, mode, maximum, font, width) {
    AddKind(GumpKind::UnicodeInputControl);
    SetTypeName("UnicodeInputControl gump");
    TakeColourOfHue(hue);
    focusable_ = focusable;
    centred_ = centred;
    Redraw();
}

UnicodeInputControl::UnicodeInputControl(int32_t x, int32_t y, int32_t width, int32_t height, EntryMode mode,
                                         int32_t maximum, int32_t font, int32_t hue, bool focusable,
                                         bool centred, bool threePiece)
    : TextEntry(x, y, width, height, mode, maximum, font, threePiece) {
    AddKind(GumpKind::UnicodeInputControl);
    SetTypeName("UnicodeInputControl gump");
    TakeColourOfHue(hue);
    focusable_ = focusable;
    centred_ = centred;
    Redraw();
}

void UnicodeInputControl::TakeColourOfHue(int32_t hue) {
    // Entry h, not h - 1: the ramp of hue number h + 1, as the windows that use it expect.
    uint16_t colour = HueEntryColours(hue)[1];
    // The hue colours are in 5-5-5 layout, so a 5-6-5 screen needs them converted before they are
    // stored.
    if (TheOptionValues().use565) {
        colour = Convert555To565(colour);
    }
    // Here colour_ holds a finished pixel colour, where InputControl keeps a hue number in it.
    colour_ = colour;
}
