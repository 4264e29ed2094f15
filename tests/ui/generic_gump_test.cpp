/*
 * Builds windows from layout text and checks the element tree, the pixels, the pages and the bytes
 * sent back. A layout is a run of blocks in braces; each test opens one with its lines of text,
 * clicks or types at points relative to the window, and reads the result from the tree, from the
 * window's picture or from the connection's send buffer. The fixture supplies flat-coloured art,
 * block fonts and a main connection, so sizes and colours can be worked out by hand. Connection,
 * fonts, display geometry and remembered window places are shared state, so tests that alter them
 * depend on setup, teardown or their own cleanup.
 */
#include "display/display_geometry.h"
#include "display/screen_buffer.h"
#include "gfx/painter.h"
#include "net/connection.h"
#include "net/connection_registry.h"
#include "platform/headless/headless_display.h"
#include "resources/hue_table.h"
#include "resources/image16.h"
#include "resources/unicode_font.h"
#include "testkit/display_geometry_setup.h"
#include "testkit/fake_clock.h"
#include "testkit/file_bytes.h"
#include "testkit/unicode_font_writer.h"
#include "tests/ui/html_fixture.h"
#include "tests/ui/ui_art_fixture.h"
#include "ui/generic_gump.h"
#include "ui/gump_hit_test.h"
#include "ui/gump_list.h"
#include "ui/gump_positions.h"
#include "ui/gump_updates.h"
#include "ui/html_view.h"
#include "ui/key_codes.h"
#include "world/player_services.h"
#include "world/world_model.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

// First of nine consecutive ids that make up one resizable frame; setup gives piece i the colour
// 0x0200 + i, so a pixel names its piece.
constexpr int32_t FrameArt = 100;
constexpr int32_t OffArt = 20, OnArt = 21, UpArt = 10, DownArt = 11, PicArt = 30;
constexpr uint16_t PicColour = 0x0123;

// The names are looked up by the enum's numeric value, so their order must match the order of
// GumpElementKind, and a kind added there needs a name at the same position here.
const char* KindName(GumpElementKind kind) {
    static const char* const names[] = {"group", "picture", "item", "frame", "text",    "button", "check",
                                        "radio", "entry",   "crop", "html",  "checker", "tiled"};
    return names[static_cast<int>(kind)];
}

// Cuts each 16-bit unit to one byte, which keeps the text intact only for plain ASCII, as the
// described texts here are.
std::string Narrow(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}

// One element and its children, one line each, children indented.
void Describe(const GumpElement& element, std::string& out, int depth) {
    // Writes fields in a fixed order because the tests compare the whole string exactly; adding a
    // field here means changing every expected line. For example, a picture 30 at 1,2 gives
    // "picture p0 g0 1,2 5x3 art30/30 hue0 id0 f0 v0 s0".
    out += std::string(static_cast<size_t>(depth) * 2, ' ');
    out += std::string(KindName(element.kind)) + " p" + std::to_string(element.page) + " g" +
           std::to_string(element.group) + " " + std::to_string(element.x) + "," + std::to_string(element.y) +
           " " + std::to_string(element.width) + "x" + std::to_string(element.height) + " art" +
           std::to_string(element.art) + "/" + std::to_string(element.secondArt) + " hue" +
           std::to_string(element.hue) + " id" + std::to_string(element.id) + " f" +
           std::to_string(element.flags) + " v" + std::to_string(element.value) + " s" +
           std::to_string(element.state);
    // Text and tooltip appear only when set, so most expected lines stay short and an unexpected
    // text shows up as a difference.
    if (!element.text.empty()) {
        out += " '" + Narrow(element.text) + "'";
    }
    if (element.tooltipId != NoTooltipId) {
        out += " tip" + std::to_string(element.tooltipId);
    }
    out += "\n";
    for (const auto& child : element.children) {
        Describe(*child, out, depth + 1);
    }
}

// Starts only from the top-level elements at depth 0; the recursion above reaches the children of
// groups.
std::string Describe(const GenericGump& gump) {
    std::string out;
    for (const auto& element : gump.Elements()) {
        Describe(*element, out, 0);
    }
    return out;
}

class GenericGumps : public uitest::ArtFixture {
  protected:
    void SetUp() override {
        ArtFixture::SetUp();
        testkit::SetDisplayGeometry({640, 480});
        // The three font files get blocks of different sizes, so a text measured with the wrong
        // font would come out with another width or height.
        testkit::WriteBytes(Install() / "unifont.mul", uitest::BlockFont(5).Bytes());
        testkit::WriteBytes(Install() / "unifont1.mul", uitest::BlockFont(3).Bytes());
        testkit::WriteBytes(Install() / "unifont2.mul", uitest::BlockFont(2).Bytes());
        for (int32_t i = 0; i < 9; ++i) {
            AddArt(FrameArt + i, 4, 4, uitest::Solid(4, 4, static_cast<uint16_t>(0x0200 + i)));
        }
        AddArt(UpArt, 8, 6, uitest::Solid(8, 6, 0x0011));
        AddArt(DownArt, 8, 6, uitest::Solid(8, 6, 0x0022));
        AddArt(OffArt, 7, 9, uitest::Solid(7, 9, 0x0101));
        AddArt(OnArt, 7, 9, uitest::Solid(7, 9, 0x0202));
        AddArt(PicArt, 5, 3, uitest::Solid(5, 3, PicColour));
        WriteArt();
        // Fonts are reset after the files are written, so that nothing loaded earlier is used in
        // their place. The space width is set after the reset so the reset cannot undo it.
        ResetUnicodeFonts();
        SetUnicodeSpaceWidth(3);
        // Replies need a main connection; without one the windows still close but there is no send
        // buffer to read.
        CreateMainConnection();
    }
    void TearDown() override {
        DestroyAllConnections();
        ResetUnicodeFonts();
        ArtFixture::TearDown();
    }

