/*
 * Runs a window whose elements are described by a server layout. The Add methods check the numbers
 * they are given and pass ownership to Append, which builds a tree of top-level elements and group
 * children. Later changes go through RebuildPage, which settles the size and the HTML views at
 * once but only marks the picture stale; PagePicture, GetPixels and Draw paint it again on demand.
 * Mouse events are offered to the elements of the current page, keys go to the active text entry,
 * and SendReply collects switches and texts from the whole tree, whatever page is shown.
 */
#include "ui/generic_gump.h"

#include "core/hook_tables.h"
#include "gfx/rle_image.h"
#include "net/connection_registry.h"
#include "net/packet_fields.h"
#include "resources/art_entries.h"
#include "resources/gump_art.h"
#include "settings/option_values.h"
#include "ui/generic_gump_parts.h"
#include "ui/gump_manager.h"
#include "ui/gump_positions.h"
#include "ui/html_view.h"
#include "ui/mouse_capture.h"
#include "ui/tooltips.h"

#include <algorithm>

using namespace generic_gump_parts;

namespace {

// Every entry at its longest still fits one reply packet next to every switch.
constexpr size_t MaxTextEntries = 100;
constexpr uint32_t HtmlStyleFramed = 0x2002;
constexpr uint32_t HtmlStylePlain = 0x2082;
constexpr int32_t HtmlColourOnBackground = 1;
constexpr int32_t HtmlColourBare = 31710;

// The last point any generic gump saw the pointer at.
struct LastHover {
    // Starts at -1, -1, so a first hover at 0, 0 still counts as a move in OnMouseHover.
    int32_t x = -1, y = -1;
};

// Places and sizes are both bounded by MaxExtent, which keeps sums such as x + width near 4096 at
// most and far from overflow.
bool ValidPlace(int32_t x, int32_t y) {
    return InRange(x, 0, GenericGump::MaxExtent) && InRange(y, 0, GenericGump::MaxExtent);
}

bool ValidSize(int32_t width, int32_t height) {
    return InRange(width, 0, GenericGump::MaxExtent) && InRange(height, 0, GenericGump::MaxExtent);
}

// Takes the id without ItemArtBase and adds it here. Art that cannot be found gives 0 by 0, and an
// element of that size contains no point.
Size ItemArtSize(int32_t art) {
    const RleImage* image = GetArtEntry(art + ItemArtBase);
    return image != nullptr ? Size{image->Width(), image->Height()} : Size{0, 0};
}

Size GumpArtSize(int32_t art) {
    int32_t width = 0, height = 0;
    GetGumpArtSize(art, &width, &height);
    return {width, height};
}

// Visits the top-level elements that take part on the current page until visit returns false. Who
// takes part is settled first: an element may add to the list (a virtue tip) while it is visited,
// and a page button turns the page, whose own button in the same place must not turn it back.
template <class Visit> void ForEachTakingPart(GenericGump& gump, Visit visit) {
    // The raw pointers stay good while the list grows: growth moves the unique_ptrs, not the
    // elements they own.
    std::vector<GumpElement*> snapshot;
    snapshot.reserve(gump.Elements().size());
    for (const auto& element : gump.Elements()) {
        if (gump.TakesPart(*element)) {
            snapshot.push_back(element.get());
        }
    }
    for (GumpElement* element : snapshot) {
        if (!visit(*element)) {
            return;
        }
    }
}

// Widens the extent to an element and to the children it shows, as drawing them would reach.
void GrowToShownExtent(const GumpElement& element, Size& extent) {
    // A group adds no area of its own. Children are measured by their own x and y without adding
    // the parent's, so a child at x 50 and 30 wide reaches 80 whatever group holds it.
    if (element.kind != GumpElementKind::Group) {
        extent.width = std::max(extent.width, element.x + element.width);
        extent.height = std::max(extent.height, element.y + element.height);
    }
    for (const auto& child : element.children) {
        if (element.ShowsChild(*child)) {
            GrowToShownExtent(*child, extent);
        }
    }
}

// Shows the HTML views of an element and of the children it shows, and hides those of the rest.
void ShowViewsOfShown(GumpElement& element) {
    if (element.IsHtml()) {
        static_cast<HtmlGumpElement&>(element).ShowView(true);
    }
    for (auto& child : element.children) {
        if (element.ShowsChild(*child)) {
            ShowViewsOfShown(*child);
        } else {
            // A hidden child hides its whole branch, so views nested below it are not looked at
            // one by one.
            HideViews(*child);
        }
    }
}

// Children come before the element itself, so the ids keep the order of the tree. Pages are not
// considered: a box ticked on page 1 is still reported when the reply is sent from page 2.
void WalkSwitches(const GumpElement& element, std::vector<int32_t>& ids) {
    for (const auto& child : element.children) {
        WalkSwitches(*child, ids);
    }
    // Switches that are off are left out, so the receiver learns of them only by their absence.
    if ((element.kind == GumpElementKind::CheckBox || element.kind == GumpElementKind::Radio) &&
        element.state) {
        ids.push_back(element.id);
    }
}

// Collects in the same children-first order and also across all pages. Unlike switches, entries
// are taken whatever their state, so an empty text is reported with length 0.
void WalkEntries(const GumpElement& element, std::vector<const GumpElement*>& entries) {
    for (const auto& child : element.children) {
        WalkEntries(*child, entries);
    }
    if (element.kind == GumpElementKind::TextEntry) {
        entries.push_back(&element);
    }
}

} // namespace

