/*
 * Puts up the floating texts over world objects and container windows, and the system lines at the
 * lower left. Create cuts the text, links it into its owner's chain and then places it, which
 * sizes, draws and stacks it, so linking has to come first. The chain runs through older_ and
 * newer_, and its newest end is kept in TheRememberedWindows. Closing a text takes it out of the
 * chain and, for an owned text, lines up the rest again. Mouse presses set a small click state
 * that the button release and the idle call turn into a use, a target or a translation request.
 */
#include "windows/view_overlays/bark_gump.h"

#include "windows/desktop/remembered_windows.h"

#include "chat/chat_translation.h"
#include "chat/journal.h"
#include "core/ticks.h"
#include "display/display_geometry.h"
#include "display/view_geometry.h"
#include "platform/display.h"
#include "resources/ascii_font.h"
#include "resources/hue_table.h"
#include "resources/hues.h"
#include "resources/language.h"
#include "resources/text_drawing.h"
#include "resources/unicode_font.h"
#include "settings/option_values.h"
#include "settings/options.h"
#include "ui/gump_list.h"
#include "ui/mouse_capture.h"
#include "ui/overhead_text_rules.h"
#include "view/game_area_gump.h"
#include "view/world_actions.h"
#include "view/world_view_frame.h"
#include "windows/properties/object_info_label.h"
#include "windows/view_overlays/text_outline.h"
#include "world/container.h"
#include "world/dynamic_object.h"
#include "world/object_use.h"
#include "world/player_session.h"
#include "world/world_model.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

constexpr int32_t AnchorDrop = 4;
constexpr int32_t SystemLineRise = 45;
constexpr int32_t UnicodeSystemLineRise = 48;
constexpr int32_t ShadeOfText = 30;
constexpr uint16_t OutlineColour = 1;
constexpr uint32_t MillisecondsPerModifierStep = 40;

// While a restack removes the oldest texts, their closing does not restack again.
bool& Restacking() {
    static bool restacking = false;
    return restacking;
}

BarkGump* NewestOf(const WorldObject* owner) {
    RememberedWindows& remembered = TheRememberedWindows();
    if (owner == nullptr) {
        return remembered.newestSystemLine.Get();
    }
    // A find, not operator[], because that would add an entry for an owner that has no text.
    const auto found = remembered.newestByOwner.find(owner);
    return found != remembered.newestByOwner.end() ? found->second.Get() : nullptr;
}

void SetNewestOf(const WorldObject* owner, BarkGump* text) {
    RememberedWindows& remembered = TheRememberedWindows();
    if (owner == nullptr) {
        remembered.newestSystemLine = text;
    } else if (text == nullptr) {
        // An owner whose last text is gone loses its entry, so the map holds no null texts.
        remembered.newestByOwner.erase(owner);
    } else {
        remembered.newestByOwner[owner] = text;
    }
}

// Turns the owner's world bounds into a point in the view, at the middle of the top edge. Bounds
// from 100 to 140 with top 200, in a view starting at (20, 50), give x 100 + 20 - 20 = 100 and y
// 200 - 50 + 4 = 154.
Point OwnerAnchor(const WorldObject* owner) {
    const Rect& bounds = owner->bounds;
    return {bounds.left + (bounds.right - bounds.left) / 2 - ViewTopLeft().x,
            bounds.top - ViewTopLeft().y + AnchorDrop};
}

// The container window an item's text floats over, or null when it is not inside a container.
const Container* HoldingContainer(const WorldObject* owner) {
    const auto* object = dynamic_cast<const DynamicObject*>(owner);
    if (object == nullptr) {
        return nullptr;
    }
    const Container* holder = object->owner.Get();
    // An item held directly by a mobile counts as being in no container, so its text is anchored
    // by its own bounds.
    return holder != nullptr && !holder->IsMobile() ? holder : nullptr;
}

// The far edge is tested first and zero last, so something larger than the limit starts at 0 and
// runs over the far side. With limit 100, position 90 and size 20 give 80, while size 120 gives 0.
int32_t HeldInside(int32_t position, int32_t size, int32_t limit) {
    if (position + size > limit) {
        position = limit - size;
    }
    return std::max(position, 0);
}

