/*
 * Feeds byte streams to a RecordingConnection and compares the packets it dispatches with those
 * the stream was built from. Login-phase tests pass plain packets joined by Concat. Game-phase
 * tests turn on stream mode first and pass compressed packets; where the stream is enciphered too,
 * StartCiphers comes before the first byte. The connection frames the bytes, puts a variable
 * length field in host order, and dispatches the packet or holds it during a pause. The tests vary
 * where a stream is cut, how many packets come at once and what ends it early.
 */
#include "net/packet_fields.h"
#include "net/wire_order.h"
#include "testkit/server_protocol.h"
#include "tests/net/recording_connection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// A received packet as handlers see it: the length field of a variable id in host order.
Bytes AsDispatched(Bytes packet) {
    // Only variable ids carry a length field, so a fixed packet compares unchanged. The packet is
    // taken by value, so the shared constants below keep their wire order. It must not be empty,
    // as its first byte is read as the id.
    if (testkit::ServerIsVariable(packet[0])) {
        LengthFieldToHostOrder(packet.data());
    }
    return packet;
}

Bytes LoginConfirm() {
    // The payload runs 0, 7, 14 up to 35 * 7 = 245. No value repeats, so a lost, doubled or
    // shifted byte shows in the comparison.
    Bytes payload(36);
    for (size_t i = 0; i < payload.size(); ++i) {
        payload[i] = static_cast<uint8_t>(i * 7);
    }
    return testkit::MakeServerPacket(0x1B, payload);
}

// Speech is the variable packet: 3 header bytes and 8 of payload make 11. It is kept in wire
// order, so a dispatched copy is compared with AsDispatched(Speech).
const Bytes Speech = testkit::MakeServerPacket(0x1C, {1, 2, 3, 4, 5, 6, 7, 0});
// With no payload this is the id byte alone, the shortest packet there is.
const Bytes Complete = testkit::MakeServerPacket(0x55, {});
// Pause and Resume share the id 0x33; the payload byte tells them apart, 1 to pause and 0 to
// resume.
const Bytes Pause = testkit::MakeServerPacket(0x33, {1});
const Bytes Resume = testkit::MakeServerPacket(0x33, {0});

// The server's game-phase form of packets: compressed, then XORed with the digest.
Bytes GameStream(testkit::ServerCiphers* ciphers, std::initializer_list<Bytes> packets) {
    Bytes coded;
    for (const Bytes& packet : packets) {
        // The encoder appends to coded and closes each packet with an end symbol, the next one
        // starting on a fresh byte. An empty packet therefore still adds an end symbol.
        testkit::HuffmanEncodePacket(packet.data(), packet.size(), coded);
    }
    // Null leaves the stream compressed only, for a connection on which StartCiphers was not
    // called. Otherwise the digest runs over the joined packets, not over each one anew.
    if (ciphers != nullptr) {
        ciphers->CipherOutput(coded.data(), coded.size());
    }
    return coded;
}

TEST(LoginPhaseFraming, PacketsSplitAtEveryByteArriveWhole) {
    const Bytes stream = Concat({LoginConfirm(), Speech, Complete});
    // Both ends are included: at split 0 the first receive is empty, at the full size the second
    // is, and an empty receive must change nothing.
    for (size_t split = 0; split <= stream.size(); ++split) {
        RecordingConnection connection;
        connection.ReceiveBytes({stream.data(), split});
        connection.ReceiveBytes({stream.data() + split, stream.size() - split});
        ASSERT_EQ(connection.packets.size(), 3u) << split;
        EXPECT_EQ(connection.packets[0], LoginConfirm()) << split;
        EXPECT_EQ(connection.packets[1], AsDispatched(Speech)) << split;
        EXPECT_EQ(connection.packets[2], Complete) << split;
        // Every byte has been framed, so none may stay behind in the receive buffer.
        EXPECT_EQ(connection.ReceiveCount(), 0u);
    }
}

TEST(LoginPhaseFraming, VariablePacketWaitsForItsRestAndIsDispatchedOnce) {
    RecordingConnection connection;
    // Two bytes are the id and the first half of the length field, so the packet's size cannot be
    // known yet.
    connection.ReceiveBytes({Speech.data(), 2});
    EXPECT_TRUE(connection.packets.empty());
    connection.ReceiveBytes({Speech.data() + 2, Speech.size() - 2});
    ASSERT_EQ(connection.packets.size(), 1u);
    // The handler sees the length in host order, and it counts the header: 3 + 8 = 11.
    EXPECT_EQ(ReadHostLengthField(connection.packets[0].data()), Speech.size());
}

