/*
 * Handles presses and hovering on a virtue item. Two presses within the double-click time send a
 * reply packet with the player's serial and the item's art, while hovering shows a localised label
 * in a tip. The tip belongs to the owner gump and is reused between hovers, and the page is
 * rebuilt after each change to it.
 */
#include "ui/generic_gump.h"

#include "core/ticks.h"
#include "net/connection_registry.h"
#include "net/packet_fields.h"
#include "platform/display.h"
#include "resources/cliloc.h"
#include "ui/generic_gump_parts.h"
#include "world/mobile.h"
#include "world/world_model.h"

#include <algorithm>
#include <string>

using namespace generic_gump_parts;

namespace {

constexpr uint32_t VirtueReplyType = 461;
constexpr int32_t VirtueClilocBase = 1051000;
constexpr int32_t VirtueTipCentreX = 155;
constexpr int32_t VirtueTipCentreY = 165;

} // namespace

bool VirtueGumpItem::OnMouseDown(int32_t, int32_t, GenericGump&) {
    const uint32_t now = CurrentTick();
    // A negative lastClick means no press is pending. Resetting it after a pair makes a third
    // quick press start a new pair instead of sending again.
    if (lastClick >= 0 &&
        ElapsedTicks(now, static_cast<uint32_t>(lastClick)) <= platform::TheDisplay().DoubleClickTimeMs()) {
        lastClick = -1;
        const PlayerMobile* player = ThePlayer();
        if (player != nullptr && TheMainConnection() != nullptr) {
            PacketWriter packet;
            packet.Begin(ReplyPacketId);
            packet.WriteUInt32(player->Serial());
            packet.WriteUInt32(VirtueReplyType);
            packet.WriteUInt32(static_cast<uint32_t>(art));
            SendPacket(packet);
        }
    } else {
        lastClick = now;
    }
    return false;
}

void VirtueGumpItem::OnHoverEnter(int32_t, int32_t) {
    if (owner == nullptr) {
        return;
    }
    std::u16string label = u"INVALID";
    for (size_t row = 0; row < std::size(VirtueArtTable); ++row) {
        if (VirtueArtTable[row].art != art) {
            continue;
        }
        // Level stays 0 when no hue matches. Row 2 with its second hue gives level 2, so the
        // cliloc number is 1051000 + 2 + 16 = 1051018.
        int32_t level = 0;
        for (int32_t i = 0; i < 3; ++i) {
            if (VirtueArtTable[row].levelHues[i] == hue) {
                level = i + 1;
            }
        }
        WideString text;
        GetCliloc(text, VirtueClilocBase + static_cast<int32_t>(row) + 8 * level, 1);
        label = u" " + std::u16string(text.c_str() != nullptr ? text.c_str() : u"");
        break;
    }
    if (tip == nullptr) {
        tip = owner->AddVirtueTip();
    }
    if (tip == nullptr) {
        return;
    }
    tip->text = label;
    const Size size = MeasureText(label);
    tip->width = std::min(size.width + 8, GenericGump::MaxExtent);
    tip->height = std::min(size.height + 4, GenericGump::MaxExtent);
    // A tip 100 wide starts at x 105; one wider than 310 would start left of the gump and is held
    // at 0.
    tip->x = std::max(0, VirtueTipCentreX - tip->width / 2);
    tip->y = std::max(0, VirtueTipCentreY - tip->height / 2);
    tip->hue = hue;
    owner->RebuildPage();
}

void VirtueGumpItem::OnHoverLeave(int32_t, int32_t) {
    if (owner == nullptr || tip == nullptr) {
        return;
    }
    // The tip is emptied rather than removed, so the pointer stays usable for the next hover.
    tip->text.clear();
    tip->width = 0;
    tip->height = 0;
    owner->RebuildPage();
}