// The order matters: the layout is parsed first because the page size is measured from its
// elements, and the window is linked last, when its place, size and picture are ready.
GenericGump::GenericGump(int32_t x, int32_t y, const char* layout, std::span<const std::u16string> lines,
                         uint32_t serial, uint32_t typeId)
    : Gump(x, y, nullptr, 1, 1, 1), serial_(serial), typeId_(typeId) {
    AddKind(GumpKind::GenericGump);
    AddKind(GumpKind::ClosedForHouseDesign);
    SetTypeName("generic gump");
    Parse(layout, lines);
    int32_t rememberedX = -1, rememberedY = -1;
    // Places are kept by type id, not by serial, so a new window of the same type opens where the
    // last one was dragged. Both values staying -1 means that nothing is remembered; a place such
    // as -1, 40 still counts.
    GetRememberedGumpPosition(static_cast<int32_t>(typeId_), rememberedX, rememberedY);
    if (rememberedX != -1 || rememberedY != -1) {
        x = rememberedX;
        y = rememberedY;
    }
    // Clamps the server's place and the remembered one alike. The size of 1 by 1 is provisional,
    // as RebuildPage sets the real one next.
    SetBounds(std::clamp(x, -MaxPlace, MaxPlace), std::clamp(y, -MaxPlace, MaxPlace), 1, 1);
    RebuildPage();
    DrawPage();
    Link(nullptr);
}

// The count covers elements at all depths, not just the top level. With 2000 allowed, the 2000th
// is taken and the next one refused.
bool GenericGump::MayAdd(int32_t page) const {
    return page != NoPage && elementCount_ < MaxElements;
}

// Takes ownership in every case: when it returns false, the element is destroyed with the
// parameter, so a caller must not use a pointer it kept.
bool GenericGump::Append(std::unique_ptr<GumpElement> element, int32_t group) {
    if (!MayAdd(element->page)) {
        return false;
    }
    // Taken before the move, which empties the unique_ptr. The element itself stays at the same
    // address.
    GumpElement* created = element.get();
    if (group == 0) {
        elements_.push_back(std::move(element));
    } else {
        GumpElement* holder = FindGroup(elements_, group);
        // An unknown group drops the element and leaves the count and lastCreated_ as they were.
        if (holder == nullptr) {
            return false;
        }
        element->parent = holder;
        holder->children.push_back(std::move(element));
    }
    ++elementCount_;
    lastCreated_ = created;
    return true;
}

namespace {

// shownPage starts as the element's own page, and ShowsChild compares against it. A group on page
// 2 therefore shows its children of pages 0 and 2 until shownPage is changed.
std::unique_ptr<GumpElement> MakeElement(GumpElementKind kind, int32_t x, int32_t y, int32_t width,
                                         int32_t height, int32_t page, int32_t group) {
    auto element = std::make_unique<GumpElement>(kind);
    element->x = x;
    element->y = y;
    element->width = width;
    element->height = height;
    element->page = page;
    element->shownPage = page;
    element->group = group;
    return element;
}

bool ValidArt(int32_t art) {
    return InRange(art, 0, MaxArt);
}

} // namespace

