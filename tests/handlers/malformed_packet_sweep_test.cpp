/*
 * Sends generated server packets through a paired connection, in the login and then the game
 * phase, and compares the state before and after each refusal. StructuredPackets and PlainPackets
 * build the base packets, ShardOf picks one shard's slice of them, BentForms derives the variants
 * and Sweep delivers these one by one. SetUp replaces the pump's handler lookup, which puts
 * Watch::Observe between the dispatcher and the real handler. Observe keeps its findings in
 * statics that SetUp clears and the closing check reads, so a sweep has to run between those two.
 */
#include "tests/handlers/login_fixture.h"
#include "tests/net/server_fields.h"

#include "net/packet_fields.h"
#include "net/ping_service.h"
#include "platform/browser.h"
#include "testkit/zlib_streams.h"
#include "world/object_lookup.h"
#include "world/object_updates.h"
#include "world/player_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// Every server packet the dispatcher routes, bent every way a hostile or broken server could bend
// it, goes through the real connection (both phases) and dispatcher. Nothing may crash or read
// outside the packet (the sanitizers watch), and a packet its handler refuses must leave no trace:
// no service called, nothing sent, no object or window made or removed.
namespace {

using servertest::Bytes;
using servertest::Zipped;
using Fields = servertest::ServerFields;

// As the server sends it: a variable id's length field big-endian.
Bytes Packet(uint8_t id, const Bytes& payload) {
    return testkit::MakeServerPacket(id, payload);
}

// These serials tie the packets to the world: PopulateWorld creates objects under SweepHouse and
// SweepMobile and makes SweepPlayer the session's player. A packet that names one of them gets
// past a handler's lookup and reaches the code behind it. Change a serial here rather than in a
// single packet, or the two sides stop matching.
constexpr uint32_t SweepHouse = 0x40000200u;
constexpr uint32_t SweepMobile = 0x00000300u;
constexpr uint32_t SweepPlayer = 0x00000005u;

// One well-formed packet to bend. The name ends up in the failure messages, and the shard test
// compares names to prove that the slices join up to the whole list.
struct BasePacket {
    std::string name;
    // As the server sends it: a variable id's length field big-endian.
    Bytes bytes;
};

// Packets with a structure worth bending: counts, nested lengths and sub-commands that a plain
// pattern would not reach.
std::vector<BasePacket> StructuredPackets() {
    // Two records of five bytes each (a 16-bit value and three single bytes), so ten bytes in all.
    // The plain and the zipped 0xD8 packets both carry these records, and both take their length
    // fields from the size of this vector.
    const Bytes houseRecords = Fields().U16(0x100).U8(1).U8(1).U8(0).U16(0x101).U8(2).U8(2).U8(0).bytes;
    const Bytes zippedRecords = Zipped(houseRecords);
    // Four 16-bit values, eight bytes before compression. The 0xD8 planes packet writes both the
    // plain and the compressed size of this grid into one byte each, so a larger grid must keep
    // both sizes at 255 or below.
    const Bytes grid = Fields().U16(1).U16(2).U16(3).U16(4).bytes;
    const Bytes zippedGrid = Zipped(grid);
    // A 45-byte record: 4 + 1 + 1 + 4 + 4 + 30 + 1. The 0xDA packets use it once without a count
    // and once as two copies behind a count of 2, so a change to its layout reaches both.
    const Bytes seat = Fields().U32(SweepPlayer).U8(1).U8(2).U32(3).U32(4).Fill(30, 'n').U8(1).bytes;
    const Bytes tile = Fields().U8(5).U8(1).U16(10).U16(20).U8(3).U8(1).U8(0).bytes;
    // A 19-byte item whose parent field is 0x40000400, the container that PopulateWorld creates.
    // 0x3C sends it twice, so the second copy repeats a serial that the first has just used.
    const Bytes containerItem =
        Fields().U32(0x40000401).U16(0xEED).U8(0).U16(5).U16(10).U16(20).U32(0x40000400).U16(0).bytes;
    // Nested lengths must agree with what follows them, or the base is refused before its deeper
    // fields are read. In 0xD8 zipped the length is the compressed size plus 4, for the two 16-bit
    // sizes ahead of the stream; in 0xD8 planes it is plus 5, for the five single bytes ahead of
    // it. In 0xB0 the 14 is the character count of the layout text, and in 0xD6 the 4 is the byte
    // size of the two 16-bit units after it. Adjust these together with the data.
    std::vector<BasePacket> packets = {
        {"0xD6 two entries", Packet(0xD6, Fields()
                                              .U16(0)
                                              .U32(SweepHouse)
                                              .U8(0)
                                              .U8(0)
                                              .U32(1)
                                              .U32(1050045)
                                              .U16(4)
                                              .U16(0x6100)
                                              .U16(0x6200)
                                              .U32(1042971)
                                              .U16(0)
                                              .U32(0)
                                              .bytes)},
        {"0xD8 plain", Packet(0xD8, Fields()
                                        .U8(0)
                                        .U8(1)
                                        .U32(SweepHouse)
                                        .U32(1)
                                        .U16(2)
                                        .U16(static_cast<uint32_t>(houseRecords.size()))
                                        .Raw(houseRecords)
                                        .bytes)},
        {"0xD8 zipped", Packet(0xD8, Fields()
                                         .U8(1)
                                         .U8(1)
                                         .U32(SweepHouse)
                                         .U32(1)
                                         .U16(2)
                                         .U16(static_cast<uint32_t>(zippedRecords.size() + 4))
                                         .U16(static_cast<uint32_t>(houseRecords.size()))
                                         .U16(static_cast<uint32_t>(zippedRecords.size()))
                                         .Raw(zippedRecords)
                                         .bytes)},
        {"0xD8 planes", Packet(0xD8, Fields()
                                         .U8(3)
                                         .U8(1)
                                         .U32(SweepHouse)
                                         .U32(1)
                                         .U16(8)
                                         .U16(static_cast<uint32_t>(zippedGrid.size() + 5))
                                         .U8(1)
                                         .U8(0x21)
                                         .U8(static_cast<uint32_t>(grid.size()))
                                         .U8(static_cast<uint32_t>(zippedGrid.size()))
                                         .U8(0)
                                         .Raw(zippedGrid)
                                         .bytes)},
        {"0xDA open", Packet(0xDA, Fields().U32(7).U16(0x19).bytes)},
        {"0xDA seat", Packet(0xDA, Fields().U32(7).U16(1).Raw(seat).bytes)},
        {"0xDA seats", Packet(0xDA, Fields().U32(7).U16(2).U16(2).Raw(seat).Raw(seat).bytes)},
        {"0xDA tiles", Packet(0xDA, Fields().U32(7).U16(4).U16(2).Raw(tile).Raw(tile).bytes)},
        {"0xDA table",
         Packet(0xDA,
                Fields().U32(7).U16(5).U32(1).U8(2).U8(3).U8(0).U16(1).U16(2).U8(0).U16(3).U16(4).bytes)},
        {"0xDB report", Packet(0xDB, Fields()
                                         .U32(187)
                                         .U32(16 + 8 + 16)
                                         .U32Le(1)
                                         .U32Le(0)
                                         .U32Le(0)
                                         .U32Le(9)
                                         .U32Le(16)
                                         .U32(500000)
                                         .U16(2)
                                         .U16(0x6100)
                                         .U32(0)
                                         .U16(0)
                                         .U32(0)
                                         .bytes)},
        {"0x3F statics", Packet(0x3F, Fields().U32(1).U32(2).U32(0).Fill(14, 1).bytes)},
        {"0x41 tile data", Packet(0x41, Fields().U32(3).Fill(836, 1).bytes)},
        {"0x42 art", Packet(0x42, Fields().U32(0).U32(0).U32(2048).Fill(2048, 1).bytes)},
        {"0x92 multi", Packet(0x92, Fields().U32(0).U32(0).Fill(24, 1).bytes)},
        {"0x94 skill", Packet(0x94, Fields().U8(0).U32(0).U8(1).Raw({'S', 'k', 0}).bytes)},
        {"0x3C contents", Packet(0x3C, Fields().U16(2).Raw(containerItem).Raw(containerItem).bytes)},
        {"0x89 corpse",
         Packet(0x89, Fields().U32(0x40000400).U8(1).U32(0x40000401).U8(2).U32(0x40000402).U8(0).bytes)},
        {"0x78 mobile",
         Packet(0x78, Fields()
                          .U32(SweepMobile)
                          .U16(400)
                          .U16(100)
                          .U16(100)
                          .U8(0)
                          .U8(0)
                          .U16(0)
                          .U8(0)
                          .U8(1)
                          .U32(0x40000500)
                          .U16(0x8203)
                          .U8(2)
                          .U16(5)
                          .U32(0)
                          .bytes)},
        {"0xA8 servers",
         Packet(0xA8, Fields().U8(0x5D).U16(1).U16(0).Fill(32, 's').U8(0).U8(0).U32(0x7F000001).bytes)},
        {"0xA9 characters",
         Packet(0xA9, Fields().U8(1).Fill(60, 'c').U8(1).U8(0).Fill(31, 't').Fill(32, 'a').U32(0).bytes)},
        {"0xB4 object list target",
         Packet(0xB4, Fields().U8(0).U32(1).U16(0).U16(0).U16(0).U16(2).Fill(20, 1).bytes)},
        {"0x7C menu", Packet(0x7C, Fields()
                                       .U32(SweepMobile)
                                       .U16(1)
                                       .U8(3)
                                       .Raw({'M', 'e', 'n'})
                                       .U8(2)
                                       .U16(0xEED)
                                       .U16(0)
                                       .U8(2)
                                       .Raw({'a', 'b'})
                                       .U16(0)
                                       .U16(0)
                                       .U8(0)
                                       .bytes)},
        {"0xAB text entry",
         Packet(0xAB, Fields()
                          .U32(1)
                          .U16(2)
                          .U16(3)
                          .Raw({'T', 'i', 0})
                          .U8(1)
                          .U8(1)
                          .U32(10)
                          .U16(3)
                          .Raw({'D', 'e', 0})
                          .bytes)},
        {"0xB0 server gump",
         Packet(0xB0, Fields()
                          .U32(1)
                          .U32(2)
                          .U32(10)
                          .U32(10)
                          .U16(14)
                          .Raw({'{', ' ', 't', 'e', 'x', 't', ' ', '0', ' ', '0', ' ', '0', ' ', '}'})
                          .U16(2)
                          .U16(2)
                          .U16('h')
                          .U16('i')
                          .U16(1)
                          .U16('x')
                          .bytes)},
        {"0x8B sign",
         Packet(0x8B, Fields().U32(0).U16(0x64).U16(3).Raw({'o', 'n', 0}).U16(3).Raw({'t', 'w', 0}).bytes)},
        {"0xA6 tip", Packet(0xA6, Fields().U8(0).U32(1).U16(6).Raw({'a', '\r', 'b', 'c', ' ', 'd'}).bytes)},
        {"0x66 pages",
         Packet(0x66, Fields()
                          .U32(0x40000400)
                          .U16(2)
                          .U16(1)
                          .U16(2)
                          .Raw({'a', 0, 'b', 0})
                          .U16(2)
                          .U16(1)
                          .Raw({'c', 0})
                          .bytes)},
        {"0xD4 book header",
         Packet(0xD4, Fields()
                          .U32(0x40000400)
                          .U8(1)
                          .U8(1)
                          .U16(2)
                          .U16(3)
                          .Raw({'t', 'i', 't'})
                          .U16(2)
                          .Raw({'a', 'u'})
                          .bytes)},
        {"0x71 bulletin board", Packet(0x71, Fields().U8(0).U32(0x40000400).Fill(22, 'b').bytes)},
        {"0x71 bulletin message", Packet(0x71, Fields()
                                                   .U8(2)
                                                   .U32(0x40000400)
                                                   .U32(1)
                                                   .U32(0)
                                                   .U8(2)
                                                   .Raw({'p', 0})
                                                   .U8(2)
                                                   .Raw({'s', 0})
                                                   .U8(2)
                                                   .Raw({'t', 0})
                                                   .U8(2)
                                                   .U8(2)
                                                   .Raw({'l', 0})
                                                   .U8(2)
                                                   .Raw({'m', 0})
                                                   .bytes)},
        {"0x6F trade start",
         Packet(0x6F,
                Fields().U8(0).U32(SweepMobile).U32(0x40000400).U32(0x40000401).U8(1).Fill(30, 'p').bytes)},
        {"0x74 buy list",
         Packet(0x74,
                Fields().U32(0x40000400).U8(2).U32(5).U8(2).Raw({'a', 0}).U32(6).U8(2).Raw({'b', 0}).bytes)},
        {"0x9E sell list",
         Packet(0x9E, Fields()
                          .U32(SweepMobile)
                          .U16(2)
                          .U32(0x40000401)
                          .U16(0xEED)
                          .U16(0)
                          .U16(1)
                          .U16(2)
                          .U16(2)
                          .Raw({'n', 'm'})
                          .U32(0x40000402)
                          .U16(0xEED)
                          .U16(0)
                          .U16(1)
                          .U16(2)
                          .U16(0)
                          .bytes)},
        {"0x1C speech",
         Packet(
             0x1C,
             Fields().U32(SweepMobile).U16(400).U8(0).U16(0).U16(3).Fill(30, 'n').Raw({'h', 'i', 0}).bytes)},
        {"0xC1 localised",
         Packet(0xC1, Fields()
                          .U32(SweepMobile)
                          .U16(400)
                          .U8(0)
                          .U16(0)
                          .U16(3)
                          .U32(500000)
                          .Fill(30, 'n')
                          .U16(0x6100)
                          .U16(0x0900)
                          .U16(0x6200)
                          .U16(0)
                          .bytes)},
        {"0xCC localised with affix", Packet(0xCC, Fields()
                                                       .U32(SweepMobile)
                                                       .U16(400)
                                                       .U8(0)
                                                       .U16(0)
                                                       .U16(3)
                                                       .U32(500000)
                                                       .U8(1)
                                                       .Fill(30, 'n')
                                                       .Raw({'a', 'f', 0})
                                                       .U16('x')
                                                       .U16(0)
                                                       .bytes)},
        {"0xC2 unicode prompt",
         Packet(0xC2, Fields().U32(1).U32(2).U32(0).Raw({'E', 'N', 'U', 0}).U16(0).bytes)},
        {"0xA5 web page", Packet(0xA5, Fields()
                                           .Raw({'h', 't', 't', 'p', ':', '/', '/', 'e', '.', 'i', 'n', 'v',
                                                 'a', 'l', 'i', 'd', 0})
                                           .bytes)},
        {"0x3B shop done", Packet(0x3B, Fields().U32(SweepMobile).U8(1).bytes)},
    };
    // Every extended sub-command with a body of its own size.
    for (uint32_t sub = 0; sub <= 0x30; ++sub) {
        // Each sub-command number gets the same 20 bytes after it (1 + 4 + 1 + 2 + 4 + 8), with
        // SweepMobile as the 32-bit value. The number goes into the name in hex, because the name
        // is all a failure report shows of the case.
        char name[32];
        std::snprintf(name, sizeof name, "0xBF sub-command 0x%02X", sub);
        packets.push_back(
            {name,
             Packet(0xBF, Fields().U16(sub).U8(1).U32(SweepMobile).U8(2).U16(3).U32(0).Fill(8, 1).bytes)});
    }
    return packets;
}

// Every routed id once more with a plain body: zeros for a fixed id, a few bytes for a variable one.
std::vector<BasePacket> PlainPackets() {
    std::vector<BasePacket> packets;
    // The counter is an int because a uint8_t would wrap from 0xFF to 0 and the loop would never
    // end.
    for (int id = 0; id <= 0xFF; ++id) {
        // An id without a handler is left out: Observe would never run for it, and Sweep would
        // report it as unreached.
        if (RoutedHandlerFor(static_cast<uint8_t>(id)) == nullptr) {
            continue;
        }
        char name[16];
        std::snprintf(name, sizeof name, "0x%02X plain", id);
        const uint8_t routed = static_cast<uint8_t>(id);
        // The payload excludes the header. A variable id gets 24 bytes, which makes a 27-byte
        // packet with the id and the two length bytes; a fixed id gets its full length less the id
        // byte. The fallback of 1 for an id with no known length yields an empty body instead of a
        // size_t that wraps below zero.
        const size_t payload =
            testkit::ServerIsVariable(routed) ? 24 : testkit::ServerFixedLength(routed).value_or(1) - 1;
        Bytes body(payload, 0);
        // Fixed and variable ids both get this pattern: 1, 38, 75, 112 and so on, modulo 256, so
        // the eighth byte is 260 - 256 = 4. As 37 is odd, no value repeats within 256 bytes, and
        // neighbouring fields differ from each other.
        for (size_t i = 0; i < body.size(); ++i) {
            body[i] = static_cast<uint8_t>(i * 37 + 1);
        }
        packets.push_back({name, Packet(routed, body)});
    }
    return packets;
}

// One variant of a base packet, ready to deliver. Its name says what was changed and where, and
// Sweep joins it to the phase and the base's name.
struct Bent {
    std::string name;
    Bytes bytes;
};

// Writes the packet's whole size, header included, into bytes 1 and 2, high byte first: 327 bytes
// become 0x01 0x47. The packet must already have three bytes, and only the low 16 bits of the size
// are kept. Call it after the last resize, since the field does not follow later changes.
void SetWireLength(Bytes& packet) {
    packet[1] = static_cast<uint8_t>(packet.size() >> 8);
    packet[2] = static_cast<uint8_t>(packet.size());
}

// The ways a packet is bent. Fixed-length ids keep their length (the framing decides what a cut
// or a longer one becomes); variable ones say how long they are.
std::vector<Bent> BentForms(const BasePacket& base) {
    // Every form starts from a fresh copy of the base, so each differs from it by one bend only.
    // The count grows quickly: a 27-byte variable packet gives 1 + 26 cuts + 3 longer + 2 filled +
    // 115 two-byte + 21 four-byte + 5 length-field forms, 173 in all.
    std::vector<Bent> forms;
    const Bytes& whole = base.bytes;
    const bool variable = testkit::ServerIsVariable(whole[0]);
    // Offset of the first body byte: after the id and the two length bytes of a variable packet,
    // or after the id alone of a fixed one. The bends of the body begin here and so leave the
    // framing intact.
    const size_t start = variable ? 3 : 1;
    forms.push_back({"as it is", whole});
    // Cut at every length: a variable packet says its shorter length, a fixed one is padded.
    for (size_t length = 1; length < whole.size(); ++length) {
        Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        if (variable) {
            // A variable packet needs its three header bytes before a length can be written. Cuts
            // at 1, 2 and 3 therefore all come out as a bare header that gives its length as 3.
            if (length < 3) {
                cut.resize(3, 0);
            }
            SetWireLength(cut);
        } else {
            // Padding with zeros keeps the frame complete, so that the handler runs on it. A fixed
            // packet cut at 5 keeps its first five bytes and has zeros up to its usual length.
            cut.resize(whole.size(), 0);
        }
        forms.push_back({"cut at " + std::to_string(length), cut});
    }
    // Longer than it should be.
    for (const size_t extra : {1u, 7u, 300u}) {
        Bytes longer = whole;
        longer.insert(longer.end(), extra, 0xFF);
        // A variable packet counts the extra bytes as its own, so its handler sees them as a tail.
        // For a fixed id they lie beyond the frame, where the connection meets them as the start
        // of whatever comes next.
        if (variable) {
            SetWireLength(longer);
        }
        forms.push_back({"longer by " + std::to_string(extra), longer});
    }
    // Every count and length at its smallest and largest: the whole body zeros, then 0xFF.
    for (const uint8_t fill : {uint8_t{0x00}, uint8_t{0xFF}}) {
        Bytes filled = whole;
        // The fill leaves the id and the length field alone, so the frame still arrives whole and
        // the extreme values are met by the handler rather than by the framing.
        std::fill(filled.begin() + static_cast<std::ptrdiff_t>(start), filled.end(), fill);
        forms.push_back({"body all " + std::to_string(fill), filled});
    }
    // Every two bytes of the body read as a length field: 0, 1, 2, 3 and 0xFFFF; and every four
    // as 0xFFFFFFFF.
    const size_t reach = std::min(whole.size(), start + 64);
    for (size_t at = start; at + 2 <= reach; ++at) {
        for (const uint32_t value : {0u, 1u, 2u, 3u, 0xFFFFu}) {
            Bytes field = whole;
            field[at] = static_cast<uint8_t>(value >> 8);
            field[at + 1] = static_cast<uint8_t>(value);
            forms.push_back({"u16 at " + std::to_string(at) + " = " + std::to_string(value), field});
        }
        // The bound is the packet's own end, not reach: near the cap the four bytes may extend two
        // past it, while in a short packet the last two offsets get no four-byte form.
        if (at + 4 <= whole.size()) {
            Bytes field = whole;
            std::fill(field.begin() + static_cast<std::ptrdiff_t>(at),
                      field.begin() + static_cast<std::ptrdiff_t>(at + 4), 0xFF);
            forms.push_back({"u32 at " + std::to_string(at) + " = 0xFFFFFFFF", field});
        }
    }
    // The packet's own length field at 0, 1, 2, 3 and 0xFFFF, with the body as it is.
    if (variable) {
        for (const uint32_t value : {0u, 1u, 2u, 3u, 0xFFFFu}) {
            Bytes field = whole;
            field[1] = static_cast<uint8_t>(value >> 8);
            field[2] = static_cast<uint8_t>(value);
            // A frame that claims 65535 bytes would only wait for the rest and never get to a
            // handler. Filling the packet up with zeros to that size makes the claim true.
            if (value == 0xFFFF) {
                field.resize(0xFFFF, 0);
            }
            forms.push_back({"length field " + std::to_string(value), field});
        }
    }
    return forms;
}

// What a refused packet must leave as it was.
struct Trace {
    size_t stubCalls = 0;
    size_t sent = 0;
    size_t objects = 0;
    size_t gumps = 0;
    // The defaulted comparison covers every member, so a counter added here is checked without
    // further change, provided TakeTrace fills it in.
    bool operator==(const Trace&) const = default;
};

// Only reads state, since it runs immediately before a handler and again after a refusal. Without
// a main connection the sent count is 0, which also covers a handler that has removed the
// connection. Windows are counted by walking the sibling chain from the front of the list.
Trace TakeTrace() {
    Trace trace;
    trace.stubCalls = StubCalls().size();
    trace.sent = TheMainConnection() != nullptr ? TheMainConnection()->SendCount() : 0;
    trace.objects = TheWorldModel().serverObjects.Size();
    for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
        ++trace.gumps;
    }
    return trace;
}