    GenericGump* Open(const std::string& layout, std::vector<std::u16string> lines = {},
                      uint32_t serial = 0x1234, uint32_t type = 0x55, int32_t x = 10, int32_t y = 20) {
        // The lines are kept in the fixture, and the next call replaces them. The window is
        // returned as a plain pointer, and the tests close it rather than delete it.
        texts = std::move(lines);
        return new GenericGump(x, y, layout.c_str(), texts, serial, type);
    }

    // Copies everything queued so far. No test empties the buffer, so replies of several windows
    // in one test add up. A main connection must exist, so this cannot be called once the
    // connections are destroyed.
    static std::vector<uint8_t> Sent() {
        const GameConnection* connection = TheMainConnection();
        return {connection->SendBuffer(), connection->SendBuffer() + connection->SendCount()};
    }

    // A press and release at a point of the gump.
    static void Click(GenericGump& gump, int32_t x, int32_t y) {
        gump.OnLButtonDown(x, y);
        gump.OnLButtonUp(x, y);
    }

    std::vector<std::u16string> texts;
};

TEST_F(GenericGumps, EveryKeywordBuildsItsElement) {
    struct Case {
        const char* layout;
        const char* expected;
    };
    // Each row pins one reading of the layout. Keywords match in any case but "hue=" only in lower
    // case. A reply button gets flag 1 even if it also names a page, and a page button gets flag 2
    // with the page as its value. Cropped text and entries grow by 2 in each direction, so 50x10
    // becomes 52x12. A tooltip belongs to the element before it and is lost if there is none.
    const Case cases[] = {
        {"{gumppic 1 2 30}", "picture p0 g0 1,2 5x3 art30/30 hue0 id0 f0 v0 s0\n"},
        {"{gumppic 1 2 30 hue=33 class=Other}", "picture p0 g0 1,2 5x3 art30/30 hue33 id0 f0 v0 s0\n"},
        {"{ GUMPPIC   1 2 30 Hue=33 }", "picture p0 g0 1,2 5x3 art30/30 hue0 id0 f0 v0 s0\n"},
        {"{tilepic 100 100 3823,1161}", "item p0 g0 100,100 0x0 art3823/0 hue1161 id0 f0 v0 s0\n"},
        {"{tilepichue 5 6 77 12}", "item p0 g0 5,6 0x0 art77/0 hue12 id0 f0 v0 s0\n"},
        {"{text 3 4 5 0}", "text p0 g0 3,4 14x20 art5/0 hue5 id0 f0 v0 s0 'Hi'\n"},
        {"{croppedtext 3 4 50 10 6 0}", "crop p0 g0 3,4 52x12 art6/0 hue6 id0 f0 v0 s0 'Hi'\n"},
        {"{textentry 3 4 50 10 6 9 0}", "entry p0 g0 3,4 52x12 art6/0 hue6 id9 f0 v0 s1 'Hi'\n"},
        {"{button 1 1 10 11 1 0 7}", "button p0 g0 1,1 8x6 art10/11 hue0 id7 f1 v0 s0\n"},
        {"{button 1 1 10 11 0 3 7}", "button p0 g0 1,1 8x6 art10/11 hue0 id7 f2 v3 s0\n"},
        {"{button 1 1 10 11 1 3 7}", "button p0 g0 1,1 8x6 art10/11 hue0 id7 f1 v3 s0\n"},
        {"{button 1 1 10 11 0 0 7}", "button p0 g0 1,1 8x6 art10/11 hue0 id7 f0 v0 s0\n"},
        {"{checkbox 2 3 20 21 1 44}", "check p0 g0 2,3 7x9 art20/21 hue0 id44 f0 v1 s1\n"},
        {"{radio 2 3 20 21 0 45}", "radio p0 g0 2,3 7x9 art20/21 hue0 id45 f0 v0 s0\n"},
        {"{resizepic 0 0 100 40 30}", "frame p0 g0 0,0 40x30 art100/0 hue0 id0 f0 v0 s0\n"},
        {"{checkertrans 1 2 3 4}", "checker p0 g0 1,2 3x4 art0/0 hue0 id0 f0 v0 s0\n"},
        {"{gumppictiled 1 2 30 40 30}", "tiled p0 g0 1,2 30x40 art30/0 hue0 id0 f0 v0 s0\n"},
        {"{htmlgump 1 2 60 40 0 1 0}", "html p0 g0 1,2 60x40 art0/0 hue0 id0 f0 v0 s0 'Hi'\n"},
        {"{gumppic 1 2 30}{tooltip 1011}", "picture p0 g0 1,2 5x3 art30/30 hue0 id0 f0 v0 s0 tip1011\n"},
        {"{tooltip 1011}{page 2}{gumppic 1 2 30}", "picture p2 g0 1,2 5x3 art30/30 hue0 id0 f0 v0 s0\n"},
        {"{PAGE 2}{gumppic 1 2 30}", "picture p2 g0 1,2 5x3 art30/30 hue0 id0 f0 v0 s0\n"},
        {"{unknown 1 2 3}{gumppic 1 2 30}", "picture p0 g0 1,2 5x3 art30/30 hue0 id0 f0 v0 s0\n"},
    };
    for (const Case& c : cases) {
        GenericGump* gump = Open(c.layout, {u"Hi"});
        EXPECT_EQ(Describe(*gump), c.expected) << c.layout;
        // Closes the window before the next case opens, so the windows do not pile up.
        gump->Close();
    }
}

