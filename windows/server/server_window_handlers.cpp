/*
 * Decodes packets in which the server describes a window and opens that window. The handlers read
 * their fields in wire order and check them before anything opens, so a cut-off packet returns
 * Malformed with nothing shown. The hue picker and the sign first look for a window already open
 * for the same object, and report Handled if there is one. The web page handler opens no browser
 * itself: it leaves the address with WebPageOffer, along with the callback to run later.
 */
#include "windows/server/server_window_handlers.h"

#include "core/call_hook.h"
#include "core/ticks.h"
#include "core/wide_text.h"
#include "display/display_backend.h"
#include "display/system_lines.h"
#include "net/builders/text_builders.h"
#include "net/builders/trade_builders.h"
#include "net/connection_registry.h"
#include "net/network_state.h"
#include "net/packet_fields.h"
#include "platform/browser.h"
#include "ui/application_requests.h"
#include "ui/gump.h"
#include "ui/hue_picker_gump.h"
#include "windows/desktop/window_packet_fields.h"
#include "windows/server/server_requested_windows.h"
#include "windows/server/web_page_offer.h"
#include "world/dynamic_object.h"
#include "world/object_lookup.h"

#include <string>
#include <vector>

PacketStatus HandleMenuPacket(PacketReader& packet) {
    const uint32_t serial = packet.ReadUInt32();
    const uint16_t menuId = packet.ReadUInt16();
    const std::string title = ReadByteCountedText(packet);
    const uint8_t count = packet.ReadByte();
    std::vector<MenuChoice> choices;
    // The loop stops at the first failed read, so a count larger than the data adds one spare
    // entry at most, and the Malformed return below discards it with the rest.
    for (uint8_t i = 0; i < count && !packet.IsBad(); ++i) {
        MenuChoice choice;
        choice.graphic = packet.ReadUInt16();
        choice.hue = packet.ReadUInt16();
        choice.text = ReadByteCountedText(packet);
        choices.push_back(std::move(choice));
    }
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    // The first choice decides for the whole list: a nonzero graphic there opens the object
    // picker, whatever the later choices hold. An empty list becomes a question menu, and testing
    // for it first keeps front() off an empty vector.
    if (!choices.empty() && choices.front().graphic != 0) {
        OpenObjectPickerMenu(title, serial, menuId, choices);
    } else {
        OpenQuestionMenu(title, serial, menuId, choices);
    }
    return PacketStatus::Handled;
}

PacketStatus HandleHuePickerPacket(PacketReader& packet) {
    const uint32_t serial = packet.ReadUInt32();
    const uint16_t value = packet.ReadUInt16();
    const uint16_t graphic = packet.ReadUInt16();
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    // A second request for the same object only brings the open picker back on screen, so that
    // one request gets one answer.
    if (HuePickerGump* open = HuePickerGump::FindForSerial(serial)) {
        open->ClampToScreen();
        return PacketStatus::Handled;
    }
    OpenServerHuePicker(serial, value, graphic);
    return PacketStatus::Handled;
}

PacketStatus HandleGenericGumpPacket(PacketReader& packet) {
    const uint32_t serial = packet.ReadUInt32();
    const uint32_t typeId = packet.ReadUInt32();
    const uint32_t x = packet.ReadUInt32();
    const uint32_t y = packet.ReadUInt32();
    const std::string layout = ReadWordCountedText(packet);
    const uint16_t lineCount = packet.ReadUInt16();
    // Every line takes at least its two-byte count.
    if (packet.IsBad() || packet.Remaining() < size_t{lineCount} * 2) {
        // Refused before the reserve below, so a count of 1000 with fewer than 2000 bytes left
        // allocates nothing.
        return PacketStatus::Malformed;
    }
    std::vector<std::u16string> lines;
    lines.reserve(lineCount);
    for (uint16_t i = 0; i < lineCount && !packet.IsBad(); ++i) {
        const uint16_t characters = packet.ReadUInt16();
        lines.push_back(ReadBigEndianUnicode(packet, characters));
    }
    // A line's own character count can still run past the end, which the check before the loop
    // cannot see.
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    // The position travels as unsigned 32-bit values but is signed: 0xFFFFFFFF becomes -1.
    OpenServerGump(static_cast<int32_t>(x), static_cast<int32_t>(y), layout, lines, serial, typeId);
    return PacketStatus::Handled;
}

PacketStatus HandleSignPacket(PacketReader& packet) {
    const uint32_t serial = packet.ReadUInt32();
    const uint16_t artId = packet.ReadUInt16();
    // The first text names the sign; only the second is written on it.
    ReadWordCountedText(packet);
    const std::string text = ReadWordCountedText(packet);
    if (packet.IsBad()) {
        return PacketStatus::Malformed;
    }
    // Serial 0 or an unknown object leaves this null. The sign still opens, but the check for an
    // open sign needs an object and is skipped.
    DynamicObject* object = serial != 0 ? FindObjectBySerial(serial) : nullptr;
    if (object != nullptr && FindWindowOf(GumpKind::SignGump, object) != nullptr) {
        return PacketStatus::Handled;
    }
    OpenSignWindow(100, 100, artId, text, object);
    return PacketStatus::Handled;
}

PacketStatus HandleWebPagePacket(PacketReader& packet) {
    const std::string url = TextOf(packet.ReadBytes(packet.Remaining()));
    // Only a web address goes to the browser; a server naming anything else is refused.
    if (!platform::IsOpenableUrl(url)) {
        return PacketStatus::Malformed;
    }
    // The address opens only on the player's own click; while one waits, the next are dropped.
    WebPageOffer::Offer(url, [](const std::string& offered) {
        // Runs at the click, after this handler has returned; Offer takes a plain function
        // pointer, so the lambda captures nothing and gets the address as its argument.
        LeaveFullScreen();
        CallHook(&ApplicationRequests::openUrlInBrowser, offered.c_str());
    });
    return PacketStatus::Handled;
}