// The dispatcher's handlers, each watched: a refusal must come with an untouched trace.
struct Watch {
    // The real handler that Observe forwards to. Observe is given nothing but the reader, so the
    // handler has to reach it through a static. Each lookup in the pump overwrites it, which works
    // as long as a looked-up handler is called before the next lookup.
    static inline PacketHandler handler = nullptr;
    // Names of the cases that were refused and yet changed one of the counts. It has to be empty
    // at the end of a sweep.
    static inline std::vector<std::string> halfApplied;
    // Set by Sweep before each delivery, because Observe runs while the bytes are being received
    // and may record the name at that moment.
    static inline std::string currentCase;
    // Counts every handler call, refused ones included. Sweep compares it before and after a base
    // packet to see whether any of its forms arrived.
    static inline size_t handled = 0;
    static inline size_t refused = 0;

    // Stands in for the routed handler and returns its status unchanged, so the dispatcher reacts
    // as it would without the watch. Every status other than Handled counts as a refusal; a
    // handled packet may change what it likes.
    static PacketStatus Observe(PacketReader& packet) {
        // The connection's buffers are larger than any packet, so a read past the packet would stay
        // inside them unseen: the handler reads a copy of exactly the packet's size instead.
        const Bytes exact(packet.Packet().begin(), packet.Packet().end());
        PacketReader isolated(exact);
        const Trace before = TakeTrace();
        const PacketStatus status = handler(isolated);
        ++handled;
        if (status != PacketStatus::Handled) {
            ++refused;
            if (!(TakeTrace() == before)) {
                halfApplied.push_back(currentCase);
            }
        }
        return status;
    }
};