void GenericGump::AddGumpPic(int32_t x, int32_t y, int32_t art, int32_t hue, bool virtue, int32_t page,
                             int32_t group) {
    if (!ValidPlace(x, y) || !ValidArt(art) || !InRange(hue, 0, MaxHue)) {
        return;
    }
    const Size size = GumpArtSize(art);
    std::unique_ptr<GumpElement> element;
    // The virtue item keeps a pointer to its gump because its hover handlers are not passed one.
    // It is a class of its own, so it cannot come from MakeElement.
    if (virtue) {
        auto item = std::make_unique<VirtueGumpItem>();
        item->owner = this;
        element = std::move(item);
    } else {
        element = std::make_unique<GumpElement>(GumpElementKind::Picture);
    }
    element->x = x;
    element->y = y;
    // The size comes from the art rather than the layout, so it is capped here instead of being
    // refused: art 3000 wide gives an element 2048 wide.
    element->width = std::min(size.width, MaxExtent);
    element->height = std::min(size.height, MaxExtent);
    element->page = element->shownPage = page;
    element->group = group;
    element->art = element->secondArt = art;
    element->hue = hue;
    Append(std::move(element), group);
}

void GenericGump::AddTilePic(int32_t x, int32_t y, int32_t art, int32_t hue, int32_t page, int32_t group) {
    if (!ValidPlace(x, y) || !InRange(art, 0, MaxItemArt) || !InRange(hue, 0, MaxHue)) {
        return;
    }
    const Size size = ItemArtSize(art);
    auto element = MakeElement(GumpElementKind::ItemArt, x, y, std::min(size.width, MaxExtent),
                               std::min(size.height, MaxExtent), page, group);
    // Stored without ItemArtBase, just as the layout gave it, although the size was looked up with
    // the base added.
    element->art = art;
    element->hue = hue;
    Append(std::move(element), group);
}

void GenericGump::AddResizePic(int32_t x, int32_t y, int32_t art, int32_t width, int32_t height, int32_t page,
                               int32_t group) {
    // The upper limit leaves room for eight more ids after the first, so art + 8 never exceeds
    // MaxArt.
    if (!ValidPlace(x, y) || !ValidSize(width, height) || !InRange(art, 0, MaxArt - 8)) {
        return;
    }
    auto element = MakeElement(GumpElementKind::Frame, x, y, width, height, page, group);
    element->art = art;
    Append(std::move(element), group);
}

void GenericGump::AddHtml(int32_t x, int32_t y, int32_t width, int32_t height, std::u16string_view text,
                          bool background, bool scrollBar, int32_t colour, int32_t page, int32_t group) {
    // MayAdd is asked early to avoid copying a text that would be refused. Append can still refuse
    // afterwards, when the group is unknown.
    if (!ValidPlace(x, y) || !ValidSize(width, height) || !MayAdd(page)) {
        return;
    }
    auto element = std::make_unique<HtmlGumpElement>();
    element->x = x;
    element->y = y;
    element->width = width;
    element->height = height;
    element->page = element->shownPage = page;
    element->group = group;
    element->text = std::u16string(text);
    HtmlGumpElement* html = element.get();
    // An empty text keeps its element but gets no view, so html->view stays empty and other code
    // must allow for that.
    if (!Append(std::move(element), group) || text.empty()) {
        return;
    }
    uint32_t style = background ? HtmlStyleFramed : HtmlStylePlain;
    if (!scrollBar) {
        style |= HtmlNoScrollBar;
    }
    if (colour == 0) {
        // Colour 0 asks for a default. The bare colour is used only with a scroll bar and no
        // background; the other three combinations take HtmlColourOnBackground. A colour other
        // than 0 is passed on unchanged.
        colour = !scrollBar || background ? HtmlColourOnBackground : HtmlColourBare;
    }
    // The view is made as a child of this gump, and the element holds just a weak reference to it,
    // set after the element has found its place in the tree.
    auto* view = new HtmlView(this, 0, style, false, true);
    view->SetRect(x, y, width, height);
    view->SetText(text, colour);
    html->view = view;
}

void GenericGump::AddCheckerTrans(int32_t x, int32_t y, int32_t width, int32_t height, int32_t page,
                                  int32_t group) {
    if (ValidPlace(x, y) && ValidSize(width, height)) {
        Append(MakeElement(GumpElementKind::CheckerTrans, x, y, width, height, page, group), group);
    }
}

