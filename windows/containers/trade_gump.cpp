/*
 * Shows a trade with another player and relays the player's clicks to the server. The container
 * views and accept boxes are children held by weak handle, so one that has gone is noticed instead
 * of followed. Accepting and cancelling go out as packets naming the own container, and the accept
 * states come back through SetTradeChecks. The partner's mobile keeps a handle to the window, set
 * on construction and cleared on closing, by which OpenTradeWindow finds and replaces an earlier
 * trade.
 */
#include "windows/containers/trade_gump.h"

#include "gfx/painter.h"
#include "gfx/span_painters.h"
#include "net/account_session.h"
#include "net/builders/trade_builders.h"
#include "net/connection_registry.h"
#include "net/packet_fields.h"
#include "resources/ascii_font.h"
#include "resources/gump_art.h"
#include "ui/menu_bar_clearance.h"
#include "ui/mouse_capture.h"
#include "ui/toggle_control.h"
#include "windows/containers/container_gump.h"
#include "windows/server/server_requested_windows.h"
#include "world/container.h"
#include "world/game_window_requests.h"
#include "world/mobile.h"
#include "world/object_lookup.h"
#include "world/world_model.h"

namespace {

constexpr uint8_t CancelAction = 1;
constexpr uint8_t AcceptAction = 2;
constexpr Point OwnViewPlace{46, 88};
constexpr Point PartnerViewPlace{192, 71};
constexpr Point OwnBoxPlace{52, 29};
constexpr Point PartnerBoxPlace{266, 160};
constexpr int32_t OwnNameLeft = 84;
constexpr int32_t PartnerNameRight = 260;
constexpr int32_t OwnNameTop = 40;
constexpr int32_t PartnerNameTop = 170;

Size ArtSize(int32_t art) {
    Size size;
    GetGumpArtSize(art, &size.width, &size.height);
    return size;
}

// The container serial tells the server which trade is meant. The value is the wanted state, 1 or
// 0, when accepting and 0 when cancelling.
void SendTradeAction(uint8_t action, uint32_t container, uint32_t value) {
    PacketWriter packet(32);
    BuildTradeActionPacket(packet, action, container, value);
    SendPacket(packet);
}

// Gives null for a serial that is unknown or names no container. The trade window opens all the
// same, without that view.
ContainerGump* MakeView(Gump* window, Point place, uint32_t serial) {
    DynamicObject* object = FindObjectBySerial(serial);
    if (object == nullptr || !object->IsContainer()) {
        return nullptr;
    }
    const Size area = ArtSize(TradeGump::ContainerAreaArt);
    auto* view = new ContainerGump(place.x, place.y, window, object, 1, area.width, area.height, NoArtId, 1);
    view->Link(window);
    return view;
}

ToggleControl* MakeBox(Gump* window, Point place) {
    auto* box = new ToggleControl(place.x, place.y, TradeGump::UncheckedArt, TradeGump::CheckedArt,
                                  TradeGump::NameFont, TradeGump::NameHue, "", false,
                                  TradeGump::DisabledUncheckedArt, TradeGump::DisabledCheckedArt);
    box->Link(window);
    return box;
}

// Gives 0 for a window that is not a trade window.
uint32_t TradeContainerSerialOf(const Gump* window) {
    const auto* trade = gump_cast<TradeGump>(window);
    return trade != nullptr ? trade->OwnContainerSerial() : 0;
}

} // namespace

TradeGump::TradeGump(Mobile* partner, uint32_t ownContainer, uint32_t partnerContainer,
                     std::string partnerName)
    : Gump(0, 0, partner, 1, ArtSize(BackgroundArt).width, ArtSize(BackgroundArt).height), partner_(partner),
      ownContainer_(ownContainer), partnerName_(std::move(partnerName)) {
    AddKind(GumpKind::TradeGump);
    AddKind(GumpKind::ClosedForHouseDesign);
    SetTypeName("trade gump");
    SetClosedByCloseAll(false);
    SetArtId(BackgroundArt);
    // Cut at the first NUL or after 30 characters, whichever comes first. Without a NUL, find
    // returns npos, the largest value, so the minimum picks 30.
    partnerName_ = partnerName_.substr(0, std::min(partnerName_.find('\0'), MaxNameLength));
    if (partner != nullptr) {
        partner->tradeWindow = Weak<Gump>(this);
    }
    ownView_ = MakeView(this, OwnViewPlace, ownContainer);
    partnerView_ = MakeView(this, PartnerViewPlace, partnerContainer);
    ownBox_ = MakeBox(this, OwnBoxPlace);
    ToggleControl* partnerBox = MakeBox(this, PartnerBoxPlace);
    // The partner's box is display only; its state changes through SetAccepted.
    partnerBox->SetDisabled(true);
    partnerBox_ = partnerBox;
    DrawBackground();
}

