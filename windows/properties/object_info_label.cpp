/*
 * Builds and paints the two-line text label that describes an object, floating over the object or
 * over the window that holds it. ShowObjectInfoLabel runs the whole path: Create closes the
 * object's previous label and links a new one, the setters fill in crafter, attributes and
 * identified state, and Layout composes the second line, journals the text and sets size and
 * timing. Layout has to follow the setters, because it composes the detail line once and stores
 * it. RenderText later paints from the stored strings, and both measure through LabelText so that
 * widths agree with what is drawn.
 */
#include "windows/properties/object_info_label.h"

#include "chat/journal.h"
#include "core/wide_string.h"
#include "core/wide_text.h"
#include "display/pointer_input.h"
#include "gfx/painter.h"
#include "gfx/pixel_layout.h"
#include "resources/cliloc.h"
#include "resources/hue_table.h"
#include "resources/hues.h"
#include "resources/text_drawing.h"
#include "resources/unicode_font.h"
#include "settings/option_values.h"
#include "ui/gump_hit_test.h"
#include "windows/server/extended_command_windows.h"
#include "windows/server/server_requested_windows.h"
#include "windows/view_overlays/text_outline.h"
#include "world/container.h"
#include "world/dynamic_object.h"

#include <algorithm>
#include <string>

namespace {

constexpr uint32_t CrafterTextId = 1037009;
constexpr uint32_t UnidentifiedTextId = 1038000;
constexpr int32_t Margin = 4;
// The height is reserved for both rows, 2 x 18 = 36, even when the detail line is empty.
constexpr int32_t Rows = 2;
// Index into the colours of a hue entry; the name is painted in this one shade.
constexpr int32_t ShadeOfText = 30;
constexpr uint16_t OutlineColour = 1;
// Full channels in each 16-bit layout; RenderText picks the one that matches the picture.
constexpr uint16_t White555 = 0x7FFF;
constexpr uint16_t White565 = 0xFFFF;
// A bark time modifier of 10 hands SetTiming 10 x 40 = 400.
constexpr uint32_t MillisecondsPerModifierStep = 40;

std::u16string TextOf(uint32_t textId) {
    WideString text;
    GetCliloc(text, static_cast<int32_t>(textId), 0);
    // A string must not be built from a null pointer, so a missing text becomes an empty one.
    return text.c_str() != nullptr ? std::u16string(text.c_str()) : std::u16string();
}

// The label is measured and drawn in the bark font, with its colour codes read.
UnicodeTextState LabelText() {
    UnicodeTextState text = UnicodeTextInFont(TheOptionValues().barkFontNumber);
    text.colourCodes = true;
    return text;
}

// Labels that are closed but still listed are passed over.
void CloseLabelOf(const DynamicObject* object) {
    for (Gump* gump : GumpsFrontToBack()) {
        if (gump->Is(ObjectInfoBarkGump::kKind) && !gump->IsClosed() && gump->OwnerObject() == object) {
            gump->Close();
        }
    }
}

} // namespace

ObjectInfoBarkGump::ObjectInfoBarkGump() {
    // CloseLabelOf finds labels by this kind.
    AddKind(GumpKind::ObjectInfoBarkGump);
    hue_ = NameHue;
}

ObjectInfoBarkGump* ObjectInfoBarkGump::Create(uint32_t nameTextId, Gump* holderWindow,
                                               DynamicObject* object) {
    if (object == nullptr || !AreUnicodeFontsLoaded()) {
        return nullptr;
    }
    // The old label goes only after the checks above, so a call refused there leaves it standing,
    // while a failure further down leaves the object without one.
    CloseLabelOf(object);
    auto* label = new ObjectInfoBarkGump();
    label->name_ = TextOf(nameTextId);
    label->font_ = static_cast<uint16_t>(TheOptionValues().barkFontNumber);
    if (!label->LinkIntoChain(object, holderWindow, true)) {
        delete label;
        return nullptr;
    }
    // A held object is described where the player clicked it: in its holder's window.
    if (object->Owner() != nullptr) {
        if (holderWindow == nullptr) {
            delete label;
            return nullptr;
        }
        int32_t x = 0, y = 0;
        LastPointerPressPosition(x, y);
        label->AnchorOverWindow({x, y});
    }
    return label;
}

