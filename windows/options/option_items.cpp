/*
 * Turns layout records into the rows of an options tab, where a row with a value reads its named
 * option at construction and from then on edits a private copy. Clicks and resets change that copy
 * and notify the window, and Apply is the step that writes it to the option store. Drawing and hit
 * testing both work from Height, which measures the label with whatever Unicode text settings are
 * current, so a caller has to set the same ones for both.
 */
#include "windows/options/option_items.h"

#include "core/wide_string.h"
#include "core/wide_text.h"
#include "resources/cliloc.h"
#include "resources/gump_art.h"
#include "resources/hue_table.h"
#include "resources/hues.h"
#include "resources/text_drawing.h"
#include "resources/unicode_font.h"
#include "settings/option_rows.h"
#include "settings/option_values.h"
#include "settings/options.h"
#include "windows/options/options_gump.h"

#include <algorithm>

namespace {

constexpr int32_t RadioArt = 208, CheckedRadioArt = 209;
constexpr int32_t BoxArt = 210, CheckedBoxArt = 211, SwatchArt = 212;
constexpr int32_t TrackLeftArt = 213, TrackMiddleArt = 214, TrackRightArt = 215, SliderThumbArt = 216;
constexpr int32_t SliderRowHeight = 21;
constexpr int32_t FontRowsHeight = 76;
constexpr int32_t RowPitch = 25;

Size ArtSize(int32_t art) {
    Size size{};
    GetGumpArtSize(art, &size.width, &size.height);
    return size;
}

// The unkeyed form matters for the swatch: it puts the art's zero pixels on the surface, where
// ColorOption::Draw then finds and fills them.
void CopyArt(Image16& surface, int32_t art, int32_t x, int32_t y, bool keyed) {
    if (surface.pixels.empty()) {
        return;
    }
    DrawGumpArt(keyed ? SpanPainter{Blit_CopyKeyed} : SpanPainter{Blit_Copy}, art, x, y,
                surface.pixels.data(), surface.width, surface.height);
}

void DrawText(Image16& surface, const char16_t* text, int32_t x, int32_t y) {
    if (surface.pixels.empty()) {
        return;
    }
    DrawUnicodeText(surface.pixels.data(), surface.width, text, x, y, OptionItem::TextColour,
                    ClipRect{0, 0, surface.width, surface.height});
}

// The left and top edges belong to the area and the right and bottom edges do not: a box 20 wide
// at 70 covers x from 70 to 89.
bool Inside(int32_t x, int32_t y, int32_t left, int32_t top, Size size) {
    return x >= left && y >= top && x < left + size.width && y < top + size.height;
}

// Lower-case ASCII letters lie 32 above their capitals, so 'a' (97) becomes 'A' (65). Accented and
// non-Latin letters pass through unchanged.
char16_t Upper(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
}

// A null text becomes an empty string, so the radio code can compare it without a test of its own.
std::u16string TextOption(const char* text) {
    return WidenedText(text != nullptr ? text : "");
}

} // namespace

bool SameTextNoCase(const std::u16string& a, const std::u16string& b) {
    // Passing both end iterators makes texts of different length unequal and keeps the comparison
    // from running past the shorter one.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char16_t x, char16_t y) { return Upper(x) == Upper(y); });
}

// An entry such as "#1234" is looked up as string 1234, while "Sound" is returned as it stands.
// The lookup may leave the text null, and a std::u16string must not be built from a null pointer,
// hence the test at the end.
std::u16string ResolveOptionLabel(const std::u16string& entry) {
    if (entry.empty() || entry[0] != u'#') {
        return entry;
    }
    const WideString number(entry.c_str() + 1);
    WideString text;
    GetCliloc(text, number.ToInt(), 1);
    return text.c_str() != nullptr ? std::u16string(text.c_str()) : std::u16string();
}

OptionItem::OptionItem(int32_t tab, std::u16string label, std::u16string name, OptionsGump* owner)
    : tab_(tab), label_(std::move(label)), name_(std::move(name)), owner_(owner) {}