void GenericGump::AddText(int32_t x, int32_t y, int32_t hue, std::u16string_view text, int32_t page,
                          int32_t group) {
    if (!ValidPlace(x, y) || !InRange(hue, 0, MaxHue)) {
        return;
    }
    std::u16string copy(text);
    const Size size = MeasureText(copy);
    // The box is the measured text plus 2 each way, so text of 100 by 14 gives 102 by 16. The cap
    // comes after the addition.
    auto element = MakeElement(GumpElementKind::Text, x, y, std::min(size.width + 2, MaxExtent),
                               std::min(size.height + 2, MaxExtent), page, group);
    element->art = element->hue = hue;
    element->text = std::move(copy);
    Append(std::move(element), group);
}

void GenericGump::AddCroppedText(int32_t x, int32_t y, int32_t width, int32_t height, int32_t hue,
                                 std::u16string_view text, int32_t page, int32_t group) {
    if (!ValidPlace(x, y) || !ValidSize(width, height) || !InRange(hue, 0, MaxHue)) {
        return;
    }
    // Here the box comes from the layout, not from measuring the text, so a long text does not
    // widen the page.
    auto element = MakeElement(GumpElementKind::CroppedText, x, y, width + 2, height + 2, page, group);
    element->art = element->hue = hue;
    element->text = std::u16string(text);
    Append(std::move(element), group);
}

void GenericGump::AddTextEntry(int32_t x, int32_t y, int32_t width, int32_t height, int32_t hue,
                               int32_t entryId, std::u16string_view text, int32_t page, int32_t group) {
    if (!ValidPlace(x, y) || !ValidSize(width, height) || !InRange(hue, 0, MaxHue)) {
        return;
    }
    // Counted afresh through the whole tree, since entries may sit inside groups. Entries on all
    // pages count, because the reply carries them all; the hundredth is accepted and the next one
    // dropped.
    size_t entries = 0;
    for (const auto& element : elements_) {
        std::vector<const GumpElement*> found;
        WalkEntries(*element, found);
        entries += found.size();
    }
    if (entries >= MaxTextEntries) {
        return;
    }
    auto element = MakeElement(GumpElementKind::TextEntry, x, y, width + 2, height + 2, page, group);
    element->art = element->hue = hue;
    element->id = entryId;
    element->text = std::u16string(text);
    GumpElement* entry = element.get();
    // The first entry that is really added becomes active and takes the keyboard. focusTaken_ then
    // stays set, so later entries do not steal it; a refused entry leaves the flag clear for the
    // next one.
    if (Append(std::move(element), group) && !focusTaken_) {
        focusTaken_ = true;
        SetKeyboardFocus(this);
        entry->state = true;
        activeEntry_ = entry;
    }
}

void GenericGump::AddButton(int32_t x, int32_t y, int32_t normalArt, int32_t pressedArt, int32_t type,
                            int32_t param, int32_t buttonId, int32_t page, int32_t group) {
    if (!ValidPlace(x, y) || !ValidArt(normalArt) || !ValidArt(pressedArt)) {
        return;
    }
    // The clickable area follows the normal art, so it stays the same while the button shows its
    // pressed art.
    const Size size = GumpArtSize(normalArt);
    auto element = MakeElement(GumpElementKind::Button, x, y, std::min(size.width, MaxExtent),
                               std::min(size.height, MaxExtent), page, group);
    element->art = normalArt;
    element->secondArt = pressedArt;
    // A type other than 0 makes a reply button, whatever param is. Type 0 with param 3 makes a
    // button that switches pages and keeps 3 in value; with both 0 the button has no action flag.
    element->flags = type != 0 ? GumpButtonReplies : (param != 0 ? GumpButtonSwitchesPage : 0);
    element->id = buttonId;
    element->value = param;
    Append(std::move(element), group);
}

namespace {

std::unique_ptr<GumpElement> MakeSwitch(GumpElementKind kind, int32_t x, int32_t y, int32_t offArt,
                                        int32_t onArt, bool on, int32_t switchId, int32_t page,
                                        int32_t group) {
    // Measured from the off art even when the switch starts on, so the area does not depend on its
    // state.
    const Size size = GumpArtSize(offArt);
    auto element = MakeElement(kind, x, y, std::min(size.width, GenericGump::MaxExtent),
                               std::min(size.height, GenericGump::MaxExtent), page, group);
    element->art = offArt;
    element->secondArt = onArt;
    element->state = on;
    element->value = on ? 1 : 0;
    element->id = switchId;
    return element;
}

} // namespace

