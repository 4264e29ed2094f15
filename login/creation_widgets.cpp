/*
 * Draws and runs the small controls of character creation: a picture button, sliders that share
 * out a fixed total, and a scrolling choice list. A drag travels from the thumb to its slider,
 * which turns the position into a value and tells its group; the group then adjusts the two other
 * sliders and notifies the target. SetValue never notifies, so those adjustments do not come back
 * to the group as new moves. The button and the list report to a NotifyTarget with the id they
 * were built with, after their own state is up to date.
 */
#include "login/creation_widgets.h"

#include "resources/ascii_font.h"
#include "resources/gump_art.h"
#include "ui/button.h"
#include "ui/gump_art_drawing.h"
#include "ui/mouse_capture.h"
#include "ui/thumb.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int32_t TrackLeftArt = 213, TrackMiddleArt = 214, TrackRightArt = 215, ThumbArt = 216;

// Gives 0 when the size lookup leaves the width untouched, so callers that size a gump or step a
// loop by it guard against zero.
int32_t ArtWidth(int32_t art) {
    int32_t width = 0, height = 0;
    GetGumpArtSize(art, &width, &height);
    return width;
}

int32_t ArtHeight(int32_t art) {
    int32_t width = 0, height = 0;
    GetGumpArtSize(art, &width, &height);
    return height;
}

// Creates the gump's picture on first use and paints over what is already there. It clears
// nothing, so a caller that changes from one art to another has to empty the picture first, as
// SimpleButton::Redraw does.
void PaintArt(Gump& gump, int32_t art, int32_t x, int32_t y) {
    Image16* picture = gump.LayerPicture(0);
    if (picture == nullptr) {
        picture = gump.CreateLayerPicture(0);
    }
    if (picture != nullptr) {
        Painter painter(picture->View());
        DrawGumpArt(painter, Blit_CopyKeyed, art, x, y);
    }
}

} // namespace

SimpleButton::SimpleButton(int32_t x, int32_t y, int32_t width, int32_t height, NotifyTarget* target,
                           int32_t notifyId, int32_t normalArt, int32_t pressedArt, int32_t hoverArt)
    : Gump(x, y, nullptr, 1, width, height), target_(target), notifyId_(notifyId), pressedArt_(pressedArt),
      hoverArt_(hoverArt), normalArt_(normalArt) {
    SetTypeName("Simple button");
    SetRowStride(width);
    CreateLayerPicture(0);
    Redraw();
}

void SimpleButton::Redraw() {
    if (Image16* picture = LayerPicture(0)) {
        // The new art may not cover all of the old one, so the pixels are emptied first.
        std::fill(picture->pixels.begin(), picture->pixels.end(), 0);
    }
    PaintArt(*this, CurrentArt(), 10, 7);
}

// Paints the art straight to the screen instead of going through the layer picture. CurrentArt is
// asked on each draw, which is why the hover handlers only set a flag and need no Redraw.
void SimpleButton::Draw(Painter& painter) {
    if (!IsVisible()) {
        return;
    }
    const Rect screen = ScreenRect();
    DrawGumpArt(painter, Blit_CopyKeyed, CurrentArt(), screen.left, screen.top);
}

// The outermost left column and top row do not count: in a button 50 wide, x from 1 to 49 hits.
bool SimpleButton::HitTest(int32_t x, int32_t y) const {
    return IsVisible() && x > 0 && x < Width() && y > 0 && y < Height();
}

void SimpleButton::OnMouseHover(int32_t x, int32_t y) {
    Gump::OnMouseHover(x, y);
    hover_ = true;
}

void SimpleButton::OnMouseLeave() {
    Gump::OnMouseLeave();
    hover_ = false;
}

void SimpleButton::OnLButtonDown(int32_t, int32_t) {
    pressed_ = true;
    Redraw();
}

// Acts on the release without checking where the pointer is. The target is told last, when the
// button is already drawn released and the mouse capture is given up, so it may open or hide
// windows freely.
void SimpleButton::OnLButtonUp(int32_t, int32_t) {
    pressed_ = false;
    SetMouseCapture(nullptr);
    Redraw();
    if (target_ != nullptr) {
        target_->OnNotify(notifyId_);
    }
}

// Missing art would give a size of 0, so each side is kept at one pixel or more.
SliderThumbGump::SliderThumbGump(SliderGump* slider, int32_t width, int32_t height)
    : Gump(0, 0, nullptr, 1, std::max(width, 1), std::max(height, 1)), slider_(slider) {
    SetTypeName("slidergump");
    SetRowStride(Width());
    PaintArt(*this, ThumbArt, 0, 0);
}