// A negative modifier counts as 0. Modifier 100 gives 4000 ms, and a text of three lines gets
// 12000 ms when scaling is on.
uint32_t LifetimeOf(int32_t lines) {
    const uint32_t modifier = static_cast<uint32_t>(std::max(TheOptionValues().barkTimeModifier, 0));
    const uint32_t base = modifier * MillisecondsPerModifierStep;
    return TheOptionValues().scaleBarkTimes ? base * static_cast<uint32_t>(lines) : base;
}

void CopyLanguage(std::array<char, 4>& language, const char* code) {
    language.fill(0);
    if (code != nullptr) {
        // Three characters at most are copied, so the fourth byte stays 0 and the array can be
        // read as a C string.
        std::memcpy(language.data(), code, strnlen(code, 3));
    }
}

} // namespace

BarkGump* NewestSystemLine() {
    return TheRememberedWindows().newestSystemLine.Get();
}

BarkGump* NewestTextOf(const WorldObject* owner) {
    // Unlike NewestOf, a null owner gives null here and not the newest system line.
    return owner != nullptr ? NewestOf(owner) : nullptr;
}

BarkGump::BarkGump() : Gump(0, 0, nullptr, 1, 0, 0) {
    AddKind(GumpKind::BarkGump);
    CopyLanguage(language_, GetLanguageCode());
}

BarkGump* BarkGump::Create(WorldObject* owner, std::string_view text, uint16_t hue, uint16_t font,
                           Gump* attachedWindow, bool keep, JournalLine journal) {
    if (!AsciiFont::IsLoaded(font)) {
        return nullptr;
    }
    auto* bark = new BarkGump();
    // Ends the text at its first null character or at the length limit, whichever comes first;
    // find gives the largest size_t when there is no null, so min ignores it.
    text = text.substr(0, std::min({text.find('\0'), text.size(), MaxOverheadTextLength}));
    bark->text_ = std::string(text);
    bark->hue_ = hue;
    bark->font_ = font;
    bark->keep_ = keep;
    // This sets anchor_ and older_, which Place reads. When it fails, the text is not in a chain
    // yet, so deleting it leaves the other texts untouched.
    if (!bark->LinkIntoChain(owner, attachedWindow, false)) {
        delete bark;
        return nullptr;
    }
    const int32_t wrapWidth = owner != nullptr ? OwnerWrapWidth : SystemLineWrapWidth;
    int32_t width = 0, height = 0, baseline = 0;
    // An empty text is measured as a single space, so that it still gets a size.
    AsciiFont::MeasureTextWrapped(font, bark->text_.empty() ? " " : bark->text_.c_str(), wrapWidth, &width,
                                  &height, &baseline, 0);
    // A one-line text under 15 pixels high would count no lines and vanish at the next pass.
    bark->Place(width, height, std::max(height / LineHeight, 1));
    if (journal == JournalLine::Written) {
        bark->WriteJournalLine();
    }
    return bark;
}

UnicodeBarkGump* UnicodeBarkGump::Create(WorldObject* owner, std::u16string_view text, uint16_t hue,
                                         uint16_t font, const char* language, Gump* attachedWindow,
                                         JournalLine journal) {
    if (!AreUnicodeFontsLoaded()) {
        return nullptr;
    }
    auto* bark = new UnicodeBarkGump();
    text = text.substr(0, std::min({text.find(u'\0'), text.size(), MaxOverheadTextLength}));
    bark->wideText_ = std::u16string(text);
    bark->text_.clear();
    // The plain copy has one character for each UTF-16 unit, so a surrogate pair becomes two
    // question marks.
    for (const char16_t unit : bark->wideText_) {
        bark->text_.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
    }
    bark->hue_ = hue;
    bark->font_ = font;
    CopyLanguage(bark->language_, language != nullptr ? language : "enu");
    if (!bark->LinkIntoChain(owner, attachedWindow, true)) {
        delete bark;
        return nullptr;
    }
    const int32_t wrapWidth = owner != nullptr ? OwnerWrapWidth : SystemLineWrapWidth;
    int32_t width = 0, height = 0, third = 0;
    // Measured in the font that RenderText draws with, the one from the options; font_ has no part
    // in the size.
    MeasureUnicodeTextWrapped(UnicodeTextInFont(TheOptionValues().barkFontNumber),
                              bark->wideText_.empty() ? u" " : bark->wideText_.c_str(), wrapWidth, &width,
                              &height, &third);
    // Two more pixels each way for the outline.
    width += 2;
    height += 2;
    bark->Place(width, height, std::max((height + 2) / LineHeight, 1));
    if (journal == JournalLine::Written) {
        bark->WriteJournalLine();
    }
    return bark;
}