TEST_F(GenericGumps, BadBlocksAreLeftOutAndTheRestStillWorks) {
    // The notes beside the layouts give the reason each block is refused. Refusal means the block
    // leaves no element at all, not one with corrected numbers.
    const char* const layouts[] = {
        "{gumppic 1 2}",                // too few numbers
        "{gumppic -1 2 30}",            // off the window
        "{gumppic 1 99999 30}",         // too far
        "{gumppic 1 2 70000}",          // no such art id
        "{gumppic 1 2 x}",              // not a number
        "{gumppic 1 2 99999999999}",    // past 32 bits
        "{text 1 2 3 1}",               // no such line
        "{text 1 2 3 -1}",              // no such line
        "{textentry 1 2 3 4 5 6 7}",    // no such line
        "{htmlgump 1 2 3 4 9 0 0}",     // no such line
        "{resizepic 1 2 65530 10 10}",  // frame runs past the last art
        "{resizepic 1 2 100 5000 10}",  // too wide
        "{checkertrans 1 2 -3 4}",      // negative size
        "{gumppic 1 2 30 hue=-5}",      // no such hue
        "{tilepichue 1 2 77 70000}",    // no such hue
        "{button 1 2 10 11 1 0}",       // no button id
        "{page -1}{gumppic 1 2 30}",    // no such page: its elements are dropped
        "{page 70000}{gumppic 1 2 30}", // likewise
        "{tilepic 1 2 abc}",            // art is no number
    };
    for (const char* bad : layouts) {
        // The good button follows every bad block, so a failure that stopped the reading would
        // lose it. Page 0 is named first because after a refused page number elements are dropped
        // until the next valid page.
        const std::string layout = std::string(bad) + "{page 0}{button 1 1 10 11 1 0 7}";
        GenericGump* gump = Open(layout, {u"Hi"});
        const std::string described = Describe(*gump);
        const std::string last = "button p0 g0 1,1 8x6 art10/11 hue0 id7 f1 v0 s0\n";
        EXPECT_EQ(described, last) << bad;
        // The button covers 1,1 to 8,6, so this press lands on it and proves that the window still
        // works, not merely that the tree looks right.
        Click(*gump, 2, 2);
        EXPECT_TRUE(gump->IsClosed()) << bad;
    }
}

TEST_F(GenericGumps, LayoutTextEdges) {
    // No block at all: a 1 x 1 window that still replies and closes.
    GenericGump* empty = Open("no blocks here", {}, 9, 3);
    EXPECT_EQ(Describe(*empty), "");
    EXPECT_EQ(empty->Width(), 1);
    EXPECT_EQ(empty->Height(), 1);
    empty->OnRButtonUp(0, 0);
    EXPECT_TRUE(empty->IsClosed());
    // The reply is the id 0xB1, a two-byte length of 23, then serial 9, type 3, button 0, and two
    // zero counts, each as four bytes. Closing with the right button therefore reports button 0.
    EXPECT_EQ(Sent(), (std::vector<uint8_t>{0xB1, 0, 23, 0, 0, 0, 9, 0, 0, 0, 3, 0,
                                            0,    0, 0,  0, 0, 0, 0, 0, 0, 0, 0}));

    // An unterminated block runs to the end of the text.
    GenericGump* open = Open("{gumppic 1 2 30", {});
    EXPECT_EQ(Describe(*open), "picture p0 g0 1,2 5x3 art30/30 hue0 id0 f0 v0 s0\n");

    // An over-long block is cut, so its numbers past the cut are missing.
    const std::string padding(1100, ' ');
    // The padding puts the second and third numbers beyond the cut. The first block then has too
    // few numbers and is dropped, while reading goes on at the next block.
    GenericGump* longBlock = Open("{gumppic 1" + padding + " 2 30}{gumppic 3 4 30}", {});
    EXPECT_EQ(Describe(*longBlock), "picture p0 g0 3,4 5x3 art30/30 hue0 id0 f0 v0 s0\n");

    // A null text builds the empty window too.
    auto* none = new GenericGump(0, 0, nullptr, {}, 1, 1);
    EXPECT_EQ(Describe(*none), "");

    // Element counts are bounded.
    std::string many;
    // Makes more elements than the limit; the surplus is left out and the window is still built.
    for (int i = 0; i < 2100; ++i) {
        many += "{checkertrans 0 0 1 1}";
    }
    GenericGump* crowded = Open(many, {});
    EXPECT_EQ(crowded->Elements().size(), GenericGump::MaxElements);

    // Text entries are bounded so that the reply, each at its longest, still fits one packet.
    std::string entries;
    for (int i = 0; i < 150; ++i) {
        entries += "{textentry 0 0 10 10 0 " + std::to_string(i) + " 0}";
    }
    // All 150 entries use the same line of 300 characters, so both the number of entries and the
    // length of each are cut.
    GenericGump* form = Open(entries, {std::u16string(300, u'x')});
    EXPECT_EQ(form->Elements().size(), 100u);
    form->OnRButtonUp(0, 0);
    const std::vector<uint8_t> reply = Sent();
    ASSERT_GT(reply.size(), 3u);
    // The final 23 is the reply of the empty window above, which is still in the buffer. The
    // form's own reply is 23 + 100 * (4 + 2 * 239) = 48223 bytes with the 239-character limit,
    // which fits the packet's 16-bit length.
    EXPECT_EQ(reply.size(), 23 + 100 * (4 + 2 * GumpEntryMaxLength) + 23);
}