bool SliderThumbGump::HitTest(int32_t x, int32_t y) const {
    return IsVisible() && Gump::HitTest(x, y);
}

void SliderThumbGump::OnLButtonDown(int32_t x, int32_t) {
    dragging_ = true;
    // The x here is measured from the thumb's own left edge, so it tells how far into the thumb
    // the pointer took hold.
    grabOffset_ = x;
    // With the capture held, the drag goes on when the pointer slips off the small thumb.
    SetMouseCapture(this);
}

void SliderThumbGump::OnMouseDrag(int32_t x, int32_t) {
    if (!dragging_ || slider_ == nullptr) {
        return;
    }
    const int32_t limit = std::max(0, slider_->Width() - Width());
    // Keeps the grabbed point under the pointer. A thumb at 40 grabbed at 5 with the pointer now
    // at 12 goes to 40 - 5 + 12 = 47; there the same pointer reads 5 again, and the next call
    // finds nothing to move.
    const int32_t newX = std::clamp(Left() - grabOffset_ + x, 0, limit);
    if (newX == Left()) {
        return;
    }
    SetBounds(newX, Top(), Width(), Height());
    slider_->OnThumbMoved(newX);
}

void SliderThumbGump::OnLButtonUp(int32_t, int32_t) {
    SetMouseCapture(nullptr);
    PaintArt(*this, ThumbArt, 0, 0);
}

// The track is one left piece, three middle pieces and one right piece, and the gump's width is
// their sum. The constructor's last step, SetValue, needs the thumb to exist, since it also places
// it.
SliderGump::SliderGump(int32_t x, int32_t y, int32_t index, int32_t minimum, int32_t maximum)
    : Gump(x, y, nullptr, 1,
           std::max(1, ArtWidth(TrackLeftArt) + 3 * ArtWidth(TrackMiddleArt) + ArtWidth(TrackRightArt)),
           std::max(1, std::max(ArtHeight(TrackMiddleArt), ArtHeight(ThumbArt)))),
      index_(index), minimum_(minimum), maximum_(maximum), thumbWidth_(ArtWidth(ThumbArt)) {
    SetTypeName("slidergump");
    SetRowStride(Width());
    int32_t x0 = 0;
    PaintArt(*this, TrackLeftArt, x0, 0);
    x0 += ArtWidth(TrackLeftArt);
    for (int i = 0; i < 3; ++i) {
        PaintArt(*this, TrackMiddleArt, x0, 0);
        x0 += ArtWidth(TrackMiddleArt);
    }
    PaintArt(*this, TrackRightArt, x0, 0);
    thumb_ = new SliderThumbGump(this, thumbWidth_, ArtHeight(ThumbArt));
    thumb_->Link(this);
    SetValue(minimum_);
}

int32_t SliderGump::Travel() const {
    // A thumb as wide as the track would leave no travel: keep one pixel so the mapping stays defined.
    return std::max(1, TrackLength - thumbWidth_);
}

// Maps a value to the thumb's left edge by its share of the range. With a range of 10 to 60 and a
// travel of 100, value 35 gives 25 * 100 / 50 = 50. An empty range is divided by 1 instead of 0,
// and a maximum below the minimum counts as equal to it.
int32_t SliderGump::ThumbXForValue(int32_t value, int32_t minimum, int32_t maximum, int32_t travel) {
    const int32_t range = std::max(1, maximum - minimum);
    return (std::clamp(value, minimum, std::max(minimum, maximum)) - minimum) * travel / range;
}

// The reverse mapping: with 10 to 60 and a travel of 100, x = 50 gives 10 + 50 * 50 / 100 = 35.
// Both directions round down, so a round trip can lose a step: with 0 to 3 and a travel of 10,
// value 1 stands at x = 3, which reads back as 0.
int32_t SliderGump::ValueForThumbX(int32_t x, int32_t minimum, int32_t maximum, int32_t travel) {
    const int32_t value = minimum + (maximum - minimum) * x / std::max(1, travel);
    return std::clamp(value, minimum, std::max(minimum, maximum));
}

// Stores the value itself and derives the thumb's place from it, never the other way round, so
// rounding to pixels cannot change a value set here.
void SliderGump::SetValue(int32_t value) {
    value_ = std::clamp(value, minimum_, std::max(minimum_, maximum_));
    if (thumb_ != nullptr) {
        thumb_->SetBounds(ThumbXForValue(value_, minimum_, maximum_, Travel()), thumb_->Top(),
                          thumb_->Width(), thumb_->Height());
    }
}