void BarkGump::WriteJournalLine() const {
    if (IsAscii()) {
        AddJournalText(text_, hue_);
    } else {
        // The cast relies on IsAscii being false only for a UnicodeBarkGump.
        AddJournalTextWide(static_cast<const UnicodeBarkGump*>(this)->WideText(), hue_);
    }
}

BarkGump::~BarkGump() {
    Unchain();
}

// Leaves the chain as soon as the window closes. The destructor calls Unchain as well, and
// chained_ turns the second call into a no-op.
void BarkGump::OnClosing() {
    Unchain();
}

// Sets the anchor and makes this text the newest of its owner's chain. It returns false only for
// an item in a container without an open window, and then the chain is unchanged.
bool BarkGump::LinkIntoChain(WorldObject* owner, Gump* attachedWindow, bool unicode) {
    attached_ = Weak<Gump>(attachedWindow);
    SetOwnerObject(owner);
    if (owner != nullptr) {
        if (const Container* holder = HoldingContainer(owner)) {
            insideContainer_ = true;
            Gump* window = holder->window.Get();
            if (window == nullptr) {
                return false;
            }
            const Rect screen = window->ScreenRect();
            anchor_ = {screen.left + (screen.right - screen.left) / 2, screen.top};
        } else {
            anchor_ = OwnerAnchor(owner);
        }
    } else {
        // System lines stand on a line above the lower edge of the view or the game area,
        // whichever is shorter. Heights of 480 and 460 give 460 - 45 = 415, or 412 for Unicode.
        anchor_ = {0, std::min(GetViewHeight(), TheDisplayGeometry().GameAreaSize.height) -
                          (unicode ? UnicodeSystemLineRise : SystemLineRise)};
    }
    // The previous newest has to be read before SetNewestOf replaces it.
    older_ = NewestOf(owner);
    if (older_ != nullptr) {
        older_->newer_ = this;
    }
    SetNewestOf(owner, this);
    chained_ = true;
    return true;
}

// Records the anchor without moving the window; Place turns it into bounds. The flag also switches
// the limits to the game area and keeps Reanchor from moving the text.
void BarkGump::AnchorOverWindow(Point screenPoint) {
    insideContainer_ = true;
    anchor_ = screenPoint;
}

bool BarkGump::IsInsideContainer() const {
    return insideContainer_;
}

int32_t BarkGump::Limit() const {
    return UsesGameAreaOffset() ? GetViewHeight() - 1 : TheDisplayGeometry().GameAreaSize.height - 1;
}

bool BarkGump::UsesGameAreaOffset() const {
    return !IsInsideContainer();
}