TEST_F(GenericGumps, GroupsNestAndElementsUnderMissingGroupsAreDropped) {
    // Ending the inner group returns to group 0, not to the enclosing group 1. That is why radio 3
    // becomes a top-level element with g0, and why the second endgroup changes nothing.
    GenericGump* gump = Open("{group 1}{radio 0 0 20 21 0 1}{group 2}{radio 10 0 20 21 0 2}{endgroup}"
                             "{radio 20 0 20 21 0 3}{endgroup}{gumppic 0 0 30}");
    EXPECT_EQ(Describe(*gump), "group p0 g1 0,0 0x0 art0/0 hue0 id0 f0 v0 s0\n"
                               "  radio p0 g1 0,0 7x9 art20/21 hue0 id1 f0 v0 s0\n"
                               "  group p0 g2 0,0 0x0 art0/0 hue0 id0 f0 v0 s0\n"
                               "    radio p0 g2 10,0 7x9 art20/21 hue0 id2 f0 v0 s0\n"
                               "radio p0 g0 20,0 7x9 art20/21 hue0 id3 f0 v0 s0\n"
                               "picture p0 g0 0,0 5x3 art30/30 hue0 id0 f0 v0 s0\n");
    // The three radios switch independently of each other.
    Click(*gump, 1, 1);
    // Each click hits one radio: they start at x 0, 10 and 20 and are 7 wide.
    Click(*gump, 11, 1);
    Click(*gump, 21, 1);
    // The first top-level element is group 1, holding radio 1 and then group 2 with radio 2; the
    // second is radio 3.
    const auto& top = gump->Elements();
    EXPECT_TRUE(top[0]->children[0]->state);
    EXPECT_TRUE(top[0]->children[1]->children[0]->state);
    EXPECT_TRUE(top[1]->state);

    // Deep nesting is bounded: groups past the limit are not made and their elements are dropped.
    std::string deep;
    // Every group opens inside the one before it, since none is ended, so this asks for a chain of
    // 40.
    for (int i = 1; i <= 40; ++i) {
        deep += "{group " + std::to_string(i) + "}";
    }
    deep += "{gumppic 0 0 30}";
    GenericGump* nested = Open(deep);
    int32_t depth = 0;
    // Follows the first child down to the end of the chain, counting levels. If the picture had
    // been kept beneath the deepest group, the count would be one too high.
    for (const GumpElement* at = nested->Elements().front().get(); at != nullptr;
         at = at->children.empty() ? nullptr : at->children.front().get()) {
        ++depth;
    }
    EXPECT_EQ(depth, GenericGump::MaxGroupDepth);
}

TEST_F(GenericGumps, RadiosInOneGroupExcludeEachOther) {
    // Radio 1 starts on and radio 2 off, both in group 0, so the first click must change two
    // elements.
    GenericGump* gump = Open("{radio 0 0 20 21 1 1}{radio 10 0 20 21 0 2}{checkbox 20 0 20 21 0 3}");
    Click(*gump, 11, 1);
    EXPECT_FALSE(gump->Elements()[0]->state);
    EXPECT_TRUE(gump->Elements()[1]->state);
    Click(*gump, 11, 1);
    EXPECT_TRUE(gump->Elements()[1]->state) << "a radio that is on stays on";
    Click(*gump, 21, 1);
    Click(*gump, 21, 1);
    EXPECT_FALSE(gump->Elements()[2]->state) << "a check box flips each time";
    // Released outside: nothing changes.
    gump->OnLButtonDown(1, 1);
    // The press was on radio 1, which is off. A switch acts only when the release is on it too, so
    // radio 2 keeps its state.
    gump->OnLButtonUp(50, 50);
    EXPECT_TRUE(gump->Elements()[1]->state);
}

TEST_F(GenericGumps, ReplyListsSwitchesAndEntriesInTreeOrder) {
    const std::u16string longText(300, u'a');
    // The tree puts switch 6 and entry 258 between elements outside the group, so the expected
    // order shows that a group's children are visited where the group stands. Switch 7 is off and
    // must not be listed.
    GenericGump* gump =
        Open("{checkbox 0 0 20 21 1 5}{group 1}{checkbox 10 0 20 21 1 6}{textentry 0 20 40 10 0 "
             "258 1}{endgroup}{checkbox 20 0 20 21 0 7}{textentry 0 40 40 10 0 3 0}"
             "{button 50 0 10 11 1 0 99}",
             {u"Ab", longText}, 0x01020304, 0x0A0B0C0D);
    Click(*gump, 51, 1);
    EXPECT_TRUE(gump->IsClosed());
    // After the header come the serial, the type, button 99 and the switch count 2 with ids 5 and
    // 6. The entry count 2 follows, then id 258 as the bytes 1, 2, and a length of 239, because
    // the line of 300 characters is cut.
    std::vector<uint8_t> expected = {0xB1, 0, 0, 1, 2, 3, 4, 0x0A, 0x0B, 0x0C, 0x0D, 0, 0, 0, 99, 0, 0,  0,
                                     2,    0, 0, 0, 5, 0, 0, 0,    6,    0,    0,    0, 2, 1, 2,  0, 239};
    for (int i = 0; i < 239; ++i) {
        expected.insert(expected.end(), {0, 'a'});
    }
    expected.insert(expected.end(), {0, 3, 0, 2, 0, 'A', 0, 'b'});
    // The length covers the whole packet and is written high byte first. Here it is 35 + 478 + 8 =
    // 521 bytes, stored as 2 and 9.
    expected[1] = static_cast<uint8_t>(expected.size() >> 8);
    expected[2] = static_cast<uint8_t>(expected.size() & 0xFF);
    EXPECT_EQ(Sent(), expected);
}

TEST_F(GenericGumps, NoReplyWithoutSerialOrConnectionYetTheWindowCloses) {
    // With serial 0 the button still closes the window but nothing is queued.
    GenericGump* noSerial = Open("{button 0 0 10 11 1 0 4}", {}, 0);
    Click(*noSerial, 1, 1);
    EXPECT_TRUE(noSerial->IsClosed());
    EXPECT_TRUE(Sent().empty());
    DestroyAllConnections();
    // Only the closing is checked from here on, because the send buffer went away with the
    // connection.
    GenericGump* offline = Open("{button 0 0 10 11 1 0 4}");
    Click(*offline, 1, 1);
    EXPECT_TRUE(offline->IsClosed());
}

