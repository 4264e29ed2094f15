/*
 * Feeds property list and revision packets to their handlers and checks what they leave in the
 * property cache, the request queue and the system lines. Payloads are put together field by
 * field, framed with a packet id and passed to the handler through Feed. For lists, the cache
 * content is turned back into a sequence of steps and compared with the expected one. Cache,
 * preferences, texts and display mode are global, so the tests reset what they change.
 */
#include "core/hook_tables.h"
#include "testkit/install_fixture.h"
#include "tests/net/server_fields.h"
#include "windows/properties/property_cache.h"

#include "core/stub_trace.h"
#include "display/system_lines.h"
#include "net/packet_fields.h"
#include "resources/cliloc.h"
#include "settings/preferences.h"
#include "testkit/cliloc_writer.h"
#include "windows/properties/item_properties.h"
#include "windows/properties/property_list_handlers.h"
#include "world/play_state.h"

#include <string>
#include <vector>

namespace {

using servertest::Bytes;
using servertest::Feed;
using servertest::Framed;
using Wire = servertest::ServerFields;
using Calls = std::vector<std::string>;

class PropertyListHandlers : public InstallFixture {
  protected:
    void SetUp() override {
        InstallFixture::SetUp();
        testkit::WriteRequiredDataFiles(Install());
        OpenTableAsWritten();
        // Emptied last, so that calls recorded during the set-up above do not count towards a
        // test.
        StubCalls().clear();
    }
    void TearDown() override {
        ResetProcessState();
        InstallFixture::TearDown();
    }
};

// A property entry: text id, argument length in bytes, little-endian UTF-16 arguments.
Wire PropertyEntry(uint32_t textId, const std::u16string& arguments) {
    Wire wire;
    // The length is in bytes, two per UTF-16 unit: "a\tb" has three units and is announced as 6.
    wire.U32(textId).U16(static_cast<uint32_t>(arguments.size() * 2));
    for (const char16_t unit : arguments) {
        wire.U16Le(unit);
    }
    return wire;
}

// Twelve bytes: kind, serial, two zero bytes and revision. The entries follow directly behind it.
Wire PropertyHeader(uint16_t kind, uint32_t serial, uint32_t revision) {
    return Wire().U16(kind).U32(serial).U8(0).U8(0).U32(revision);
}

// One packet and its expected result. Empty calls mean that nothing may be cached for serial 9,
// whether the packet was ignored, malformed or carried an empty list.
struct PropertyCase {
    const char* edge;
    Wire payload;
    PacketStatus status;
    Calls calls;
};

// The cached list of a serial told as the steps that built it: cleared, each entry added with the
// list's revision, finished; nothing when no list is cached.
Calls CachedListSteps(uint32_t serial) {
    // An empty list may be cached as no list at all, under its serial.
    const auto cached = ThePropertyCache().find(static_cast<int32_t>(serial));
    // A missing key gives no steps at all, whereas a key with a null list gives the clearing and
    // finishing steps without entries between them.
    if (cached == ThePropertyCache().end()) {
        return {};
    }
    const std::string number = std::to_string(serial);
    Calls steps{"ClearPropertyList " + number};
    if (const PropertyList* list = cached->second.get()) {
        for (const auto& entry : list->entries) {
            steps.push_back("AddPropertyEntry " + number + " " + std::to_string(list->revision) + " " +
                            std::to_string(entry.textId) + " " +
                            std::string(entry.arguments.begin(), entry.arguments.end()));
        }
    }
    steps.push_back("FinishPropertyList " + number);
    return steps;
}

// Covers complete, empty, unterminated, overlong and cut packets. A missing zero id at the end is
// accepted if the packet stops exactly between two entries; a cut inside an entry or the header is
// malformed.
TEST_F(PropertyListHandlers, PropertyListsReplaceTheCachedListWhole) {
    const std::u16string longArgument(600, u'y');
    const std::vector<PropertyCase> cases = {
        {"two entries",
         PropertyHeader(0, 9, 4)
             .Raw(PropertyEntry(1050045, u"a\tb").bytes)
             .Raw(PropertyEntry(1042971, u"").bytes)
             .U32(0),
         PacketStatus::Handled,
         {"ClearPropertyList 9", "AddPropertyEntry 9 4 1050045 a\tb", "AddPropertyEntry 9 4 1042971 ",
          "FinishPropertyList 9"}},
        {"an empty list leaves nothing cached", PropertyHeader(1, 9, 5).U32(0), PacketStatus::Handled, {}},
        {"list ends with the packet",
         PropertyHeader(0, 9, 6).Raw(PropertyEntry(7, u"x").bytes),
         PacketStatus::Handled,
         {"ClearPropertyList 9", "AddPropertyEntry 9 6 7 x", "FinishPropertyList 9"}},
        {"arguments cut at 511 characters",
         PropertyHeader(0, 9, 7).Raw(PropertyEntry(8, longArgument).bytes).U32(0),
         PacketStatus::Handled,
         {"ClearPropertyList 9", "AddPropertyEntry 9 7 8 " + std::string(511, 'y'), "FinishPropertyList 9"}},
        {"kind 2 is ignored",
         PropertyHeader(2, 9, 8).Raw(PropertyEntry(7, u"x").bytes).U32(0),
         PacketStatus::Handled,
         {}},
        {"argument length past the packet",
         PropertyHeader(0, 9, 9).U32(7).U16(0xFFFF).U16Le('x'),
         PacketStatus::Malformed,
         {}},
        {"entry cut in its text id",
         PropertyHeader(0, 9, 9).Raw(PropertyEntry(7, u"x").bytes).U16(1),
         PacketStatus::Malformed,
         {}},
        {"header cut", Wire().U16(0).U32(9), PacketStatus::Malformed, {}},
    };
    for (const PropertyCase& c : cases) {
        // The cases share serial 9, so a list left by the previous case would otherwise be taken
        // for the result of this one.
        ResetPropertyCache();
        EXPECT_EQ(Feed(HandlePropertyListPacket, Framed(0xD6, c.payload)), c.status) << c.edge;
        // For malformed packets this also shows that nothing is half applied: in the case cut in
        // its text id a whole entry comes before the cut, and still no list is cached.
        EXPECT_EQ(CachedListSteps(9), c.calls) << c.edge;
    }
    ResetPropertyCache();
}

TEST_F(PropertyListHandlers, WithTheDebugPreferenceEveryEntryIsAlsoASystemLine) {
    // The lambda below captures nothing, so it can reach this vector just because it is static.
    // Being static it also outlives the test body, hence the clear before use.
    static std::vector<std::string> lines;
    lines.clear();
    TheSystemLines().showSystemMessage = [](int hue, int font, const char* text) {
        lines.push_back(std::to_string(hue) + " " + std::to_string(font) + " " + text);
    };
    // Removes texts added earlier, so that the one added next is what the id resolves to.
    MegaCliloc::Clear();
    MegaCliloc::AddRecords(testkit::EncodeCliloc({{1050045, "~1_A~ and ~2_B~"}}));
    const Bytes packet =
        Framed(0xD6, PropertyHeader(0, 9, 4).Raw(PropertyEntry(1050045, u"one\ttwo").bytes).U32(0));
    // The same packet is fed with the preference off and then on, so the difference in lines comes
    // from the preference alone.
    ThePreferenceState().runtimeDebugMessages = false;
    EXPECT_EQ(Feed(HandlePropertyListPacket, packet), PacketStatus::Handled);
    EXPECT_TRUE(lines.empty());
    ThePreferenceState().runtimeDebugMessages = true;
    EXPECT_EQ(Feed(HandlePropertyListPacket, packet), PacketStatus::Handled);
    // Hue 33 and font 3, followed by the resolved text: the TAB splits the arguments, "one"
    // filling the first slot and "two" the second.
    EXPECT_EQ(lines, std::vector<std::string>{"33 3 one and two"});
    ThePreferenceState().runtimeDebugMessages = false;
    // Takes out the handler set above, since the table of system lines is shared by the whole
    // process.
    TheSystemLines() = {};
    MegaCliloc::Clear();
}

TEST_F(PropertyListHandlers, RevisionNewsSwitchToBatchRequestsAndFollowTheDisplayMode) {
    const Bytes revision = Framed(0xDC, Wire().U32(0x40000009).U32(3));
    ResetPropertyCache();
    ItemProps::SetMode(1, false);
    // Nothing is cached for the serial after the reset, so revision 3 counts as news and leads to
    // a request.
    EXPECT_EQ(Feed(HandlePropertyRevisionPacket, revision), PacketStatus::Handled);
    // Receiving a revision packet sets this flag by itself; it selects the batched form for the
    // requests sent afterwards.
    EXPECT_TRUE(ThePlayState().PropertyBatchRequests);
    EXPECT_EQ(ThePropertyRequestQueue().count(0x40000009), 1u);

    // In the third mode the list is made outdated; an object that lies nowhere is asked for again.
    ResetPropertyCache();
    ItemProps::SetMode(3, false);
    // No object was created for this serial, so there is none in the world for which a placeholder
    // could wait; the handler queues a request just as in the first mode.
    EXPECT_EQ(Feed(HandlePropertyRevisionPacket, revision), PacketStatus::Handled);
    EXPECT_EQ(ThePropertyRequestQueue().count(0x40000009), 1u);
    ResetPropertyCache();
    // The display mode is global, so the test does not leave the third mode behind.
    ItemProps::SetMode(2, false);
}

} // namespace