void BarkGump::Place(int32_t width, int32_t height, int32_t lines) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    const bool inContainer = IsInsideContainer();
    const int32_t limitX = inContainer ? TheDisplayGeometry().GameAreaSize.width - 1 : GetViewWidth() - 1;
    const int32_t limitY = Limit();
    // unclamped_ is where the text would stand if there were no edges. Later shifts are added to
    // it and not to the clamped bounds, so being held at an edge does not distort them. Anchor
    // (100, 60) and size 80 by 30 give (60, 30).
    unclamped_.x = OwnerObject() != nullptr ? anchor_.x - width / 2 : 0;
    unclamped_.y = anchor_.y - height;
    SetRowStride(width);
    SetBounds(HeldInside(unclamped_.x, width, limitX), HeldInside(unclamped_.y, height, limitY), width,
              height);
    // The picture must exist before RenderText, which returns without drawing when there is none.
    CreateLayerPicture(0);
    RenderText(hue_);
    // Each older text moves up by the height of the new one, so one at y 100 goes to 70 under a
    // new text 30 high. These bounds are provisional, as Restack may still close texts or pile
    // them up anew.
    for (BarkGump* older = older_; older != nullptr; older = older->older_) {
        older->unclamped_.y -= height;
        int32_t y = std::max(older->unclamped_.y, 0);
        if (y + older->Height() > limitY + 1) {
            y = limitY - older->Height() + 1;
        }
        older->SetBounds(older->Left(), y, older->Width(), older->Height());
    }
    Restack(this);
    created_ = CurrentTick();
    lifetime_ = LifetimeOf(lines);
    LinkInItsLayer();
}

bool BarkGump::BelongsToTheWorld() const {
    return !IsInsideContainer() && attached_.Get() == nullptr;
}

// World texts form one run directly in front of the game area, behind the other windows. The walk
// goes toward the front of the list until it meets something that is not a world text, and this
// one is linked there. Texts over windows, or a game area that is missing or has a parent, take
// the plain Link.
void BarkGump::LinkInItsLayer() {
    Gump* frontOfWorld = TheGameAreaGump();
    if (!BelongsToTheWorld() || frontOfWorld == nullptr || frontOfWorld->Parent() != nullptr) {
        Link(nullptr);
        return;
    }
    for (Gump* ahead = frontOfWorld->PreviousSibling(); ahead != nullptr; ahead = ahead->PreviousSibling()) {
        const BarkGump* text = gump_cast<BarkGump>(ahead);
        if (text == nullptr || !text->BelongsToTheWorld()) {
            break;
        }
        frontOfWorld = ahead;
    }
    // The walk can end on this very text when it is already the foremost of the run, and then it
    // stays put.
    if (frontOfWorld != this) {
        LinkInFrontOf(frontOfWorld);
    }
}

void BarkGump::RenderText(uint16_t hue) {
    Image16* picture = LayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    std::fill(picture->pixels.begin(), picture->pixels.end(), 0);
    Painter painter(picture->View());
    AsciiFont::DrawTextWrapped(painter, 0, 0, font_, hue, text_.c_str(), Width(), 0, false);
}

void UnicodeBarkGump::RenderText(uint16_t hue) {
    Image16* picture = LayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    std::fill(picture->pixels.begin(), picture->pixels.end(), 0);
    // A hue without an entry of its own falls back to entry 0, as a negative index must not reach
    // the table.
    const int32_t entry = std::max(HueEntryOf(hue), 0);
    const uint16_t colour = HueTable()[static_cast<size_t>(entry)].colours[ShadeOfText];
    Painter painter(picture->View());
    // The offset of 1 and the width less 2 undo the padding added in Create: lines wrap as they
    // were measured, and a border of one pixel stays free for the outline.
    DrawUnicodeTextWrappedStyled(painter, UnicodeTextInFont(TheOptionValues().barkFontNumber), Width() - 2,
                                 wideText_.c_str(), 1, 1, colour, false);
    DrawTextOutline(picture->pixels.data(), picture->width, picture->height, OutlineColour);
}