// An empty label takes no height, so a row without one shrinks to its control and spacing.
int32_t OptionItem::LabelHeight(int32_t wrap) const {
    if (label_.empty()) {
        return 0;
    }
    int32_t width = 0, height = 0, third = 0;
    MeasureUnicodeTextWrapped(label_.c_str(), wrap, &width, &height, &third);
    return height;
}

void OptionItem::DrawLabel(Image16& surface, int32_t wrap, int32_t x, int32_t y) const {
    if (surface.pixels.empty() || label_.empty()) {
        return;
    }
    DrawUnicodeTextWrappedStyled(surface.pixels.data(), wrap, surface.width, label_.c_str(), x, y, TextColour,
                                 ClipRect{0, 0, surface.width, surface.height}, false);
}

// The option is read through Name() and not through the parameter, because the parameter has
// already been moved into the base class by the time checked_ is initialised. The other rows with
// a value do the same.
CheckboxOption::CheckboxOption(int32_t tab, std::u16string label, std::u16string name, OptionsGump* owner)
    : OptionItem(tab, std::move(label), std::move(name), owner), checked_(GetBoolOption(Name().c_str())) {}

int32_t CheckboxOption::Height() const {
    return LabelHeight(BoxLabelWrap) + 1;
}

void CheckboxOption::Draw(Image16& surface, int32_t top) const {
    CopyArt(surface, checked_ ? CheckedBoxArt : BoxArt, Left, top, false);
    DrawLabel(surface, BoxLabelWrap, LabelLeft, top);
}

void CheckboxOption::Apply() {
    SetBoolOption(Name().c_str(), checked_);
}

// Only the box toggles, not the label beside it. Returning false keeps the row from capturing the
// mouse, so dragging across the box cannot flip it again and again.
bool CheckboxOption::OnClick(int32_t x, int32_t y, int32_t top) {
    if (Inside(x, y, Left, top, ArtSize(BoxArt))) {
        checked_ = !checked_;
        Owner()->Redraw();
    }
    return false;
}

// Changes the edited copy alone; the store keeps its old value until Apply. The window is marked
// instead of redrawn here, so resetting a whole tab costs one redraw.
void CheckboxOption::ResetToDefault() {
    const bool value = GetBoolOptionDefault(Name().c_str());
    if (value != checked_) {
        checked_ = value;
        Owner()->MarkDefaultsChanged();
    }
}

// Rows are matched by the address of the option's table row. A value that already agrees reports
// no change; otherwise the two booleans differ, so flipping the copy makes it equal to the store
// and drops an edit that was not yet applied.
bool CheckboxOption::FollowStoredValue(const OptionRow& row) {
    if (FindBoolOption(Name().c_str()) != &row || GetBoolOption(Name().c_str()) == checked_) {
        return false;
    }
    checked_ = !checked_;
    return true;
}

ColorOption::ColorOption(int32_t tab, std::u16string label, std::u16string name, OptionsGump* owner,
                         bool isHue)
    : OptionItem(tab, std::move(label), std::move(name), owner), value_(GetColourOption(Name().c_str())),
      isHue_(isHue) {}

ColorOption::~ColorOption() = default;

// A hue is shown by entry 16 of its colour table, a plain colour by its low 15 bits. For 565
// screens red and green move up one bit and blue stays: 0x7FFF becomes 0xFFC0 | 0x1F = 0xFFDF. The
// last step sets the lowest bit, so black becomes 1; a 0 would count as a hole when the window's
// picture is copied with a key.
uint16_t ColorOption::ShownColour() const {
    uint16_t colour = isHue_ ? HueEntryColours(HueEntryOf(static_cast<uint16_t>(value_)))[16]
                             : static_cast<uint16_t>(value_ & 0x7FFF);
    if (TheOptionValues().use565) {
        colour = static_cast<uint16_t>(((colour & 0x7FE0) << 1) | (colour & 0x1F));
    }
    return static_cast<uint16_t>(colour | 1);
}

int32_t ColorOption::Height() const {
    return LabelHeight(BoxLabelWrap) + 1;
}