TEST(LoginPhaseFraming, BadLengthsAreCorrected) {
    RecordingConnection connection;
    // In this phase a bad length does not close the connection, unlike in the game phase. A length
    // below the header's 3 bytes is raised to 3, so the framing moves on past the header and finds
    // the last 0x55 as a packet of its own.
    const Bytes stream{0x55, 0xF0, 0x1C, 0x00, 0x01, 0x55};
    connection.ReceiveBytes(stream);
    // 0x55 alone, unknown 0xF0 as one byte, 0x1C with length 1 framed as 3, then 0x55.
    ASSERT_EQ(connection.packets.size(), 4u);
    EXPECT_EQ(connection.packets[0], Bytes{0x55});
    EXPECT_EQ(connection.packets[1], Bytes{0xF0});
    EXPECT_EQ(connection.packets[2].size(), 3u);
    EXPECT_EQ(connection.packets[3], Bytes{0x55});
}

TEST(GamePhaseFraming, PacketsSplitAtEveryByteDecodeTheSame) {
    RecordingConnection reference;
    reference.SetStreamMode(true);
    reference.StartCiphers(0x01020304u);
    // The four bytes are those of the seed 0x01020304 from the highest down, so both ends start
    // the same keystream.
    testkit::ServerCiphers server({1, 2, 3, 4}, false, TheCipherConstants());
    // The stream is enciphered once for all splits. Each connection below starts its ciphers
    // afresh, so each must decode these same bytes.
    const Bytes stream = GameStream(&server, {LoginConfirm(), Speech, Complete});
    for (size_t split = 0; split <= stream.size(); ++split) {
        RecordingConnection connection;
        connection.SetStreamMode(true);
        connection.StartCiphers(0x01020304u);
        // The cut can fall inside a code as well as between packets, so both the digest's position
        // and the half-decoded packet must carry over to the second receive.
        connection.ReceiveBytes({stream.data(), split});
        connection.ReceiveBytes({stream.data() + split, stream.size() - split});
        ASSERT_EQ(connection.packets.size(), 3u) << split;
        EXPECT_EQ(connection.packets[0], LoginConfirm()) << split;
        EXPECT_EQ(connection.packets[1], AsDispatched(Speech)) << split;
        EXPECT_EQ(connection.packets[2], Complete) << split;
        EXPECT_EQ(connection.disconnects, 0);
    }
}

TEST(GamePhaseFraming, ALoneEndSymbolDoesNotHoldBackThePacketsBehindIt) {
    RecordingConnection connection;
    connection.SetStreamMode(true);
    // Each Bytes{} is coded as an end symbol alone and decodes to zero bytes. Such a packet is
    // skipped, neither dispatched nor taken for an error, whether it stands first or two come in a
    // row.
    connection.ReceiveBytes(GameStream(nullptr, {Bytes{}, Speech, Bytes{}, Bytes{}, Complete}));
    ASSERT_EQ(connection.packets.size(), 2u);
    EXPECT_EQ(connection.packets[0], AsDispatched(Speech));
    EXPECT_EQ(connection.packets[1], Complete);
    EXPECT_TRUE(connection.IsOpen());
}

struct FramingErrorCase {
    // Names the case in a failure message.
    const char* edge;
    // The packet's bytes before compression, in wire order.
    Bytes decoded;
};

TEST(GamePhaseFraming, AFramingErrorClosesTheConnection) {
    const FramingErrorCase cases[] = {
        {"variable length below 3", {0x1C, 0x00, 0x02}},
        {"id above the table", {0xDD, 0x00}},
        {"fixed length disagrees", {0x1B, 0x00, 0x00}},
        {"variable length disagrees", {0x1C, 0x00, 0x09, 0x41, 0x00}},
        {"variable packet of two bytes", {0x1C, 0x00}},
    };
    for (const FramingErrorCase& c : cases) {
        RecordingConnection connection;
        connection.SetStreamMode(true);
        // Complete follows the broken packet, so an empty packet list shows that nothing behind
        // the error is dispatched either. The end symbol fixes the decoded size: 0x1C with length
        // 9 but 5 decoded bytes is an error, not a packet to wait for.
        connection.ReceiveBytes(GameStream(nullptr, {c.decoded, Complete}));
        EXPECT_TRUE(connection.packets.empty()) << c.edge;
        EXPECT_FALSE(connection.IsOpen()) << c.edge;
        EXPECT_EQ(connection.disconnects, 1) << c.edge;
    }
}