// Each sweep runs as ShardCount separate tests, so that a busy machine never holds one of them near
// the test time limit and several can run side by side. Shard k takes the base packets from
// size * k / ShardCount up to size * (k + 1) / ShardCount: every base, and so every case, runs in
// exactly one shard.
constexpr size_t ShardCount = 12;

// Multiplying before dividing spreads the remainder over the shards. With 88 bases and 12 shards,
// shard 0 takes 0 up to 7 and shard 2 takes 14 up to 22. Each shard ends at the index where the
// next begins, so nothing is skipped or taken twice.
std::vector<BasePacket> ShardOf(const std::vector<BasePacket>& bases, size_t shard) {
    return {bases.begin() + static_cast<std::ptrdiff_t>(bases.size() * shard / ShardCount),
            bases.begin() + static_cast<std::ptrdiff_t>(bases.size() * (shard + 1) / ShardCount)};
}

TEST(MalformedPacketSweepShards, EveryBasePacketFallsInExactlyOneNonEmptyShard) {
    for (const std::vector<BasePacket>& bases : {StructuredPackets(), PlainPackets()}) {
        // With fewer bases than shards some slices would have to be empty. From ShardCount upwards
        // each slice spans at least one base, since size / ShardCount is then at least 1.
        ASSERT_GE(bases.size(), ShardCount);
        std::vector<std::string> joined;
        for (size_t shard = 0; shard < ShardCount; ++shard) {
            const std::vector<BasePacket> part = ShardOf(bases, shard);
            EXPECT_FALSE(part.empty()) << "shard " << shard;
            for (const BasePacket& base : part) {
                joined.push_back(base.name);
            }
        }
        std::vector<std::string> whole;
        for (const BasePacket& base : bases) {
            whole.push_back(base.name);
        }
        // Comparing the ordered lists catches a lost base, a repeated one and a changed order at
        // once.
        EXPECT_EQ(joined, whole);
    }
}