void GenericGump::AddCheckbox(int32_t x, int32_t y, int32_t offArt, int32_t onArt, bool on, int32_t switchId,
                              int32_t page, int32_t group) {
    if (ValidPlace(x, y) && ValidArt(offArt) && ValidArt(onArt)) {
        Append(MakeSwitch(GumpElementKind::CheckBox, x, y, offArt, onArt, on, switchId, page, group), group);
    }
}

void GenericGump::AddRadio(int32_t x, int32_t y, int32_t offArt, int32_t onArt, bool on, int32_t switchId,
                           int32_t page, int32_t group) {
    if (ValidPlace(x, y) && ValidArt(offArt) && ValidArt(onArt)) {
        Append(MakeSwitch(GumpElementKind::Radio, x, y, offArt, onArt, on, switchId, page, group), group);
    }
}

void GenericGump::AddTiledPic(int32_t x, int32_t y, int32_t width, int32_t height, int32_t art, int32_t page,
                              int32_t group) {
    if (ValidPlace(x, y) && ValidSize(width, height) && ValidArt(art)) {
        auto element = MakeElement(GumpElementKind::TiledPicture, x, y, width, height, page, group);
        element->art = art;
        Append(std::move(element), group);
    }
}

// Goes straight into elements_, so it neither counts toward MaxElements nor becomes lastCreated_.
// Page 0 makes it take part on all pages, and its size of 0 adds nothing to the extent until the
// caller fills it in. The gump owns it; the caller gets a plain pointer.
GumpElement* GenericGump::AddVirtueTip() {
    auto element = MakeElement(GumpElementKind::Text, 0, 0, 0, 0, 0, 0);
    element->framed = true;
    GumpElement* tip = element.get();
    elements_.push_back(std::move(element));
    return tip;
}

void GenericGump::SendReply(int32_t buttonId) {
    // Without a serial or a connection nothing is sent, and callers that close the window
    // afterwards still do so.
    if (serial_ == 0 || TheMainConnection() == nullptr) {
        return;
    }
    // Gathered before anything is written, because each count goes into the packet ahead of its
    // items.
    std::vector<int32_t> switches;
    std::vector<const GumpElement*> entries;
    for (const auto& element : elements_) {
        WalkSwitches(*element, switches);
        WalkEntries(*element, entries);
    }
    PacketWriter packet;
    packet.Begin(ReplyPacketId);
    packet.WriteUInt32(serial_);
    packet.WriteUInt32(typeId_);
    packet.WriteUInt32(static_cast<uint32_t>(buttonId));
    packet.WriteUInt32(static_cast<uint32_t>(switches.size()));
    for (const int32_t id : switches) {
        packet.WriteUInt32(static_cast<uint32_t>(id));
    }
    packet.WriteUInt32(static_cast<uint32_t>(entries.size()));
    for (const GumpElement* entry : entries) {
        // Counted in 16-bit units and cut at GumpEntryMaxLength: a text of 300 sends length 239
        // and its first 239 units. The length written and the loop must use the same value, or the
        // rest of the packet shifts.
        const size_t length = std::min(entry->text.size(), GumpEntryMaxLength);
        packet.WriteUInt16(static_cast<uint16_t>(entry->id));
        packet.WriteUInt16(static_cast<uint16_t>(length));
        for (size_t i = 0; i < length; ++i) {
            packet.WriteUInt16(static_cast<uint16_t>(entry->text[i]));
        }
    }
    SendPacket(packet);
}

void GenericGump::CloseIfType(uint32_t typeId, int32_t buttonId) {
    // A window already closed is passed over, so it does not reply a second time. The reply goes
    // out before Close, while the elements it reads are still in place.
    if (typeId == typeId_ && !IsClosed()) {
        SendReply(buttonId);
        Close();
    }
}

void GenericGump::DrawElement(GumpElement& element) {
    if (element.IsHtml()) {
        static_cast<HtmlGumpElement&>(element).ShowView(true);
    }
    element.Draw(*this);
}

// The reference is to the one shared picture, so a later call wipes and resizes what an earlier
// caller got. Finish with it before drawing another element that may ask for it.
Image16& GenericGump::ScratchPicture(int32_t width, int32_t height, PixelLayout layout) {
    scratch_.width = static_cast<uint16_t>(width);
    scratch_.height = static_cast<uint16_t>(height);
    scratch_.layout = layout;
    // Every pixel of the size asked for is cleared: nothing of the element drawn before shows through.
    scratch_.pixels.assign(static_cast<size_t>(scratch_.width) * scratch_.height, 0);
    return scratch_;
}