TEST(GamePhaseFraming, AFramingErrorAmongManyPacketsStopsAtIt) {
    // Enough packets before the broken one that they are decoded ahead and framed where they were
    // decoded: those before it arrive, nothing after it does.
    const FramingErrorCase cases[] = {
        {"variable length below 3", {0x1C, 0x00, 0x02}},
        {"id above the table", {0xDD, 0x00}},
        {"fixed length disagrees", {0x1B, 0x00, 0x00}},
        {"variable length disagrees", {0x1C, 0x00, 0x09, 0x41, 0x00}},
    };
    for (const FramingErrorCase& c : cases) {
        Bytes coded;
        for (int i = 0; i < 300; ++i) {
            testkit::HuffmanEncodePacket(Speech.data(), Speech.size(), coded);
        }
        testkit::HuffmanEncodePacket(c.decoded.data(), c.decoded.size(), coded);
        // These are well formed and may already be decoded when the error is met, yet none of them
        // may be dispatched.
        for (int i = 0; i < 300; ++i) {
            testkit::HuffmanEncodePacket(Complete.data(), Complete.size(), coded);
        }
        RecordingConnection connection;
        connection.SetStreamMode(true);
        connection.ReceiveBytes(coded);
        EXPECT_EQ(connection.packets.size(), 300u) << c.edge;
        EXPECT_EQ(connection.packets.back(), AsDispatched(Speech)) << c.edge;
        EXPECT_FALSE(connection.IsOpen()) << c.edge;
        EXPECT_EQ(connection.disconnects, 1) << c.edge;
    }
}

TEST(GamePhaseFraming, AHandlerThatClosesAmongManyPacketsStopsDispatching) {
    Bytes coded;
    for (int i = 0; i < 400; ++i) {
        // Packet 150 has the id that closes the connection. It is dispatched itself, so 150 before
        // it and the one that closes make 151, and the 249 behind it are dropped.
        const Bytes& packet = i == 150 ? LoginConfirm() : Speech;
        testkit::HuffmanEncodePacket(packet.data(), packet.size(), coded);
    }
    RecordingConnection connection;
    connection.SetStreamMode(true);
    connection.closeOnId = 0x1B;
    connection.ReceiveBytes(coded);
    ASSERT_EQ(connection.packets.size(), 151u);
    EXPECT_EQ(connection.packets.back(), LoginConfirm());
    EXPECT_FALSE(connection.IsOpen());
}

TEST(GamePhaseFraming, TheDecodedBufferNeverOverflows) {
    RecordingConnection connection;
    connection.SetStreamMode(true);
    // 70,000 zero bytes without any end symbol: nothing can be that long.
    Bytes coded;
    // A zero byte takes a two-bit code, so 70,000 of them fill exactly 17,500 bytes and the end
    // symbol stands alone in one more. Removing that byte leaves no end at all, while the decoded
    // size passes 64 KB.
    const Bytes zeros(70000, 0);
    testkit::HuffmanEncodePacket(zeros.data(), zeros.size(), coded);
    coded.pop_back(); // cut the end symbol's byte
    connection.ReceiveBytes(coded);
    EXPECT_TRUE(connection.packets.empty());
    EXPECT_FALSE(connection.IsOpen());
}

void ExpectPauseQueue(bool gamePhase) {
    RecordingConnection connection;
    connection.SetStreamMode(gamePhase);
    // Sends the same packets in the form the phase expects, so one script checks both phases.
    const auto receive = [&](std::initializer_list<Bytes> packets) {
        connection.ReceiveBytes(gamePhase ? GameStream(nullptr, packets) : Concat(packets));
    };
    // The first Pause is dispatched and starts the holding. LoginConfirm and Complete are held;
    // the second Pause is neither held nor dispatched, which leaves a held count of 2.
    receive({Pause, LoginConfirm(), Complete, Pause});
    ASSERT_EQ(connection.packets.size(), 1u);
    EXPECT_TRUE(connection.IsPaused());
    EXPECT_EQ(connection.HeldPacketCount(), 2u);
    receive({Speech});
    EXPECT_EQ(connection.packets.size(), 1u);
    // One Resume ends the pause although two Pauses came, so pauses do not nest. The held packets
    // go out first, in arrival order, and then the Complete received behind the Resume. The Resume
    // itself is not recorded: 1 + 3 + 1 = 5.
    receive({Resume, Complete});
    ASSERT_EQ(connection.packets.size(), 5u);
    EXPECT_EQ(connection.packets[1], LoginConfirm());
    EXPECT_EQ(connection.packets[2], Complete);
    EXPECT_EQ(connection.packets[3], AsDispatched(Speech));
    EXPECT_EQ(connection.packets[4], Complete);
    EXPECT_FALSE(connection.IsPaused());
    // The held bytes, the receive buffer and the decoded buffer must all be empty, or the next
    // receive would start on leftovers.
    EXPECT_EQ(connection.HeldByteCount(), 0u);
    EXPECT_EQ(connection.ReceiveCount(), 0u);
    EXPECT_EQ(connection.DecodedCount(), 0u);
}