// Painted once, at construction. Both names are part of the picture, while the boxes are controls
// of their own, so a changed accept state needs no repaint here.
void TradeGump::DrawBackground() {
    Image16* picture = CreateLayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    Painter painter(picture->View());
    DrawGumpArt(painter, Blit_CopyKeyed, BackgroundArt, 0, 0);
    // Without the font the background stays, just without names.
    if (!AsciiFont::IsLoaded(NameFont)) {
        return;
    }
    int32_t width = 0, height = 0, baseline = 0;
    // The player's side is named by the character played, as the bill is signed.
    if (const char* ownName = TheAccountSession().CharacterName; ownName[0] != '\0') {
        AsciiFont::MeasureText(NameFont, "Aq", &width, &height, &baseline);
        AsciiFont::DrawText(painter, OwnNameLeft, OwnNameTop + baseline, NameFont, NameHue, ownName);
    }
    if (!partnerName_.empty()) {
        AsciiFont::MeasureText(NameFont, partnerName_.c_str(), &width, &height, &baseline);
        // Right-aligned by the measured width: a name 70 wide starts at 190 and ends at 260.
        AsciiFont::DrawText(painter, PartnerNameRight - width, PartnerNameTop + baseline, NameFont, NameHue,
                            partnerName_.c_str());
    }
}

void TradeGump::SetAccepted(bool own, bool partner) {
    if (ToggleControl* box = ownBox_.Get()) {
        box->SetChecked(own);
    }
    if (ToggleControl* box = partnerBox_.Get()) {
        box->SetChecked(partner);
    }
}

bool TradeGump::HitTest(int32_t x, int32_t y) const {
    const Image16* picture = CurrentPicture();
    // Pixel value 0 counts as see-through, so the empty parts of the artwork do not take the
    // mouse.
    return IsVisible() && picture != nullptr && picture->PixelAt(x, y) != 0;
}

void TradeGump::OnLButtonDown(int32_t x, int32_t y) {
    BringToFront(false);
    pressed_ = true;
    pressX_ = x;
    pressY_ = y;
}

void TradeGump::OnLButtonUp(int32_t, int32_t) {
    pressed_ = false;
    ReleaseMouseCapture(this);
}

void TradeGump::OnMouseDrag(int32_t x, int32_t y) {
    if (pressed_) {
        // The press point is kept as it is: once the window has moved by the difference, the
        // pointer is over that same point again.
        MoveBy(x - pressX_, y - pressY_, true);
    }
}

// False when the own view was never made, has closed, or has lost its container object. Accepting
// then does nothing, and a right click closes the window directly.
bool TradeGump::OwnSideLive() const {
    const ContainerGump* view = ownView_.Get();
    return view != nullptr && view->Owner() != nullptr;
}

// The box has flipped itself already: the flip is only asked of the server, and the box shows the
// old state until the server's update says otherwise.
void TradeGump::OnChildChanged(Gump* child) {
    ToggleControl* box = ownBox_.Get();
    // A change in any child other than the own box is ignored. The null test matters when the box
    // is gone, as a null child would otherwise match it.
    if (child != box || box == nullptr || !OwnSideLive() || TheMainConnection() == nullptr) {
        return;
    }
    // Read before the box is put back. Clicking an unchecked box makes this true, sends 1 and
    // leaves the box unchecked until SetAccepted checks it.
    const bool wanted = box->IsChecked();
    SendTradeAction(AcceptAction, ownContainer_, wanted ? 1 : 0);
    box->SetChecked(!wanted);
}

void TradeGump::OnRButtonUp(int32_t, int32_t) {
    ReleaseMouseCapture(this);
    // While the own side is live, a right click only asks the server to cancel, and the window
    // stays open here.
    if (OwnSideLive()) {
        SendTradeAction(CancelAction, ownContainer_, 0);
        return;
    }
    Close();
}

void TradeGump::OnClosing() {
    for (Weak<ContainerGump>* view : {&ownView_, &partnerView_}) {
        if (ContainerGump* shown = view->Get()) {
            // The handle is emptied before the view closes, so whatever runs during that close
            // already finds it gone.
            view->Reset();
            shown->Close();
        }
    }
    // Cleared only if it still points at this window, so that closing an old trade cannot cut the
    // link to a newer one.
    if (Mobile* partner = partner_.Get(); partner != nullptr && partner->tradeWindow.Get() == this) {
        partner->tradeWindow.Reset();
    }
}

TradeGump* TradeGumpOfContainerWindow(Gump* containerWindow) {
    if (containerWindow == nullptr) {
        return nullptr;
    }
    if (auto* trade = gump_cast<TradeGump>(containerWindow)) {
        return trade;
    }
    // A view made by MakeView has the trade window as its parent. A container window with another
    // kind of parent gives null.
    return containerWindow->Is(ContainerGump::kKind) ? gump_cast<TradeGump>(containerWindow->Parent())
                                                     : nullptr;
}

void OpenTradeWindow(Mobile* partner, uint32_t firstContainer, uint32_t secondContainer,
                     const std::string& name) {
    if (partner == nullptr) {
        return;
    }
    // A second start with the same partner replaces the first window rather than orphaning it.
    if (Gump* old = partner->tradeWindow.Get()) {
        // The link is dropped first, so the old window's OnClosing finds nothing of its own to
        // clear. Close does not pass through OnRButtonUp, so that handler's cancel request is not
        // sent.
        partner->tradeWindow.Reset();
        old->Close();
    }
    auto* trade = new TradeGump(partner, firstContainer, secondContainer, name);
    trade->Link(nullptr);
    PlaceBelowMenuBar(*trade);
}

void SetTradeChecks(Gump* tradeWindow, bool first, bool second) {
    if (auto* trade = gump_cast<TradeGump>(tradeWindow)) {
        trade->SetAccepted(first, second);
    }
}

void InstallTradeWindowHooks() {
    // Through this hook the world model can ask for the container without knowing the window
    // class.
    TheGameWindowRequests().tradeWindowContainerSerial = TradeContainerSerialOf;
}