Size GenericGump::PageExtent() const {
    // Starting at 1 by 1 gives even an empty page a picture of one pixel. An element at x 300 and
    // 200 wide raises the width to 500.
    Size extent{1, 1};
    for (const auto& element : elements_) {
        if (TakesPart(*element)) {
            GrowToShownExtent(*element, extent);
        }
    }
    return {std::min(extent.width, 2 * MaxExtent), std::min(extent.height, 2 * MaxExtent)};
}

// SetCurrentPage only stores the number, so a page turn needs this call to take effect. The window
// keeps its left and top and changes only in size.
void GenericGump::RebuildPage() {
    // The size and the views follow at once (hit tests and placement read them); the picture is drawn
    // when the window is next shown, once however many changes came before.
    const Size extent = PageExtent();
    SetBounds(Left(), Top(), extent.width, extent.height);
    SetRowStride(extent.width);
    ShowPageViews();
    pageDrawn_ = false;
}

const Image16* GenericGump::PagePicture() {
    if (!pageDrawn_) {
        DrawPage();
    }
    return LayerPicture(0);
}

void GenericGump::DrawPage() {
    // Set before the drawing, so that a RebuildPage made by an element while it draws marks the
    // page stale again instead of being overwritten.
    pageDrawn_ = true;
    // The picture is made once at the size of everything the page shows, and never copied.
    const Size extent = PageExtent();
    SetBounds(Left(), Top(), extent.width, extent.height);
    SetRowStride(extent.width);
    const PixelLayout layout = TheOptionValues().use565 ? PixelLayout::Rgb565 : PixelLayout::Rgb555;
    Image16* picture = LayerPicture(0);
    // The picture is reused only when size and pixel layout both match, and then it must be
    // cleared, or the old page would show through the gaps. CreateLayerPicture is given no size,
    // so the bounds and stride are set before it.
    if (picture != nullptr && picture->width == extent.width && picture->height == extent.height &&
        picture->layout == layout) {
        std::fill(picture->pixels.begin(), picture->pixels.end(), uint16_t{0});
    } else {
        CreateLayerPicture(0);
    }
    std::vector<GumpElement*> snapshot;
    snapshot.reserve(elements_.size());
    for (const auto& element : elements_) {
        snapshot.push_back(element.get());
    }
    // Elements are painted in list order, so a later one covers an earlier one where they overlap.
    for (GumpElement* element : snapshot) {
        if (TakesPart(*element)) {
            DrawElement(*element);
        } else {
            HideViews(*element);
        }
    }
}

void GenericGump::ShowPageViews() {
    for (const auto& element : elements_) {
        if (TakesPart(*element)) {
            ShowViewsOfShown(*element);
        } else {
            HideViews(*element);
        }
    }
}

// The page is brought up to date first, so a caller reading pixels directly does not get a stale
// picture.
uint16_t* GenericGump::GetPixels() {
    PagePicture();
    return Gump::GetPixels();
}

void GenericGump::Draw(Painter& painter) {
    // A hidden window is not painted here; its stale mark stays until it is shown or its picture
    // is asked for.
    if (IsVisible()) {
        PagePicture();
    }
    Gump::Draw(painter);
}

void GenericGump::EndTextEntry() {
    // Does nothing without an active entry, so repeated calls cost no redraw. It is also the
    // handler for losing the keyboard focus.
    if (activeEntry_ != nullptr) {
        activeEntry_->state = false;
        activeEntry_ = nullptr;
        RebuildPage();
    }
}

// Only elements of the current page catch the pointer, so the empty space between them does not
// belong to the window. Element places are read, not pixels, so a stale picture does not matter.
bool GenericGump::HitTest(int32_t x, int32_t y) const {
    for (const auto& element : elements_) {
        if (TakesPart(*element) && element->HitTest(x, y) != nullptr) {
            return true;
        }
    }
    return false;
}