// Accepts any text of a chain and finds both ends itself. The oldest are closed until the heights
// fit the limit, but the given text is never closed. Heights 200, 150 and 100 under a limit of 400
// add up to 450, so the oldest goes and 250 remain.
void BarkGump::Restack(BarkGump* text) {
    if (text == nullptr) {
        return;
    }
    BarkGump* newest = text;
    while (newest->newer_ != nullptr) {
        newest = newest->newer_;
    }
    BarkGump* oldest = text;
    while (oldest->older_ != nullptr) {
        oldest = oldest->older_;
    }
    int32_t total = 0;
    for (const BarkGump* each = newest; each != nullptr; each = each->older_) {
        total += each->Height();
    }
    const int32_t limit = text->Limit();
    Restacking() = true;
    while (total > limit && oldest != text && oldest != nullptr) {
        // The neighbour and the height are read before Close, since unchaining clears newer_.
        BarkGump* next = oldest->newer_;
        total -= oldest->Height();
        oldest->Close();
        oldest = next;
    }
    Restacking() = false;
    if (oldest == nullptr) {
        return;
    }
    // The oldest would stick out at the top, so the chain is piled downward from row 0: heights 30
    // and 45 land at 0 and 30. Only the bounds change, and unclamped_ keeps the wished positions.
    if (oldest->unclamped_.y < 0) {
        int32_t y = 0;
        for (BarkGump* each = oldest; each != nullptr; each = each->newer_) {
            each->SetBounds(each->Left(), y, each->Width(), each->Height());
            y += each->Height();
        }
    } else if (newest->unclamped_.y + newest->Height() > limit + 1) {
        // The newest would stick out at the bottom, so the chain is piled upward from there. With
        // limit 399 a newest text 45 high lands at 355, and an older one 30 high at 325.
        int32_t bottom = limit + 1;
        for (BarkGump* each = newest; each != nullptr; each = each->older_) {
            bottom -= each->Height();
            each->SetBounds(each->Left(), bottom, each->Width(), each->Height());
        }
    }
}

void BarkGump::Reanchor() {
    WorldObject* owner = OwnerObject();
    if (owner == nullptr || owner->IsPlayer() || IsInsideContainer()) {
        return;
    }
    const Point anchor = OwnerAnchor(owner);
    // Shifting by the anchor's movement, not setting the position anew, keeps each text's height
    // above its owner within the chain.
    unclamped_.x += anchor.x - anchor_.x;
    unclamped_.y += anchor.y - anchor_.y;
    anchor_ = anchor;
    SetBounds(HeldInside(unclamped_.x, Width(), GetViewWidth() - 1),
              HeldInside(unclamped_.y, Height(), Limit()), Width(), Height());
}

// Joins the two neighbours, or hands the newest place to the older one. The owner must still be
// the one the text was linked under, because it selects the chain.
void BarkGump::Unchain() {
    if (!chained_) {
        return;
    }
    chained_ = false;
    const WorldObject* owner = OwnerObject();
    if (newer_ != nullptr) {
        newer_->older_ = older_;
    } else {
        SetNewestOf(owner, older_);
    }
    if (older_ != nullptr) {
        older_->newer_ = newer_;
    }
    older_ = newer_ = nullptr;
    // Under these conditions the remaining texts stay where they are: system lines have no owner
    // to follow, and Restack lays out the chain itself after its own closings.
    if (owner == nullptr || Restacking() || TheWorldModel().DeletingOverheadTextsWithObject) {
        return;
    }
    if (BarkGump* newest = NewestOf(owner)) {
        for (BarkGump* each = newest; each != nullptr; each = each->older_) {
            each->Reanchor();
        }
        Restack(newest);
    }
}

bool BarkGump::HasExpired(uint32_t now) const {
    // The comparison is strict, so a text with a lifetime of 4000 is still alive when exactly 4000
    // ticks have passed.
    return ElapsedTicks(now, created_) > lifetime_;
}

// Place sets both values too, so this has to be called after Create to have an effect.
void BarkGump::SetTiming(uint32_t createdTick, uint32_t lifetime) {
    created_ = createdTick;
    lifetime_ = lifetime;
}

bool BarkGump::OverlapsBarkAbove() const {
    const Rect own = ScreenRect();
    // The list runs from front to back and the walk stops at this text, so only texts in front of
    // it count.
    for (const Gump* gump = GumpList().front; gump != nullptr && gump != this && IsValidObject(gump);
         gump = gump->NextSibling()) {
        if (gump->Is(BarkGump::kKind) && !Intersect(own, gump->ScreenRect()).IsEmpty()) {
            return true;
        }
    }
    return false;
}