// The parameter is the zero-based shard number. GoogleTest builds a new fixture object for each
// test, so connection_ and unreached_ start out empty, while the statics in Watch persist and need
// clearing.
class MalformedPacketSweep : public logintest::LoginFixture, public ::testing::WithParamInterface<size_t> {
  protected:
    void SetUp() override {
        LoginFixture::SetUp();
        DefaultPingSettings().loopbackOnly = true;
        // Answers every launch with Started and opens nothing; otherwise the web page packet and
        // its many variants could each start a real browser.
        platform::SetBrowserLauncherForTest(
            [](std::string_view) { return platform::BrowserResult::Started; });
        // Stores the real handler for the id and hands out Observe in its place. An id without a
        // handler still yields null, so the dispatcher goes on treating it as unrouted.
        TheConnectionPump().routedHandlerFor = [](uint8_t id) -> PacketHandler {
            Watch::handler = RoutedHandlerFor(id);
            return Watch::handler != nullptr ? Watch::Observe : nullptr;
        };
        Watch::halfApplied.clear();
        Watch::handled = 0;
        Watch::refused = 0;
    }
    void TearDown() override {
        // Undoes the launcher replacement from SetUp in reverse order, before the base fixture is
        // torn down, so that it does not carry over into later tests.
        platform::SetBrowserLauncherForTest(nullptr);
        LoginFixture::TearDown();
    }