void ColorOption::Draw(Image16& surface, int32_t top) const {
    CopyArt(surface, SwatchArt, Left, top, false);
    const Size size = ArtSize(SwatchArt);
    const uint16_t colour = ShownColour();
    // The rows are clipped at both ends because top comes from the caller. Columns need clipping
    // on the right only, since they start at the fixed, positive Left.
    for (int32_t y = std::max(top, 0); y < std::min(top + size.height, static_cast<int32_t>(surface.height));
         ++y) {
        for (int32_t x = Left; x < std::min(Left + size.width, static_cast<int32_t>(surface.width)); ++x) {
            uint16_t& pixel = surface.pixels[static_cast<size_t>(y) * surface.width + static_cast<size_t>(x)];
            // The swatch art is 0 where the colour belongs, so its frame survives and just the
            // opening is filled.
            if (pixel == 0) {
                pixel = colour;
            }
        }
    }
    DrawLabel(surface, BoxLabelWrap, LabelLeft, top);
}

void ColorOption::Apply() {
    SetColourOption(Name().c_str(), value_);
}

bool ColorOption::OnClick(int32_t x, int32_t y, int32_t top) {
    // One picker is shared, so while it is open a click anywhere on this row brings it back within
    // the screen instead of opening another. This comes before the swatch test for that reason.
    if (Gump* picker = OptionsGump::OpenHuePicker()) {
        picker->ClampToScreen();
        return false;
    }
    if (Inside(x, y, Left, top, ArtSize(SwatchArt))) {
        Owner()->OpenHuePickerFor(this);
    }
    return false;
}

void ColorOption::ResetToDefault() {
    const int32_t value = GetColourOptionDefault(Name().c_str());
    if (value != value_) {
        value_ = value;
        Owner()->MarkDefaultsChanged();
    }
}

// A cancelled pick leaves the value alone. A hue option keeps the picked hue number itself, while
// a colour option keeps the 15-bit colour at entry 16 of that hue, the same entry ShownColour uses
// for hues.
void ColorOption::TakePickedHue(int32_t hue) {
    if (hue == -1) {
        return;
    }
    const int32_t value = isHue_ ? hue : HueEntryColours(HueEntryOf(static_cast<uint16_t>(hue)))[16];
    if (value != value_) {
        value_ = value;
        Owner()->Redraw();
    }
}

// The maximum is raised to at least minimum + 1, which keeps the division in ThumbX away from
// zero.
SliderOption::SliderOption(int32_t tab, std::u16string label, std::u16string name, OptionsGump* owner,
                           int32_t minimum, int32_t maximum)
    : OptionItem(tab, std::move(label), std::move(name), owner), value_(GetIntOption(Name().c_str())),
      minimum_(minimum), maximum_(std::max(maximum, minimum + 1)) {}

int32_t SliderOption::TrackLength() {
    return ArtSize(TrackLeftArt).width + 3 * ArtSize(TrackMiddleArt).width + ArtSize(TrackRightArt).width;
}

int32_t SliderOption::ThumbX() const {
    // A stored value may lie outside the range the table gives; the thumb stays on the track.
    const int64_t span = std::max(TrackLength() - ArtSize(SliderThumbArt).width, 0);
    // With a track 110 wide and a thumb 10 wide the span is 100, so value 5 in a range of 0 to 20
    // gives 5 * 100 / 20 = 25 and the thumb starts at 70 + 25 = 95. The product is formed in 64
    // bits.
    const int64_t offset = std::clamp(value_, minimum_, maximum_) - minimum_;
    return Left + static_cast<int32_t>(offset * span / (maximum_ - minimum_));
}

int32_t SliderOption::Height() const {
    return LabelHeight(WideLabelWrap) + SliderRowHeight;
}