// The thumb has already moved itself, so only the value follows. Placing the thumb again from the
// rounded value would make it jump under the pointer.
void SliderGump::OnThumbMoved(int32_t x) {
    value_ = ValueForThumbX(x, minimum_, maximum_, Travel());
    if (group_ != nullptr) {
        group_->OnNotify(index_);
    }
}

void SliderGump::Draw(Painter& painter) {
    if (IsVisible()) {
        Gump::Draw(painter);
    }
}

bool SliderGump::HitTest(int32_t x, int32_t y) const {
    return IsVisible() && x >= 0 && y >= 0 && x < Width() && y < Height() && Gump::HitTest(x, y);
}

SliderGroup::SliderGroup(int32_t total, int32_t minimumTotal, int32_t notifyId, NotifyTarget* target)
    : total_(total), minimumTotal_(minimumTotal), notifyId_(notifyId), target_(target) {}

// The order of adding is the order of the values in Rebalance. Group and slider keep plain
// pointers to each other, so both have to live as long as either is in use.
void SliderGroup::Add(SliderGump* slider) {
    sliders_.push_back(slider);
    slider->SetGroup(this);
}

// Keeps the moved value as it is and spreads the difference from the total over the two others.
// For a total of 80, {50, 25, 25} is 20 over and becomes {50, 15, 15}. If the bounds leave no room
// the total is missed, since no value is pushed outside minimum to maximum.
void SliderGroup::Rebalance(std::vector<int32_t>& values, size_t moved, int32_t total, int32_t minimumTotal,
                            int32_t minimum, int32_t maximum) {
    // The rebalance takes from exactly two others.
    if (values.size() != 3 || moved >= values.size()) {
        return;
    }
    std::vector<size_t> others;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i != moved) {
            others.push_back(i);
        }
    }
    const auto sum = [&values] {
        int32_t s = 0;
        for (const int32_t v : values) {
            s += v;
        }
        return s;
    };
    // The second pass starts from a fresh sum and changes nothing once the total is met.
    for (int pass = 0; pass < 2; ++pass) {
        const int32_t diff = sum() - total;
        if (diff == 0) {
            continue;
        }
        const int32_t va = values[others[0]];
        const int32_t vb = values[others[1]];
        // h is taken from the first and r from the second; an odd difference leaves the extra
        // point in r. A negative difference makes both negative, so the same subtraction then adds
        // points.
        int32_t h = diff / 2;
        int32_t r = diff - h;
        // What one value cannot give, the other gives instead, and h + r stays equal to the
        // difference. With {50, 12, 38}, a total of 80 and a minimum of 10, h drops from 10 to 2
        // and r grows to 18, which ends in {50, 10, 20}.
        if (va - h < minimum) {
            r += minimum - (va - h);
            h = va - minimum;
        }
        if (vb - r < minimum) {
            h += minimum - (vb - r);
            r = vb - minimum;
        }
        // The same exchange at the upper bound: points that would lift one value past the maximum
        // go to the other.
        if (va - h > maximum) {
            const int32_t k = (va - h) - maximum;
            h += k;
            r -= k;
        }
        if (vb - r > maximum) {
            const int32_t k = (vb - r) - maximum;
            r += k;
            h -= k;
        }
        values[others[0]] = std::clamp(va - h, minimum, maximum);
        values[others[1]] = std::clamp(vb - r, minimum, maximum);
    }
    const int32_t after = sum();
    if (after < minimumTotal) {
        const int32_t deficit = minimumTotal - after;
        for (const size_t other : others) {
            // The whole shortfall goes to the first value with room for all of it; it is not
            // split, and if neither has the room the values stay as they are.
            if (maximum - values[other] >= deficit) {
                values[other] = std::clamp(values[other] + deficit, minimum, maximum);
                break;
            }
        }
    }
}

void SliderGroup::OnNotify(int32_t index) {
    const auto moved = std::find_if(sliders_.begin(), sliders_.end(),
                                    [index](const SliderGump* slider) { return slider->Index() == index; });
    // With an unknown index or a group of other than three sliders nothing is rebalanced, but the
    // target is still notified.
    if (moved != sliders_.end() && sliders_.size() == 3) {
        std::vector<int32_t> values;
        for (const SliderGump* slider : sliders_) {
            values.push_back(slider->Value());
        }
        Rebalance(values, static_cast<size_t>(moved - sliders_.begin()), total_, minimumTotal_,
                  sliders_[0]->Minimum(), sliders_[0]->Maximum());
        // The first slider's bounds are used for all three, so the sliders of a group need the
        // same range. The moved one is left out here, so its thumb stays where the pointer holds
        // it.
        for (size_t i = 0; i < sliders_.size(); ++i) {
            if (sliders_[i] != *moved) {
                sliders_[i]->SetValue(values[i]);
            }
        }
    }
    if (target_ != nullptr) {
        target_->OnNotify(notifyId_);
    }
    lastMoved_ = index;
}