    // The world a handler may act on: the player, a mobile, a house and a container.
    static void PopulateWorld() {
        // The three objects are placed at 101, 101, one tile from this centre on both axes. The
        // player gets a serial in the session but no object of its own here.
        TerrainCentre() = {100, 100, 0};
        ThePlayerSession().PlayerSerial = SweepPlayer;
        for (const auto& [serial, graphic] : std::vector<std::pair<uint32_t, uint16_t>>{
                 {SweepMobile, 400}, {SweepHouse, 0x4001}, {0x40000400u, 0x0E75}}) {
            ObjectDescription description;
            description.serial = serial;
            description.graphic = graphic;
            description.x = 101;
            description.y = 101;
            UpdateWorldObject(description);
        }
    }

    // The open main connection in the phase asked for. One connection serves every case: one that a
    // case closed is opened again in place, which costs no new buffers and leaves no object behind.
    GameConnection& FreshConnection(bool gamePhase) {
        // A handler may have replaced or removed the main connection. The stored pointer is only
        // compared until it is known to be the current one, so a stale value is never followed.
        if (connection_ == nullptr || TheMainConnection() != connection_) {
            connection_ = new logintest::PairedConnection();
            MakeMainConnection(connection_);
        }
        if (!connection_->IsOpen()) {
            connection_->Reopen();
        }
        // Pause and stream mode are set for every case, because the previous one may have left the
        // connection paused and the phase changes halfway through Sweep.
        connection_->SetPaused(false);
        connection_->SetStreamMode(gamePhase);
        return *connection_;
    }