TEST_F(GenericGumps, RightButtonAndServerCloseRequests) {
    // With both keywords given, the right button neither closes the window nor sends a reply, and
    // the window is passed over when all windows are closed.
    GenericGump* fixed = Open("{noclose}{nodispose}{gumppic 0 0 30}");
    fixed->OnRButtonUp(1, 1);
    EXPECT_FALSE(fixed->IsClosed());
    EXPECT_FALSE(fixed->IsClosedByCloseAll());
    EXPECT_TRUE(Sent().empty());

    GenericGump* other = Open("{gumppic 0 0 30}", {}, 7, 8);
    EXPECT_TRUE(other->IsClosedByCloseAll());
    // The first argument must equal the window's type, 8 here; a request for type 9 leaves it
    // open.
    other->CloseIfType(9, 1);
    EXPECT_FALSE(other->IsClosed());
    other->CloseIfType(8, 1);
    EXPECT_TRUE(other->IsClosed());
    // The second argument of the close request, 1, is sent as the button id, so this close is
    // answered like a press of that button.
    EXPECT_EQ(Sent(), (std::vector<uint8_t>{0xB1, 0, 23, 0, 0, 0, 7, 0, 0, 0, 8, 0,
                                            0,    0, 1,  0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(GenericGumps, PageButtonsSwitchPagesOfTheWindowOrOfTheirGroup) {
    // Elements of page 0 show on every page, so the button stays while the pictures at 20 and 30
    // take turns. The window opens on page 1.
    GenericGump* gump =
        Open("{page 0}{button 0 0 10 11 0 2 0}{page 1}{gumppic 20 0 30}{page 2}{gumppic 30 0 30}");
    EXPECT_EQ(gump->CurrentPage(), 1);
    EXPECT_TRUE(gump->HitTest(21, 1));
    EXPECT_FALSE(gump->HitTest(31, 1));
    Click(*gump, 1, 1);
    EXPECT_EQ(gump->CurrentPage(), 2);
    EXPECT_FALSE(gump->HitTest(21, 1));
    EXPECT_TRUE(gump->HitTest(31, 1));
    EXPECT_FALSE(gump->IsClosed());
    EXPECT_FALSE(gump->Elements()[0]->state) << "the button is up again";

    // Each page's button in the same place turns to the other page, once per click.
    GenericGump* paired = Open("{page 1}{button 0 0 10 11 0 2 0}{page 2}{button 0 0 10 11 0 1 0}");
    // Both buttons lie on the same spot. If one click also reached the button of the page it had
    // just shown, the window would flip straight back.
    for (const int32_t page : {2, 1, 2}) {
        Click(*paired, 1, 1);
        EXPECT_EQ(paired->CurrentPage(), page);
    }

    // A page change resets the group, so a group's children share its page; a page button in the
    // group shows another page of that group only.
    GenericGump* grouped =
        Open("{page 1}{group 1}{button 0 0 10 11 0 3 0}{gumppic 20 0 30}{endgroup}{gumppic 40 0 30}");
    // A group keeps its own shown page apart from the window's; it starts at 1, the page the group
    // was made on.
    GumpElement* group = grouped->Elements()[0].get();
    EXPECT_EQ(group->shownPage, 1);
    EXPECT_TRUE(grouped->HitTest(21, 1));
    // No child of the group is on page 3, so its button and its picture both vanish. The picture
    // at 40 is outside the group and follows the window, which stays on page 1.
    Click(*grouped, 1, 1);
    EXPECT_EQ(group->shownPage, 3);
    EXPECT_EQ(grouped->CurrentPage(), 1) << "only the group's children flip";
    EXPECT_FALSE(grouped->HitTest(21, 1));
    EXPECT_TRUE(grouped->HitTest(41, 1));
}

TEST_F(GenericGumps, HtmlViewsFollowThePages) {
    // The button is on page 0 so that it can be pressed from either page. Each of the other pages
    // holds one view, and a view is a child window of its own, not pixels in the picture.
    GenericGump* gump = Open("{page 1}{htmlgump 0 0 60 40 0 1 0}{page 2}{htmlgump 0 50 60 40 0 1 0}"
                             "{page 0}{button 70 0 10 11 0 2 0}",
                             {u"Hello"});
    ASSERT_NE(gump->FirstChild(), nullptr);
    std::vector<Gump*> views;
    for (Gump* child = gump->FirstChild(); child != nullptr; child = child->NextSibling()) {
        views.push_back(child);
    }
    ASSERT_EQ(views.size(), 2u);
    // Children link at the front: the second view comes first.
    EXPECT_FALSE(views[0]->IsVisible());
    EXPECT_TRUE(views[1]->IsVisible());
    Click(*gump, 71, 1);
    EXPECT_TRUE(views[0]->IsVisible());
    EXPECT_FALSE(views[1]->IsVisible());
}

TEST_F(GenericGumps, AViewInAGroupHidesWithTheGroupsPage) {
    // The view is linked to the window itself and not to the group element. Hiding the group
    // therefore hides nothing by itself; the page change has to pass the hidden state on to the
    // view.
    GenericGump* gump =
        Open("{page 0}{button 70 0 10 11 0 2 0}{page 1}{group 1}{htmlgump 0 0 60 40 0 1 0}", {u"Hello"});
    Gump* view = gump->FirstChild();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsVisible());
    Click(*gump, 71, 1);
    EXPECT_EQ(gump->CurrentPage(), 2);
    EXPECT_FALSE(view->IsVisible());
}

TEST_F(GenericGumps, VirtuePicturesAnswerADoubleClickWithTheShortReply) {
    testkit::FakeClock clock;
    // The short reply carries the player's serial, so a player has to exist before the double
    // click.
    ASSERT_TRUE(CreatePlayerMobile(0x00ABCDEF));
    GenericGump* gump = Open("{gumppic 0 0 30 class=virtuegumpitem}", {}, 1, 2);
    // Clicks come at times 0, 100 and 200. The first two form a double click and use each other
    // up, so the third is only the first half of another.
    Click(*gump, 1, 1);
    clock.Advance(100);
    Click(*gump, 1, 1);
    clock.Advance(100);
    Click(*gump, 1, 1);
    EXPECT_FALSE(gump->IsClosed());
    // This reply is 15 bytes: the id, the length, the player's serial, 0x1CD where the type would
    // be, and 30, the picture's art. The window's own serial 1 and type 2 do not appear, and there
    // are no counts.
    EXPECT_EQ(Sent(), (std::vector<uint8_t>{0xB1, 0, 15, 0, 0xAB, 0xCD, 0xEF, 0, 0, 1, 0xCD, 0, 0, 0, 30}))
        << "one reply: the third click starts a new double click";
    clock.Advance(1000);
    // The clock now stands at 1200, a full 1000 after the third click, so the pair is too far
    // apart and the size stays at 15.
    Click(*gump, 1, 1);
    EXPECT_EQ(Sent().size(), 15u) << "too slow for a double click";

    // Hovering shows the tip, framed, centred on its fixed point; leaving empties it.
    gump->OnMouseHover(1, 1);
    ASSERT_EQ(gump->Elements().size(), 2u);
    // The reference stays usable after the pointer leaves, because the tip element is emptied and
    // kept, not removed from the list.
    const GumpElement& tip = *gump->Elements()[1];
    EXPECT_TRUE(tip.framed);
    EXPECT_EQ(Narrow(tip.text), "INVALID");
    // Centring subtracts half the tip's width from 155, so the place depends on the text, not on
    // where the pointer is.
    EXPECT_EQ(tip.x, 155 - tip.width / 2);
    gump->OnMouseHover(100, 100);
    EXPECT_TRUE(tip.text.empty());
    EXPECT_EQ(tip.width, 0);
    ResetWorldModel();
}

TEST_F(GenericGumps, TextEntriesTakeFocusAndTyping) {
    // Both entries start from the same line, "ab". The first one takes the keyboard as soon as the
    // window opens, without a click.
    GenericGump* gump = Open("{textentry 0 0 100 20 0 1 0}{textentry 0 30 100 20 0 2 0}", {u"ab"});
    GumpElement* first = gump->Elements()[0].get();
    GumpElement* second = gump->Elements()[1].get();
    EXPECT_EQ(KeyboardFocusGump(), gump);
    EXPECT_EQ(gump->ActiveEntry(), first);
    gump->OnKey('c');
    // Neither Left nor Tab does anything here. Had Left moved a caret in front of the c, the
    // backspace below would leave "ac" and not "ab".
    gump->OnKey(KeyLeft);
    gump->OnKey(KeyTab);
    EXPECT_EQ(first->text, u"abc");
    gump->OnKey(KeyBackspace);
    EXPECT_EQ(first->text, u"ab");
    Click(*gump, 5, 35);
    EXPECT_FALSE(first->state);
    EXPECT_TRUE(second->state);
    gump->OnKey('z');
    EXPECT_EQ(second->text, u"abz");
    // The entry already holds three characters, so 300 more run well past the limit; the extra
    // keys are ignored.
    for (int i = 0; i < 300; ++i) {
        gump->OnKey('y');
    }
    EXPECT_EQ(second->text.size(), GumpEntryMaxLength);
    // Enter ends the typing: no entry is active any more, and the entry's state, which marks the
    // active one, is off.
    gump->OnKey(KeyEnter);
    EXPECT_EQ(gump->ActiveEntry(), nullptr);
    EXPECT_FALSE(second->state);
}

TEST_F(GenericGumps, DrawsItsElementsIntoItsSurface) {
    // The size comes from the shown page alone: the picture at 20 is 5 wide, giving 25, and the
    // check box at 20 is 9 high, giving 29. The picture at 40,40 is on page 2 and does not count.
    GenericGump* gump = Open("{resizepic 0 0 100 12 12}{gumppic 20 0 30 hue=0}{checkertrans 20 0 2 2}"
                             "{checkbox 0 20 20 21 1 1}{page 2}{gumppic 40 40 30}");
    EXPECT_EQ(gump->Width(), 25);
    EXPECT_EQ(gump->Height(), 29);
    const Image16* surface = gump->LayerPicture(0);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->PixelAt(0, 0), 0x0200) << "frame corner";
    EXPECT_EQ(surface->PixelAt(5, 5), 0x0204) << "frame centre";
    // The checker blanks every second pixel of its 2x2 area: 20,0 and 21,1 are empty while 21,0
    // keeps the picture. Pixel 22,0 lies outside it and is untouched.
    EXPECT_EQ(surface->PixelAt(20, 0), 0) << "checkered";
    EXPECT_EQ(surface->PixelAt(21, 0), PicColour);
    EXPECT_EQ(surface->PixelAt(21, 1), 0);
    EXPECT_EQ(surface->PixelAt(22, 0), PicColour);
    EXPECT_EQ(surface->PixelAt(1, 21), 0x0202) << "the check box shows its on art";
    EXPECT_EQ(surface->PixelAt(15, 15), 0) << "uncovered";
}

TEST_F(GenericGumps, DraggingRemembersThePlaceForTheTypeAndItsAlias) {
    GenericGump* gump = Open("{gumppic 0 0 30}", {}, 1, 7, 100, 100);
    // The pointer moves from 1,1 to 11,6, so the window moves by 10,5, from 100,100 to 110,105.
    gump->OnLButtonDown(1, 1);
    gump->OnMouseDrag(11, 6);
    gump->OnLButtonUp(11, 6);
    EXPECT_EQ(gump->Left(), 110);
    EXPECT_EQ(gump->Top(), 105);
    // This window has type 8 and asks for 0,0, but names 7 as its master, so it opens where the
    // window of type 7 was left.
    GenericGump* aliased = Open("{mastergump 7}{gumppic 0 0 30}", {}, 1, 8, 0, 0);
    EXPECT_EQ(aliased->Left(), 110);
    EXPECT_EQ(aliased->Top(), 105);
    GenericGump* fixed = Open("{nomove}{gumppic 0 0 30}", {}, 1, 9, 50, 50);
    fixed->OnLButtonDown(1, 1);
    fixed->OnMouseDrag(11, 6);
    EXPECT_EQ(fixed->Left(), 50);
}

// The packet carries the place as two 32-bit words and the layout any number in its text.
TEST_F(GenericGumps, PlacesAndSizesAtTheLimitsOfTheirFieldsStayWithinReach) {
    struct Case {
        const char* what;
        uint32_t x, y;
        const char* layout;
        int32_t left, top;
    };
    // Places beyond the limit are pulled back to plus or minus MaxPlace, while -1 is within range
    // and stays. Blocks with oversized numbers are dropped, so those windows open without any
    // element.
    const Case cases[] = {
        {"lowest place", 0x80000000u, 0x80000000u, "{resizepic 0 0 100 2048 2048}", -GenericGump::MaxPlace,
         -GenericGump::MaxPlace},
        {"highest place", 0x7FFFFFFFu, 0x7FFFFFFFu, "{resizepic 0 0 100 2048 2048}", GenericGump::MaxPlace,
         GenericGump::MaxPlace},
        {"minus one", 0xFFFFFFFFu, 0xFFFFFFFFu, "{resizepic 2048 2048 100 2048 2048}", -1, -1},
        {"sizes past the limit are left out", 0, 0, "{resizepic 0 0 100 2147483647 2147483647}", 0, 0},
        {"places past the limit are left out", 0x7FFFFFFEu, 0x80000001u,
         "{resizepic -2147483648 2147483647 100 10 10}", GenericGump::MaxPlace, -GenericGump::MaxPlace},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The unsigned words are converted to signed here, as 32-bit fields read from a packet
        // would be: 0xFFFFFFFF becomes -1 and 0x80000000 the lowest value.
        GenericGump* gump = Open(c.layout, {}, 1, 0x77, static_cast<int32_t>(c.x), static_cast<int32_t>(c.y));
        EXPECT_EQ(gump->Left(), c.left);
        EXPECT_EQ(gump->Top(), c.top);
        // The result is not looked at; the calls make the hit test do its arithmetic with points
        // at both ends of the 32-bit range.
        for (const int32_t at :
             {std::numeric_limits<int32_t>::min(), 0, 5, std::numeric_limits<int32_t>::max()}) {
            FindGumpAtPoint(at, at, nullptr, true);
        }
        const Rect rect = gump->ScreenRect();
        // If place plus size wrapped round, the right edge would come out left of the left edge.
        EXPECT_LE(rect.left, rect.right);
        gump->OnLButtonDown(0, 0);
        gump->OnMouseDrag(std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min());
        gump->OnLButtonUp(0, 0);
        gump->Close();
        FlushClosedGumps();
        // Every case uses type 0x77, and the drag above can leave a place remembered for it.
        // Without this the next window could open there instead of at its own x and y.
        ClearGumpPositionMemory();
    }
}

TEST_F(GenericGumps, TooltipOfTheElementUnderThePointer) {
    // The tooltip belongs to the first picture only. The pointer at 11,1 is over the second, which
    // has none, so the text must be empty.
    GenericGump* gump = Open("{gumppic 0 0 30}{tooltip 5}{gumppic 10 0 30}", {}, 1, 1, 0, 0);
    EXPECT_EQ(gump->Elements()[0]->tooltipId, 5);
    EXPECT_EQ(gump->Elements()[1]->tooltipId, NoTooltipId);
    EXPECT_TRUE(gump->GetTooltipText(11, 1).IsEmpty());
}

// The picture as the screen gets it: drawn again first when something it shows changed.
std::vector<uint16_t> Shown(GenericGump& gump) {
    // Returns a copy of the pixels, so a picture taken now can be compared after the window has
    // changed. Only pixels are kept, not the width or height, and a window without a picture gives
    // an empty list.
    const Image16* picture = gump.PagePicture();
    return picture != nullptr ? picture->pixels : std::vector<uint16_t>();
}

// A window brought to a state by presses and keys shows what a window opened in that state shows.
TEST_F(GenericGumps, ThePictureShowsEveryChangeWhenItIsNextDrawn) {
    // The second window is opened with the box already on, so the two pictures match only if the
    // click caused a fresh drawing.
    GenericGump* checked = Open("{checkbox 0 0 20 21 0 1}{gumppic 10 0 30}");
    Click(*checked, 1, 1);
    const std::vector<uint16_t> afterClick = Shown(*checked);
    EXPECT_EQ(afterClick, Shown(*Open("{checkbox 0 0 20 21 1 1}{gumppic 10 0 30}"))) << "check box turned on";

    // Page 1 is widest because of its frame, 10 + 30 = 40. On page 2 the picture ends at 10 + 5 =
    // 15 and the button, 6 high, sets the height.
    GenericGump* paged =
        Open("{page 0}{button 0 0 10 11 0 2 0}{page 1}{resizepic 10 0 100 30 30}{page 2}{gumppic 10 0 30}");
    EXPECT_EQ(paged->Width(), 40);
    Click(*paged, 1, 1);
    EXPECT_EQ(paged->Width(), 15) << "the size follows the page at once";
    EXPECT_EQ(paged->Height(), 6);
    const std::vector<uint16_t> afterTurn = Shown(*paged);
    EXPECT_EQ(afterTurn, Shown(*Open("{button 0 0 10 11 0 2 0}{gumppic 10 0 30}"))) << "page turned";

    GenericGump* typed = Open("{textentry 0 0 40 10 0 1 0}", {u"ab"});
    typed->OnKey('c');
    // Read before the next window takes the keyboard and the caret goes.
    const std::vector<uint16_t> afterTyping = Shown(*typed);
    EXPECT_EQ(afterTyping, Shown(*Open("{textentry 0 0 40 10 0 1 0}", {u"abc"}))) << "typed";
}

TEST_F(GenericGumps, DrawingTheWindowDrawsItsChangedPageFirst) {
    GenericGump* gump = Open("{checkbox 0 0 20 21 0 1}", {}, 1, 2, 10, 20);
    Click(*gump, 1, 1);
    // The target takes the pixel layout of the window's own picture, so that colours can be
    // compared directly. The window is at 10,20, which puts the check box's point 1,1 at 11,21.
    Image16 screen(64, 64, gump->LayerPicture(0)->layout);
    Painter painter(screen.View());
    gump->Draw(painter);
    EXPECT_EQ(screen.PixelAt(11, 21), 0x0202) << "the check box shows its on art";
    Click(*gump, 1, 1);
    gump->Draw(painter);
    EXPECT_EQ(screen.PixelAt(11, 21), 0x0101) << "and its off art again";

    // The same through the frame the program composes over the world.
    TheDisplayGeometry().GameAreaOffset = {};
    CreateScreenBuffer();
    // This is the third click, so the box goes from off back to on; a stale picture would show
    // 0x0101 in the composed frame.
    Click(*gump, 1, 1);
    DrawGumps(0, 0, 640, 480, false);
    const ScreenBufferState& buffer = ScreenBuffer();
    // The frame's first pixel can lie anywhere in the buffer, so the index of 11,21 is counted
    // from the present start and wrapped at the end of the buffer.
    const int64_t at = (PresentStartOffset() + int64_t{21} * buffer.width + 11) % buffer.PixelCount();
    EXPECT_EQ(buffer.pixels[static_cast<size_t>(at)], 0x0202) << "composed with its on art";
    DrawGumps(0, 0, 0, 0, true);
    FreeScreenBuffer();
}

// The picture holds everything the page shows whatever order the layout names it in.
TEST_F(GenericGumps, ThePictureIsSizedByThePageWhateverTheOrder) {
    // Naming the far picture first catches a surface sized from only the last elements: the size
    // must be 40 + 5 = 45 by 30 + 3 = 33 either way.
    GenericGump* farFirst = Open("{gumppic 40 30 30}{checkbox 10 10 20 21 1 1}{gumppic 0 0 30}");
    GenericGump* nearFirst = Open("{gumppic 0 0 30}{checkbox 10 10 20 21 1 1}{gumppic 40 30 30}");
    for (GenericGump* gump : {farFirst, nearFirst}) {
        EXPECT_EQ(gump->Width(), 45);
        EXPECT_EQ(gump->Height(), 33);
        const Image16* picture = gump->LayerPicture(0);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->width, 45);
        EXPECT_EQ(picture->height, 33);
        // This is the very last pixel of the far picture; a surface one pixel too small could not
        // hold it.
        EXPECT_EQ(picture->PixelAt(44, 32), PicColour);
    }
    EXPECT_EQ(Shown(*farFirst), Shown(*nearFirst));
}

// Elements are drawn one after another through one scratch picture: an element that draws nothing
// shows nothing of the one drawn before it.
TEST_F(GenericGumps, AnElementShowsNothingOfTheOneDrawnBeforeIt) {
    // The frame fills 24x24 and the two texts stand to its right. One is empty and the other only
    // spaces, so neither has a glyph to draw.
    GenericGump* gump = Open(
        "{resizepic 0 0 100 24 24}{croppedtext 30 0 10 10 0 0}{croppedtext 30 14 10 10 0 1}", {u"", u"  "});
    const Image16* picture = gump->LayerPicture(0);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->PixelAt(5, 5), 0x0204) << "the frame was drawn";
    // Starts at x 24, just past the frame. Any colour found there would be left over from the
    // frame in the scratch picture.
    for (int32_t y = 0; y < picture->height; ++y) {
        for (int32_t x = 24; x < picture->width; ++x) {
            ASSERT_EQ(picture->PixelAt(x, y), 0) << x << "," << y;
        }
    }
}