namespace {

// The cast is unchecked: this callback and ScrollDown belong only on buttons linked to a
// SkillChoiceGump.
void ScrollUp(Gump* list) {
    static_cast<SkillChoiceGump*>(list)->ScrollStep(false);
}

void ScrollDown(Gump* list) {
    static_cast<SkillChoiceGump*>(list)->ScrollStep(true);
}

// Held down, an arrow goes on scrolling.
Button* AddArrow(Gump* list, int32_t x, int32_t y, int32_t up, int32_t down, ButtonCallback action) {
    auto* button = new Button(x, y, ButtonType::AutoRepeat, 0, action, up, down, 0);
    button->SetHoverArt(up);
    button->Link(list);
    return button;
}

constexpr int32_t ArrowHeight = 21;
constexpr int32_t ScrollThumbArt = 254, TrackBottomArt = 255, TrackArt = 256, TrackTopArt = 257;
// Rows a turn of the wheel moves the list by.
constexpr int32_t RowsPerWheelStep = 3;

// The scroll bar's track between the arrows: its top piece, its bottom piece and the middle repeated
// between them.
void DrawTrack(Image16& picture, int32_t x, int32_t top, int32_t bottom) {
    Painter painter(picture.View());
    const int32_t bottomTop = bottom - ArtHeight(TrackBottomArt);
    const int32_t middleTop = top + ArtHeight(TrackTopArt);
    // The last repeat may reach beyond the middle, and the clip cuts it off there. With a middle
    // from 31 to 169 and pieces 30 high, the repeats start at 31, 61, 91, 121 and 151, and the
    // last one loses its lower 12 rows.
    painter.SetClip({x, middleTop, picture.width, std::max(bottomTop, middleTop)});
    const int32_t step = ArtHeight(TrackArt);
    // Without a height for the middle piece the loop would never advance, hence the test of step.
    for (int32_t row = middleTop; step > 0 && row < bottomTop; row += step) {
        DrawGumpArt(painter, Blit_CopyKeyed, TrackArt, x, row);
    }
    painter.SetClip({0, 0, picture.width, picture.height});
    DrawGumpArt(painter, Blit_CopyKeyed, TrackBottomArt, x, bottomTop);
    DrawGumpArt(painter, Blit_CopyKeyed, TrackTopArt, x, top);
}

} // namespace

SkillChoiceGump::SkillChoiceGump(int32_t x, int32_t y, int32_t width, int32_t height, NotifyTarget* target,
                                 int32_t notifyId, int32_t font)
    : Gump(x, y, nullptr, 1, width, height), target_(target), notifyId_(notifyId), font_(font) {
    SetTypeName("scrollchoice gump");
    SetRowStride(width);
    AddArrow(this, width - 20, 0, 250, 251, ScrollUp);
    AddArrow(this, width - 20, height - ArrowHeight, 252, 253, ScrollDown);
    // The thumb runs between the arrows.
    thumb_ = new Thumb(width - 20, ArrowHeight, true, height - ArrowHeight, this, ScrollThumbArt);
    Redraw();
}

void SkillChoiceGump::AddEntry(int32_t value, const std::string& text) {
    entries_.push_back({value, text});
    Redraw();
}

// The sample has a capital and a letter with a descender, so it spans a full line. The result is
// at least 1 because other methods divide by it.
int32_t SkillChoiceGump::RowHeight() const {
    int32_t width = 0, height = 0;
    AsciiFont::MeasureText(font_, "Aq", &width, &height, nullptr);
    return std::max(1, height);
}

// Returns an entry index, or -1 outside the text area. With rows 18 high and entry 3 at the top, y
// = 50 gives 40 / 18 + 3 = 5. Below the last entry the index runs past the end, so callers compare
// it with EntryCount.
int32_t SkillChoiceGump::RowAtPoint(int32_t x, int32_t y) const {
    if (x < 20 || x > Width() - 20 || y < 10 || y > Height() - 25) {
        return -1;
    }
    return (y - 10) / RowHeight() + firstVisible_;
}

// Counts whole rows between the margins of 10 above and 25 below: a height of 200 with rows of 18
// gives 165 / 18 = 9. Redraw may show part of one more.
int32_t SkillChoiceGump::VisibleRows() const {
    return std::max(1, (Height() - 35) / RowHeight());
}