void BarkGump::Draw(Painter& painter) {
    const Image16* picture = CurrentPicture();
    if (picture == nullptr || !IsVisible()) {
        return;
    }
    const Rect screen = ScreenRect();
    // A text partly covered by another is blended with what lies behind it, and one that is clear
    // of the others is drawn solid.
    painter.DrawBitmap(OverlapsBarkAbove() ? SpanRoutine{Blit_TranslucentAverage}
                                           : SpanRoutine{Blit_CopyKeyed},
                       picture->View().Area({0, 0, Width(), Height()}), screen.left, screen.top);
}

void BarkGump::OnMouseHover(int32_t, int32_t) {
    // A world text rises only to the front of its own run, while the others come in front of all
    // windows.
    if (BelongsToTheWorld()) {
        LinkInItsLayer();
    } else if (GumpList().front != this) {
        BringToFront(true);
    }
    if (IsBarkOwnerSelectable(this) && !Is(ObjectInfoBarkGump::kKind)) {
        RenderText(HoverHue);
    }
}

void BarkGump::OnMouseLeave() {
    // Drops a click that is still waiting, so OnIdle does not act on it once the pointer has left.
    clickState_ = 0;
    if (IsBarkOwnerSelectable(this)) {
        RenderText(hue_);
    }
}

// clickState_ is 1 after a first press and 2 when another press follows before OnIdle has reset
// it; the release then acts on the 2.
void BarkGump::OnLButtonDown(int32_t, int32_t) {
    pressed_ = true;
    if (clickState_ == 1) {
        clickState_ = 2;
    } else {
        clickState_ = 1;
        pressTime_ = CurrentTick();
    }
}

void BarkGump::OnLButtonUp(int32_t, int32_t) {
    pressed_ = false;
    if (dragged_) {
        dragged_ = false;
        clickState_ = 0;
    } else if (clickState_ == 2) {
        clickState_ = 0;
        auto* owner = dynamic_cast<StaticObject*>(OwnerObject());
        if (owner != nullptr && (owner->IsMobile() || owner->IsCorpse())) {
            UseObject(owner);
        }
    }
    ReleaseMouseCapture(this);
}

void BarkGump::OnIdle() {
    // A first press counts as a single click only once the double-click time has passed. With 500
    // ms and a press at tick 1000, this goes on from tick 1501.
    if (clickState_ != 1 ||
        ElapsedTicks(CurrentTick(), pressTime_) <= platform::TheDisplay().DoubleClickTimeMs()) {
        return;
    }
    clickState_ = 0;
    // A button still held after that time makes it a drag, and the flag tells the coming release
    // to do nothing but reset the state.
    if (pressed_) {
        dragged_ = true;
        return;
    }
    // While the target cursor is up, a click on what a character or a corpse says picks the speaker.
    auto* owner = dynamic_cast<StaticObject*>(OwnerObject());
    if (owner != nullptr && (owner->IsMobile() || owner->IsCorpse()) && ThePlayerSession().TargetingActive) {
        DeliverTarget(owner);
    }
    // A clicked text in another language goes to the translation client; the answer finds its
    // speaker again by serial.
    if (const auto* unicode = dynamic_cast<const UnicodeBarkGump*>(this)) {
        const auto* speaker = dynamic_cast<const DynamicObject*>(OwnerObject());
        // A text without an owner, or with one that is not a DynamicObject, is offered with serial
        // 0.
        OfferOverheadTextForTranslation(speaker != nullptr ? speaker->Serial() : 0, language_.data(),
                                        unicode->WideText());
    }
}

void BarkGump::OnRButtonUp(int32_t, int32_t) {
    Close();
}

void CloseTextsAttachedTo(const Gump* window) {
    // Gathered first: closing a text can restack and close others of its chain.
    std::vector<Gump*> attached;
    for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
        const auto* bark = gump_cast<BarkGump>(gump);
        if (bark != nullptr && bark->AnchorGump() == window) {
            attached.push_back(gump);
        }
    }
    for (Gump* gump : attached) {
        gump->Close();
    }
}