Gump* GenericGump::ChildAtPoint(int32_t x, int32_t y, Gump* excluded) {
    for (Gump* child = FirstChild(); child != nullptr; child = child->NextSibling()) {
        if (child == excluded || !child->IsVisible()) {
            continue;
        }
        // Children such as HTML views are asked before the gump's own elements, with the point
        // moved into their coordinates: 120, 80 over a child at 100, 50 becomes 20, 30.
        if (Gump* found = child->ChildAtPoint(x - child->Left(), y - child->Top(), excluded)) {
            return found;
        }
    }
    return HitTest(x, y) ? this : nullptr;
}

void GenericGump::OnLButtonDown(int32_t x, int32_t y) {
    BringToFront(false);
    leftPressed_ = true;
    // The press point is kept for the release and for dragging, which both measure from it.
    pressX_ = x;
    pressY_ = y;
    ForEachTakingPart(*this, [&](GumpElement& element) {
        GumpElement* hit = element.HitTest(x, y);
        // The element hit may be a child of the one visited. One that returns true lets the press
        // go on to later elements below the same point; false ends the walk.
        return hit == nullptr || hit->OnMouseDown(x, y, *this);
    });
}

void GenericGump::OnLButtonUp(int32_t x, int32_t y) {
    leftPressed_ = false;
    ForEachTakingPart(*this, [&](GumpElement& element) {
        // Looks up the element by where the press began, so it hears of the release even when the
        // pointer has left it. The release point is passed along so that the element can tell the
        // difference.
        GumpElement* hit = element.HitTest(pressX_, pressY_);
        return hit == nullptr || hit->OnMouseUp(x, y, *this);
    });
    ReleaseMouseCapture(this);
}

void GenericGump::OnRButtonUp(int32_t, int32_t) {
    ReleaseMouseCapture(this);
    // A window that is not closable still lets go of the mouse but otherwise ignores the click.
    // Closing this way replies with button id 0.
    if (closable_) {
        SendReply(0);
        Close();
    }
}

void GenericGump::OnMouseDrag(int32_t x, int32_t y) {
    // While an element is held as pressed, the drag belongs to it and the window stays put.
    if (!movable_ || !leftPressed_ || pressed_ != nullptr) {
        return;
    }
    // The coordinates are relative to the window, so the press point needs no update as the window
    // follows. Pressed at 10, 10 with the pointer now at 15, 12, it moves by 5, 2.
    MoveBy(x - pressX_, y - pressY_, true);
    RememberGumpPosition(static_cast<int32_t>(typeId_), Left(), Top());
}

void GenericGump::OnMouseHover(int32_t x, int32_t y) {
    LastHover& last = ContextObject<LastHover>();
    if (x == last.x && y == last.y) {
        return;
    }
    last = {x, y};
    Gump::OnMouseHover(x, y);
    // Copied because entering a virtue picture may add its tip to elements_, which would break a
    // loop running over the list itself.
    std::vector<GumpElement*> snapshot;
    snapshot.reserve(elements_.size());
    for (const auto& element : elements_) {
        snapshot.push_back(element.get());
    }
    for (GumpElement* element : snapshot) {
        // Unlike a click, this does not stop at the first hit: the remaining elements must be told
        // that the pointer is not on them. An element off the current page is told the same, so
        // its hover ends after a page turn.
        GumpElement* hit = TakesPart(*element) ? element->HitTest(x, y) : nullptr;
        if (hit != nullptr) {
            hit->SetHover(x, y);
        } else {
            element->SetHover(-1, -1);
        }
    }
}

void GenericGump::OnKey(int key) {
    if (activeEntry_ != nullptr) {
        activeEntry_->OnKey(key, *this);
    }
}

WideString GenericGump::GetTooltipText(int32_t x, int32_t y) {
    // Changes x and y in place, as the point arrives in screen coordinates and the elements are
    // placed relative to the window.
    ScreenToLocal(x, y);
    for (const auto& element : elements_) {
        if (!TakesPart(*element)) {
            continue;
        }
        const GumpElement* hit = element->HitTest(x, y);
        // An element without a tooltip does not end the search, so one later in the list under the
        // same point can still answer. After the elements come the window's own tooltip id, then
        // its art id, and last an empty text.
        if (hit != nullptr && hit->tooltipId != NoTooltipId) {
            return GetGumpArtTooltip(hit->tooltipId);
        }
    }
    if (TooltipId() != NoTooltipId) {
        return GetGumpArtTooltip(TooltipId());
    }
    if (ArtId() != NoArtId) {
        return GetGumpArtTooltip(ArtId());
    }
    return WideString();
}