// The highest entry that may stand at the top, so that the last page is full: 50 entries with 9
// visible give 41. A list that fits gives 0 and does not scroll.
int32_t SkillChoiceGump::LastFirstVisible() const {
    return std::max(0, EntryCount() - VisibleRows());
}

// The arrows and the wheel both come through here, so they can pass any row, even a negative one,
// and the thumb and the picture follow the clamped result.
void SkillChoiceGump::ScrollTo(int32_t first) {
    firstVisible_ = std::clamp(first, 0, LastFirstVisible());
    thumb_->SetPosition(firstVisible_, LastFirstVisible());
    Redraw();
}

void SkillChoiceGump::ScrollStep(bool down) {
    ScrollTo(firstVisible_ + (down ? 1 : -1));
}

void SkillChoiceGump::OnMouseWheel(int32_t steps) {
    if (IsVisible()) {
        // Positive steps move the list towards its first entry, hence the minus.
        ScrollTo(firstVisible_ - steps * RowsPerWheelStep);
    }
}

void SkillChoiceGump::OnScroll(int32_t position, int32_t range, Gump*) {
    if (range <= 0) {
        return;
    }
    // The nearest row to where the thumb was dragged; the thumb itself stays under the pointer.
    const int64_t last = LastFirstVisible();
    // Half the range is added to round to the nearest row: position 30 of 100 with a last row of
    // 41 gives (1230 + 50) / 100 = 12. The product is formed in 64 bits, where it cannot overflow.
    firstVisible_ = static_cast<int32_t>(std::clamp<int64_t>((position * last + range / 2) / range, 0, last));
    Redraw();
}

// Once the drag is over, the thumb settles on the exact place of the row that was chosen by
// rounding.
void SkillChoiceGump::OnScrollEnd(int32_t, int32_t, Gump*) {
    thumb_->SetPosition(firstVisible_, LastFirstVisible());
}

void SkillChoiceGump::Redraw() {
    Image16* picture = LayerPicture(0);
    if (picture == nullptr) {
        picture = CreateLayerPicture(0);
    }
    if (picture == nullptr) {
        return;
    }
    // Rows drawn at the old scroll position have to go before the frame, the track and the text
    // are painted in that order.
    std::fill(picture->pixels.begin(), picture->pixels.end(), 0);
    DrawNinePieceFrame(0, 0, Width() - 20, Height(), FrameArt, *picture, true);
    DrawTrack(*picture, Width() - 20, ArrowHeight, Height() - ArrowHeight);
    Painter painter(picture->View());
    // A row cut by the lower margin shows only its upper part and does not run over the frame.
    painter.SetClip({20, 10, Width() - 20, Height() - 24});
    const int32_t height = RowHeight();
    // A row's text stands on its baseline inside the row that a click there chooses.
    int32_t textWidth = 0, textHeight = 0, baseline = 0;
    AsciiFont::MeasureText(font_, "Aq", &textWidth, &textHeight, &baseline);
    for (int32_t row = firstVisible_; row < EntryCount(); ++row) {
        const int32_t y = 10 + (row - firstVisible_) * height;
        // The same lower limit as in RowAtPoint, so a row that is drawn can also be clicked.
        if (y > Height() - 25) {
            break;
        }
        AsciiFont::DrawText(painter, 20, y + baseline, font_, 902,
                            entries_[static_cast<size_t>(row)].text.c_str());
    }
}

void SkillChoiceGump::Draw(Painter& painter) {
    if (IsVisible()) {
        Gump::Draw(painter);
    }
}

// The whole rectangle takes the mouse, whatever is painted at that point.
bool SkillChoiceGump::HitTest(int32_t x, int32_t y) const {
    return IsVisible() && x >= 0 && y >= 0 && x < Width() && y < Height();
}

void SkillChoiceGump::OnLButtonUp(int32_t x, int32_t y) {
    SetMouseCapture(nullptr);
    const int32_t row = RowAtPoint(x, y);
    // A click on the frame, the margins or the space below the last entry leaves the list open.
    if (row < 0 || row >= EntryCount()) {
        return;
    }
    SetVisible(false);
    // Set before the target is notified, so that the target can already ask for the new choice.
    chosen_ = row;
    if (target_ != nullptr) {
        target_->OnNotify(notifyId_);
    }
}

// Dismisses the list without choosing: chosen_ keeps its earlier value and the target hears
// nothing.
void SkillChoiceGump::OnRButtonUp(int32_t, int32_t) {
    SetMouseCapture(nullptr);
    SetVisible(false);
}