void SliderOption::Draw(Image16& surface, int32_t top) const {
    DrawLabel(surface, WideLabelWrap, Left, top);
    // The track occupies the last 21 pixels of the row's height, below however many lines the
    // label wrapped to.
    const int32_t row = top + Height() - SliderRowHeight;
    int32_t x = Left;
    CopyArt(surface, TrackLeftArt, x, row, true);
    x += ArtSize(TrackLeftArt).width;
    for (int32_t i = 0; i < 3; ++i) {
        CopyArt(surface, TrackMiddleArt, x, row, true);
        x += ArtSize(TrackMiddleArt).width;
    }
    CopyArt(surface, TrackRightArt, x, row, true);
    // The number is the value as held, so one outside the range is shown in full while the thumb
    // rests at the end of the track.
    DrawText(surface, WidenedText(std::to_string(value_)).c_str(), Left + TrackLength() + 6, row);
    CopyArt(surface, SliderThumbArt, ThumbX(), row, true);
}

void SliderOption::Apply() {
    SetIntOption(Name().c_str(), value_);
}

// The height of the press is ignored, so a drag keeps working when the mouse strays above or below
// the track. With a range of 0 to 10 and a track of 100, x = 125 gives 10 * 55 / 100 = 5, rounded
// down. A track of length 0 never reaches the division, because every x then falls to one of the
// two ends.
bool SliderOption::OnClick(int32_t x, int32_t, int32_t) {
    const int32_t track = TrackLength();
    int32_t value = maximum_;
    if (x <= Left) {
        value = minimum_;
    } else if (x < Left + track) {
        value = minimum_ + static_cast<int32_t>(int64_t{maximum_ - minimum_} * (x - Left) / track);
    }
    if (value != value_) {
        value_ = value;
        Owner()->Redraw();
    }
    return true;
}

void SliderOption::ResetToDefault() {
    const int32_t value = GetIntOptionDefault(Name().c_str());
    if (value != value_) {
        value_ = value;
        Owner()->MarkDefaultsChanged();
    }
}

// There are three sample rows, so a stored font outside 0 to 2 is pulled to the nearest one, and
// Apply would store that.
UnifontOption::UnifontOption(int32_t tab, std::u16string label, std::u16string name, OptionsGump* owner)
    : OptionItem(tab, std::move(label), std::move(name), owner),
      font_(std::clamp(GetFontOption(Name().c_str()), 0, 2)) {}

int32_t UnifontOption::Height() const {
    return LabelHeight(WideLabelWrap) + FontRowsHeight;
}

void UnifontOption::Draw(Image16& surface, int32_t top) const {
    DrawLabel(surface, WideLabelWrap, Left, top);
    // Worked out before the loop changes the font, because Height measures the label in the
    // current font and would otherwise shift the rows.
    const int32_t first = top + Height() - FontRowsHeight;
    const int32_t previous = GetUnicodeFont();
    for (int32_t i = 0; i < 3; ++i) {
        // Each sample is drawn in the font it stands for. The font is global, so the previous one
        // is put back after the loop for the rows drawn next.
        SetUnicodeFont(i);
        const int32_t y = first + i * RowPitch;
        CopyArt(surface, i == font_ ? CheckedRadioArt : RadioArt, Left, y, true);
        DrawText(surface, u"This Font", ArtSize(RadioArt).width + 76, y);
    }
    SetUnicodeFont(previous);
}

void UnifontOption::Apply() {
    SetFontOption(Name().c_str(), font_);
}

bool UnifontOption::OnClick(int32_t, int32_t y, int32_t top) {
    // The sum is the distance below the first radio row. With a label 20 high, Height is 96; for
    // top = 100 and y = 150 it is 150 - 100 - 96 + 76 = 30, which is row 1. The clamp sends a
    // press on the label to row 0 and a drag past the end to row 2.
    const int32_t row = std::clamp((y - top - Height() + FontRowsHeight) / RowPitch, 0, 2);
    if (row != font_) {
        font_ = row;
        Owner()->Redraw();
    }
    return true;
}

void UnifontOption::ResetToDefault() {
    const int32_t value = GetFontOptionDefault(Name().c_str());
    if (value != font_) {
        font_ = value;
        Owner()->MarkDefaultsChanged();
    }
}

