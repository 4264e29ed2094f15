/*
 * Turns the player's use, lift and name requests on an object into server packets and window
 * requests. Using an object records it as the last one used, then raises a map's window, starts a
 * targeted command for a scroll, or sends a use packet. Lifting either stops at an amount window
 * or copies the item into the world model's lifted record, releases the item and builds the packet
 * from that record, so the copy has to come before the release.
 */
#include "core/call_hook.h"
#include "net/builders/action_builders.h"
#include "net/connection_registry.h"
#include "net/packet_fields.h"
#include "platform/display.h"
#include "resources/language.h"
#include "resources/tile_data.h"
#include "world/container.h"
#include "world/game_window_requests.h"
#include "world/item_events.h"
#include "world/object_gone.h"
#include "world/object_use.h"
#include "world/overhead_text_requests.h"
#include "world/pointer_requests.h"
#include "world/world_model.h"

#include <array>

namespace {

constexpr int32_t AmountWindowId = 49;
constexpr uint16_t NameHue = 995;
constexpr uint16_t NameFont = 3;
// Text commands a scroll starts: sent at once, after a location, after an object.
constexpr int ScrollSentAtOnce = 0;
constexpr int ScrollTargetsLocation = 1;
constexpr int ScrollTargetsObject = 2;

void SendUseRequest(uint32_t serial) {
    PacketWriter packet(8);
    BuildUseObjectPacket(packet, serial);
    SendPacket(packet);
}

// The kind of text command a scroll graphic starts, -1 for none.
int ScrollCommandKind(uint16_t graphic) {
    switch (graphic) {
    case 3829:
    case 3830:
    case 3833:
        return ScrollSentAtOnce;
    case 3827:
    case 3828:
        return ScrollTargetsLocation;
    case 899:
    case 3831:
    case 3832:
        return ScrollTargetsObject;
    // A graphic not listed here takes the plain use path in UseObject, even one that
    // IsScrollGraphic accepts, such as 7981.
    default:
        return -1;
    }
}

void RememberLift(const DynamicObject& object, uint16_t amount) {
    LiftedItemRecord& lifted = TheWorldModel().LiftedItemState;
    // Clearing first leaves the holder, layer and container fields at their defaults for an item
    // lying on the ground, with nothing left over from an earlier lift.
    lifted = {};
    lifted.x = object.x;
    lifted.y = object.y;
    lifted.z = object.z;
    lifted.serial = object.Serial();
    lifted.graphic = object.graphic;
    lifted.displayedGraphic = object.displayedGraphic;
    lifted.graphicIncrement = object.graphicIncrement;
    lifted.hue = object.hue;
    lifted.drawHue = object.drawHue;
    // For a stack of 50, amount 0 records 50 and amount 20 records 20.
    lifted.amount = amount != 0 ? amount : object.amount;
    lifted.statusFlags = object.statusFlags;
    lifted.tileFlags = object.GetTileFlags();
    if (const Container* holder = object.Owner()) {
        // A worn item records its wearer and layer, any other owned item just the serial of what
        // holds it.
        if (holder->IsMobile() && object.IsEquipped()) {
            lifted.holderSerial = holder->Serial();
            lifted.layer = object.layer;
        } else {
            lifted.containerSerial = holder->Serial();
        }
    }
}

} // namespace

void UseObject(StaticObject* object) {
    // The downcast below relies on this test, which lets only transient objects through.
    if (object == nullptr || !object->IsTransient()) {
        return;
    }
    auto* item = static_cast<DynamicObject*>(object);
    // Recorded before the branches, so maps and scrolls count as the last object used too.
    TheWorldModel().LastObjectUsed = {item->Serial(), item->graphic};
    if (item->IsMapItem()) {
        // The server is asked for the map only when the hook reports that no window came to the
        // front.
        if (!CallHook(&GameWindowRequests::bringObjectWindowToFront, item)) {
            SendUseRequest(item->Serial());
        }
        return;
    }
    if (const int kind = ScrollCommandKind(item->graphic); kind >= 0) {
        CallHook(&PointerRequests::beginTargetedCommand, "scroll", kind, static_cast<int>(item->Serial()));
        return;
    }
    SendUseRequest(item->Serial());
}

void PickUpObject(DynamicObject* object, uint16_t amount) {
    if (object == nullptr || !object->IsReachable()) {
        return;
    }
    // Both conditions count: an amount above 1 on a tile without the stackable flag is lifted
    // without asking.
    const bool isStack = object->amount > 1 && (object->GetTileFlags() & TileFlags::Stackable) != 0;
    if (amount == 0 && isStack && !platform::TheDisplay().IsKeyDown(platform::vk::Shift)) {
        if (Gump* amountWindow = CallHook(&GameWindowRequests::openGumpById, object, AmountWindowId)) {
            CallHook(&GameWindowRequests::followPointerWithAmountWindow, amountWindow);
            CallHook(&PointerRequests::setMouseCapture, amountWindow);
        }
        // Nothing has been lifted or sent at this point. The later call with a chosen amount, say
        // 20, skips this branch.
        return;
    }
    RememberLift(*object, amount);
    WorldModel& model = TheWorldModel();
    // The record belongs to the world model, so this reference still holds after the object is
    // released.
    const LiftedItemRecord& lifted = model.LiftedItemState;
    // A weak handle, because the window could go away during the event or the release below. It
    // stays empty for a worn item and for one on the ground.
    Weak<Gump> holderWindow;
    if (const Container* holder = object->Owner(); holder != nullptr && !object->IsEquipped()) {
        holderWindow = holder->window;
    }
    // Raised while the object still exists, so that listeners can let go of it before the release.
    ObjectGone().Emit(object);
    object->Release();
    if (Gump* window = holderWindow.Get()) {
        ItemLiftedOutOfWindow().Emit(window);
    }
    model.ItemLiftPending = true;
    PacketWriter packet(8);
    BuildLiftItemPacket(packet, lifted.serial, lifted.amount);
    SendPacket(packet);
    CallHook(&GameWindowRequests::createDragWindow);
}

void ShowStaticObjectName(StaticObject* object) {
    if (object == nullptr || object->IsTransient() || object->OverheadTextCount() > 0) {
        return;
    }
    const std::u16string name = object->GetLocalizedName();
    // The text pointer lives only as long as the local string, so it is good for the length of
    // this call.
    CallHook(&OverheadTextRequests::showUnicodeOverheadText, object, name.c_str(), NameHue, NameFont,
             GetLanguageCode(), WorldTextKind::ObjectName);
}