    // In the game phase the server's stream is Huffman-coded, so the bent bytes are encoded first
    // and the connection decodes them back. The bend thus concerns the packet and not the coding.
    // In the login phase the bytes go in as they are.
    static void Deliver(GameConnection& connection, const Bytes& bytes, bool gamePhase) {
        if (!gamePhase) {
            connection.ReceiveBytes(bytes);
            return;
        }
        Bytes coded;
        testkit::HuffmanEncodePacket(bytes.data(), bytes.size(), coded);
        connection.ReceiveBytes(coded);
    }

    // Between base packets: windows closed, the world and the flags as at the start.
    static void Settle() {
        // Reads the front of the list anew on each turn, as closing a window changes the list. The
        // loop relies on Close taking the window off the front.
        while (Gump* gump = GumpList().front) {
            gump->Close();
        }
        FlushClosedGumps();
        TheNetworkState().CurrentShardSession = nullptr;
        // The reset comes before PopulateWorld so that the objects are created afresh and not
        // updated. The recorded calls are cleared last, which also drops those made by the steps
        // above.
        ResetWorldModel();
        PopulateWorld();
        StubCalls().clear();
    }

    logintest::PairedConnection* connection_ = nullptr;

    // Runs all forms of each base in the login phase and then in the game phase. The world is
    // settled once per base and not per form, so the forms of one base build on each other's
    // effects; this keeps the sweep affordable, and Observe takes its own starting counts anyway.
    void Sweep(const std::vector<BasePacket>& bases) {
        for (const bool gamePhase : {false, true}) {
            for (const BasePacket& base : bases) {
                Settle();
                const size_t handledBefore = Watch::handled;
                for (const Bent& form : BentForms(base)) {
                    Watch::currentCase =
                        (gamePhase ? "game phase, " : "login phase, ") + base.name + ", " + form.name;
                    GameConnection& connection = FreshConnection(gamePhase);
                    Deliver(connection, form.bytes, gamePhase);
                    // Bytes left waiting for a frame (a length field that claims more than came)
                    // would run into the next case: that connection is dropped instead.
                    if (connection.IsOpen() &&
                        (connection.ReceiveCount() > 0 || connection.HeldByteCount() > 0)) {
                        connection.Close();
                    }
                }
                // One form that reaches a handler is enough to count the base as reached. If none
                // does, the framing or the routing stopped them all, and the base is noted for the
                // final check.
                if (Watch::handled == handledBefore) {
                    unreached_.push_back((gamePhase ? "game phase, " : "login phase, ") + base.name);
                }
            }
        }
    }