RadioOption::RadioOption(int32_t tab, std::u16string label, std::u16string name, OptionsGump* owner,
                         std::vector<std::u16string> choices)
    : OptionItem(tab, std::move(label), std::move(name), owner),
      value_(TextOption(GetTextOption(Name().c_str()))), choices_(std::move(choices)) {
    // A stored text that matches no choice gives way to the first one, so a button is ticked from
    // the start and Apply will store that choice. A match in different case keeps the stored
    // spelling. With no choices the stored text is left as it is.
    const bool known = std::any_of(choices_.begin(), choices_.end(), [&](const std::u16string& choice) {
        return SameTextNoCase(choice, value_);
    });
    if (!known && !choices_.empty()) {
        value_ = choices_.front();
    }
}

int32_t RadioOption::Height() const {
    return LabelHeight(WideLabelWrap) + RowPitch * static_cast<int32_t>(choices_.size()) + 1;
}

void RadioOption::Draw(Image16& surface, int32_t top) const {
    DrawLabel(surface, WideLabelWrap, Left, top);
    int32_t y = top + LabelHeight(WideLabelWrap);
    for (const std::u16string& choice : choices_) {
        CopyArt(surface, SameTextNoCase(choice, value_) ? CheckedRadioArt : RadioArt, Left, y, true);
        DrawText(surface, choice.c_str(), ArtSize(RadioArt).width + 76, y);
        y += RowPitch;
    }
}

void RadioOption::Apply() {
    SetTextOption(Name().c_str(), value_.c_str());
}

bool RadioOption::OnClick(int32_t, int32_t y, int32_t top) {
    // Without choices the upper bound of the clamp below would be -1, under its lower bound, which
    // std::clamp does not allow.
    if (choices_.empty()) {
        return true;
    }
    const int32_t count = static_cast<int32_t>(choices_.size());
    // Adding the rows' height and the spare pixel back cancels all of Height but the label. Three
    // choices under a label 20 high make Height 96; with top = 100 and y = 150 the sum is 75 + 150
    // - 100 - 96 + 1 = 30, so row 1.
    const int32_t row = std::clamp((RowPitch * count + y - top - Height() + 1) / RowPitch, 0, count - 1);
    const std::u16string& choice = choices_[static_cast<size_t>(row)];
    if (!SameTextNoCase(choice, value_)) {
        value_ = choice;
        Owner()->Redraw();
    }
    return true;
}

void RadioOption::ResetToDefault() {
    const std::u16string value = TextOption(GetTextOptionDefault(Name().c_str()));
    if (!SameTextNoCase(value, value_)) {
        value_ = value;
        Owner()->MarkDefaultsChanged();
    }
}

// Never returns null: a kind with no control of its own ends as a DummyOption. Such an item still
// carries its tab and label, which the window collects for the filter and macro pages.
std::unique_ptr<OptionItem> MakeOptionItem(const OptionRecord& record, OptionsGump* owner) {
    std::u16string label = ResolveOptionLabel(record.label);
    switch (record.kind) {
    case OptionKind::Checkbox:
        return std::make_unique<CheckboxOption>(record.tab, std::move(label), record.name, owner);
    case OptionKind::Colour:
    case OptionKind::Hue:
        return std::make_unique<ColorOption>(record.tab, std::move(label), record.name, owner,
                                             record.kind == OptionKind::Hue);
    case OptionKind::Slider: {
        int32_t minimum = 0, maximum = 0;
        if (!ParseSliderRange(record.parameters, minimum, maximum)) {
            // An empty range has no track to slide on; the item still shows its label.
            return std::make_unique<DummyOption>(record.tab, std::move(label), record.name, owner);
        }
        return std::make_unique<SliderOption>(record.tab, std::move(label), record.name, owner, minimum,
                                              maximum);
    }
    case OptionKind::Unifont:
        return std::make_unique<UnifontOption>(record.tab, std::move(label), record.name, owner);
    case OptionKind::Radio:
        return std::make_unique<RadioOption>(record.tab, std::move(label), record.name, owner,
                                             ParseRadioChoices(record.parameters));
    case OptionKind::Dummy:
        break;
    }
    return std::make_unique<DummyOption>(record.tab, std::move(label), record.name, owner);
}