TEST(PauseQueue, HoldsPacketsUntilResumeInTheLoginPhase) {
    ExpectPauseQueue(false);
}

TEST(PauseQueue, HoldsPacketsUntilResumeInTheGamePhase) {
    ExpectPauseQueue(true);
}

TEST(PauseQueue, HeldPacketsGiveWayBeforeTheDecoderStalls) {
    RecordingConnection connection;
    connection.SetStreamMode(true);
    // 40 held packets of 1,500 bytes, then one of 10,000: together above 64 KB.
    Bytes big(1500 - 3, 'a');
    std::vector<Bytes> packets{Pause};
    for (int i = 0; i < 40; ++i) {
        packets.push_back(testkit::MakeServerPacket(0x1C, big));
    }
    packets.push_back(testkit::MakeServerPacket(0x1C, Bytes(10000 - 3, 'b')));
    Bytes coded;
    for (const Bytes& packet : packets) {
        testkit::HuffmanEncodePacket(packet.data(), packet.size(), coded);
    }
    connection.ReceiveBytes(coded);
    EXPECT_TRUE(connection.IsOpen());
    // No Resume was sent, yet all 42 packets arrive, the Pause among them: the held ones are
    // dispatched to make room instead of the connection being closed.
    ASSERT_EQ(connection.packets.size(), packets.size());
    EXPECT_EQ(connection.packets.back().size(), 10000u);
}

TEST(GamePhaseFraming, ManyPacketsAtOnceDecodeAsOneAtATime) {
    // Packets of every density, pauses among them, enciphered: received a byte at a time (each packet
    // decoded as it completes) and in chunks up to the whole stream (packets decoded ahead).
    std::mt19937 random(41);
    // The generator has a fixed seed, so a failure repeats with the same packets.
    std::vector<Bytes> packets;
    for (int i = 0; i < 900; ++i) {
        const int kind = static_cast<int>(random() % 8);
        if (kind == 0) {
            packets.push_back(random() % 2 ? Pause : Resume);
        } else if (kind == 1) {
            packets.push_back(Complete);
        } else {
            Bytes payload(random() % 300);
            for (uint8_t& byte : payload) {
                // Kind 2 is all zeros, which compress the most; the other payloads are random
                // bytes.
                byte = kind == 2 ? 0 : static_cast<uint8_t>(random());
            }
            packets.push_back(testkit::MakeServerPacket(0x1C, payload));
        }
    }
    // Ends a pause that may still be open, so that no packet is left held when the results are
    // compared.
    packets.push_back(Resume);
    Bytes coded;
    for (const Bytes& packet : packets) {
        testkit::HuffmanEncodePacket(packet.data(), packet.size(), coded);
    }
    const auto receive = [&](size_t chunk) {
        RecordingConnection connection;
        connection.SetStreamMode(true);
        connection.StartCiphers(0x01020304u);
        // The ciphers keep a position in the keystream, so each run enciphers its own copy of
        // coded from the start.
        testkit::ServerCiphers server({1, 2, 3, 4}, false, TheCipherConstants());
        Bytes stream = coded;
        server.CipherOutput(stream.data(), stream.size());
        for (size_t at = 0; at < stream.size(); at += chunk) {
            // The last chunk may be shorter than the others.
            connection.ReceiveBytes({stream.data() + at, std::min(chunk, stream.size() - at)});
        }
        EXPECT_TRUE(connection.IsOpen()) << chunk;
        EXPECT_FALSE(connection.IsPaused()) << chunk;
        EXPECT_EQ(connection.ReceiveCount(), 0u) << chunk;
        return connection.packets;
    };
    const std::vector<Bytes> oneByOne = receive(1);
    // Guards against two equal but nearly empty results. About 7 in 8 of the 900 packets are not
    // pauses, some 787, and those must all arrive.
    ASSERT_GT(oneByOne.size(), 700u);
    for (const size_t chunk : {size_t{1000}, size_t{4096}, size_t{20000}, coded.size()}) {
        EXPECT_EQ(receive(chunk), oneByOne) << chunk;
    }
}

TEST(Dispatch, AHandlerThatClosesTheConnectionStopsDispatching) {
    RecordingConnection connection;
    connection.closeOnId = 0x1B;
    // In the login phase too, the packet that closes the connection is the last one dispatched;
    // the second Complete is dropped.
    connection.ReceiveBytes(Concat({Complete, LoginConfirm(), Complete}));
    ASSERT_EQ(connection.packets.size(), 2u);
    EXPECT_FALSE(connection.IsOpen());
}

} // namespace