// Attributes keep the order in which they were added, and a repeated textId is not merged.
void ObjectInfoBarkGump::AddAttribute(uint32_t textId, uint16_t value) {
    if (attributes_.size() < MaxAttributes) {
        attributes_.emplace_back(textId, value);
    }
}

// Crafter Ann with attributes A = 5 and B = NoValue gives the crafter text, then "Ann [A: 5/B]".
// An unidentified object shows the unidentified text in the brackets and none of its attributes.
std::u16string ObjectInfoBarkGump::ComposeDetailLine() const {
    std::u16string line;
    if (!crafter_.empty()) {
        line = TextOf(CrafterTextId) + u" " + WidenedText(crafter_) + u" ";
    }
    // Returning here avoids an empty pair of brackets; a crafter's trailing blank stays on the
    // line.
    if (attributes_.empty() && identified_) {
        return line;
    }
    line += u"[";
    if (identified_) {
        for (size_t index = 0; index < attributes_.size(); ++index) {
            const auto& [textId, value] = attributes_[index];
            if (index > 0) {
                line += u"/";
            }
            line += TextOf(textId);
            // A value of 0 is still printed, as ": 0"; only NoValue leaves the bare name.
            if (value != NoValue) {
                line += u": " + WidenedText(std::to_string(value));
            }
        }
    } else {
        line += TextOf(UnidentifiedTextId);
    }
    return line + u"]";
}

void ObjectInfoBarkGump::Layout() {
    detail_ = ComposeDetailLine();
    const UnicodeTextState font = LabelText();
    // If the lines measure 120 and 90, the width is 124, and centring leaves the longer one 2
    // pixels on each side.
    const int32_t width =
        std::max(UnicodeTextWidth(font, name_.c_str()), UnicodeTextWidth(font, detail_.c_str())) + Margin;
    AddJournalTextWide(name_, hue_);
    // A label without crafter or attributes has no second line worth a journal line.
    if (!detail_.empty()) {
        AddJournalTextWide(detail_, hue_);
    }
    Place(width, Rows * RowHeight, Rows);
    // Clamped before the cast, since a negative option would turn into a huge unsigned time.
    const auto modifier = static_cast<uint32_t>(std::max(TheOptionValues().barkTimeModifier, 0));
    SetTiming(CreatedTick(), modifier * MillisecondsPerModifierStep);
}

// The label keeps its colours whatever the pointer does.
void ObjectInfoBarkGump::RenderText(uint16_t) {
    Image16* picture = LayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    std::fill(picture->pixels.begin(), picture->pixels.end(), 0);
    // A negative entry would become an enormous index once cast, so it falls back to the first
    // hue.
    const int32_t entry = std::max(HueEntryOf(NameHue), 0);
    const uint16_t nameColour = HueTable()[static_cast<size_t>(entry)].colours[ShadeOfText];
    const uint16_t white = picture->layout == PixelLayout::Rgb565 ? White565 : White555;
    const UnicodeTextState font = LabelText();
    Painter painter(picture->View());
    DrawUnicodeText(painter, font, name_.c_str(), (Width() - UnicodeTextWidth(font, name_.c_str())) / 2, 0,
                    nameColour);
    DrawUnicodeText(painter, font, detail_.c_str(), (Width() - UnicodeTextWidth(font, detail_.c_str())) / 2,
                    RowHeight, white);
    // Comes last because it works on the painted pixels, which must already hold both lines.
    DrawTextOutline(picture->pixels.data(), picture->width, picture->height, OutlineColour);
}

void ShowObjectInfoLabel(DynamicObject* object, const ObjectInfoLabel& label) {
    ObjectInfoBarkGump* shown =
        ObjectInfoBarkGump::Create(label.textId, FindOpenPaperdollOrContainer(object), object);
    if (shown == nullptr) {
        return;
    }
    shown->SetCrafterName(label.crafterName);
    for (const auto& [textId, value] : label.attributes) {
        shown->AddAttribute(textId, value);
    }
    // A false bracketLine hides the attributes added above behind the unidentified text.
    shown->SetIdentified(label.bracketLine);
    shown->Layout();
}