// Every glyph pixel gets a ring of the outline colour one pixel wide, and nothing else is touched.
TEST_F(GenericGumps, TextsAreOutlinedOnePixelAroundTheirGlyphs) {
    constexpr uint16_t Ink = 0x001F, Outline = 1;
    // Gives the text's ink a value of its own, so that ink, outline 1 and empty 0 can be told
    // apart in the picture.
    HueTable()[0].colours[30] = Ink;
    GenericGump* gump = Open("{text 0 0 0 0}", {u"a b"}, 1, 2, 0, 0);
    const Image16* picture = gump->LayerPicture(0);
    ASSERT_NE(picture, nullptr);
    // Looks at the eight neighbours, diagonals included, but not at the pixel itself. At the
    // border it asks for points outside the picture, so PixelAt must not answer those with the ink
    // value.
    const auto touchesInk = [&](int32_t x, int32_t y) {
        for (int32_t dy = -1; dy <= 1; ++dy) {
            for (int32_t dx = -1; dx <= 1; ++dx) {
                if ((dx != 0 || dy != 0) && picture->PixelAt(x + dx, y + dy) == Ink) {
                    return true;
                }
            }
        }
        return false;
    };
    int32_t ink = 0, ring = 0;
    for (int32_t y = 0; y < picture->height; ++y) {
        for (int32_t x = 0; x < picture->width; ++x) {
            const uint16_t pixel = picture->PixelAt(x, y);
            ink += pixel == Ink;
            ring += pixel == Outline;
            // Checks the ring both ways: an outline pixel must touch ink, and an empty pixel must
            // not. The first catches a ring that is too wide, the second one with gaps.
            if (pixel == Outline) {
                EXPECT_TRUE(touchesInk(x, y)) << x << "," << y;
            } else if (pixel == 0) {
                EXPECT_FALSE(touchesInk(x, y)) << x << "," << y;
            } else {
                EXPECT_EQ(pixel, Ink) << x << "," << y;
            }
        }
    }
    // A blank picture would pass every check in the loop, so some ink and some outline must have
    // been seen.
    EXPECT_GT(ink, 0);
    EXPECT_GT(ring, 0);
}

} // namespace