    // Every base packet must reach its handler in both phases (a sweep that the framing stopped
    // short would prove nothing), the bent ones must reach the handlers' checks, and no refusal may
    // leave a trace.
    void ExpectEveryBaseReachedAndNothingHalfChanged() {
        // GoogleTest evaluates the streamed message only when the check fails, so front() is
        // called only on a list that has an entry. The same holds for halfApplied below.
        EXPECT_TRUE(unreached_.empty())
            << unreached_.size() << " base packets never reached a handler, first: " << unreached_.front();
        // Applies to each shard on its own, so every slice must contain at least one form that a
        // handler refuses.
        EXPECT_GT(Watch::refused, 0u) << "the bent packets reach the handlers' checks";
        EXPECT_TRUE(Watch::halfApplied.empty())
            << Watch::halfApplied.size()
            << " refused packets left traces, first: " << Watch::halfApplied.front();
    }

    // Phase and name of each base for which no handler ran; a base can appear twice, once per
    // phase.
    std::vector<std::string> unreached_;
};

TEST_P(MalformedPacketSweep, StructuredPacketsBentEveryWayLeaveNoHalfChangedState) {
    Sweep(ShardOf(StructuredPackets(), GetParam()));
    ExpectEveryBaseReachedAndNothingHalfChanged();
}

TEST_P(MalformedPacketSweep, EveryRoutedIdBentEveryWayLeavesNoHalfChangedState) {
    Sweep(ShardOf(PlainPackets(), GetParam()));
    ExpectEveryBaseReachedAndNothingHalfChanged();
}

// The range is half-open, so the shards run from 0 to 11, while the names count from 1.
INSTANTIATE_TEST_SUITE_P(Sharded, MalformedPacketSweep, ::testing::Range<size_t>(0, ShardCount),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             char name[24];
                             // GoogleTest needs test names that are unique and free of spaces and
                             // punctuation. Shard 0 becomes Shard01of12, and the padding to two
                             // digits keeps the names in order when sorted.
                             std::snprintf(name, sizeof name, "Shard%02zuof%02zu", info.param + 1,
                                           ShardCount);
                             return std::string(name);
                         });

} // namespace
