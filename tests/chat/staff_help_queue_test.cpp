/*
 * Follows a staff help page from its packet to the commands a staff member sends back. Page builds
 * the incoming bytes, Receive hands them to a packet handler, and the handler fills the shared
 * page record from which the page text and the menu commands are made. A test must therefore
 * receive a page before it runs a menu choice, and it calls Sent beforehand to throw away packets
 * queued until then. Notices are caught in a static list that SetUp clears.
 */
#include "chat/chat_packet_handlers.h"
#include "chat/escalate_gump.h"
#include "chat/gm_page.h"
#include "display/system_lines.h"
#include "net/connection.h"
#include "net/connection_registry.h"
#include "net/packet_fields.h"
#include "platform/display.h"
#include "platform/headless/headless_display.h"
#include "resources/facets.h"
#include "testkit/chat_install_fixture.h"
#include "ui/gump_list.h"
#include "ui/gump_manager.h"
#include "ui/key_codes.h"
#include "ui/menu_window.h"
#include "ui/mouse_capture.h"
#include "ui/window_list_state.h"
#include "world/player_session.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Most significant byte first, so 12 becomes 00 00 00 0C. The shift is a signed int because the
// loop ends when it drops below zero.
void Put32(Bytes& bytes, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<uint8_t>(value >> shift));
    }
}

// The defaults describe a well-formed page, so a test names just the field it bends.
struct HelpPageFields {
    uint32_t call = 12;
    uint32_t serial = 0x1234;
    int8_t nameLength = -1; // -1: the name's own length
    std::string name = "Pat";
    int8_t shardLength = -1;
    std::string shard = "Demo";
    // 3725 is 3600 + 2 * 60 + 5, which the page must show as "1h 2m 5s".
    uint32_t seconds = 3725;
    // Negative on purpose: it is sent as an unsigned 32-bit value and must come back as -5 in the
    // page text and the teleport command.
    int32_t z = -5;
    uint32_t type = 2;
    uint8_t local = 1;
    // Carries markup so that the page text can be checked for escaping.
    std::u16string text = u"help <b>me</b>";
    int32_t declaredUnits = -1;
};

// 0xC3 laid out field by field; the lengths may lie.
Bytes Page(const HelpPageFields& fields) {
    // The two zero bytes hold the place of the packet length, which is known once the last field
    // is written.
    Bytes bytes = {0xC3, 0, 0};
    Put32(bytes, 0);
    Put32(bytes, fields.call);
    Put32(bytes, 7);  // value A
    Put32(bytes, 99); // value B
    Put32(bytes, fields.serial);
    bytes.push_back(static_cast<uint8_t>(fields.nameLength >= 0 ? fields.nameLength
                                                                : static_cast<int8_t>(fields.name.size())));
    bytes.insert(bytes.end(), fields.name.begin(), fields.name.end());
    bytes.insert(bytes.end(), 2, 0);
    bytes.push_back(static_cast<uint8_t>(fields.shardLength >= 0 ? fields.shardLength
                                                                 : static_cast<int8_t>(fields.shard.size())));
    bytes.insert(bytes.end(), fields.shard.begin(), fields.shard.end());
    Put32(bytes, fields.seconds);
    bytes.insert(bytes.end(), {0, 0}); // facet 0
    Put32(bytes, 100);
    Put32(bytes, 200);
    Put32(bytes, static_cast<uint32_t>(fields.z));
    Put32(bytes, 3); // volume
    Put32(bytes, 4); // rank
    Put32(bytes, 0);
    Put32(bytes, fields.type);
    bytes.push_back(fields.local);
    bytes.insert(bytes.end(), {'e', 'n', 'u'});
    const auto units =
        static_cast<uint16_t>(fields.declaredUnits >= 0 ? fields.declaredUnits : fields.text.size());
    // Counts 16-bit units, not bytes: the default text has 14 units, sent as 00 0E and followed by
    // 28 bytes.
    bytes.push_back(static_cast<uint8_t>(units >> 8));
    bytes.push_back(static_cast<uint8_t>(units));
    // The text goes low byte first, unlike the numbers before it: 'h' is 68 00.
    for (const char16_t unit : fields.text) {
        bytes.push_back(static_cast<uint8_t>(unit));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    // The size written here is the real one, whatever the inner lengths claim, so a bent field is
    // judged against a true packet length.
    bytes[1] = static_cast<uint8_t>(bytes.size() >> 8);
    bytes[2] = static_cast<uint8_t>(bytes.size());
    return bytes;
}

std::vector<std::string>& SystemLines() {
    static std::vector<std::string> lines;
    return lines;
}

class StaffHelpQueue : public ChatInstallFixture {
  protected:
    void SetUp() override {
        // The base fixture runs first, so the serial and the hook set below are laid over its
        // setup.
        ChatInstallFixture::SetUp();
        // 66 in decimal, the number in "=fl #66" when the player follows themselves to stop
        // following someone else.
        ThePlayerSession().PlayerSerial = 0x42;
        SystemLines().clear();
        TheSystemLines().showSystemMessage = [](int, int, const char* text) {
            SystemLines().push_back(text);
        };
    }
    // Hands the handler the whole packet, id and length included. Details of a page are the
    // default kind; the queue count test passes its own handler.
    static PacketStatus Receive(const Bytes& bytes,
                                PacketStatus (*handler)(PacketReader&) = HandleGmPageDetails) {
        PacketReader reader(bytes);
        return handler(reader);
    }
    // The texts of the speech packets sent, in order.
    static std::vector<std::string> Spoken(const Bytes& sent) {
        // Packets other than speech are stepped over by their length, so a test can check the
        // spoken commands even when more was sent with them.
        std::vector<std::string> texts;
        for (size_t at = 0; at + 3 <= sent.size();) {
            const size_t length = static_cast<size_t>(sent[at + 1] << 8 | sent[at + 2]);
            if (sent[at] == 0xAD) {
                std::string text;
                for (size_t unit = at + 12; unit + 1 < at + length && sent[unit + 1] != 0; unit += 2) {
                    text.push_back(static_cast<char>(sent[unit + 1]));
                }
                texts.push_back(text);
            }
            // Advances by at least one byte, since a zero length would otherwise repeat the same
            // packet without end.
            at += std::max<size_t>(length, 1);
        }
        return texts;
    }
    // Gives null both when the list is empty and when the front window is of another kind, so a
    // null result means no menu is in front.
    static MenuWindow* FrontMenu() { return dynamic_cast<MenuWindow*>(GumpList().front); }
};

TEST_F(StaffHelpQueue, QueueCountUsesTheSingularForOne) {
    for (const uint32_t count : {0u, 1u, 2u}) {
        // The length bytes stay zero here; the count is what follows them, at offset 3.
        Bytes packet = {0xCB, 0, 0};
        Put32(packet, count);
        Receive(packet, HandleGmQueueCount);
    }
    EXPECT_EQ(SystemLines(), (std::vector<std::string>{
                                 "There are currently 0 calls in the global queue that you can answer.",
                                 "There is currently 1 call in the global queue that you can answer.",
                                 "There are currently 2 calls in the global queue that you can answer."}));
}

// A larger unit appears once its limit is passed, not when it is reached: 60 seconds stay "60s"
// and 61 become "1m 1s", just as 3600 stay "60m 0s".
TEST_F(StaffHelpQueue, CallTimeReadsInHoursMinutesAndSeconds) {
    EXPECT_EQ(FormatCallTime(3725), "1h 2m 5s");
    EXPECT_EQ(FormatCallTime(59), "59s");
    EXPECT_EQ(FormatCallTime(3600), "60m 0s");
    EXPECT_EQ(FormatCallTime(60), "60s");
    EXPECT_EQ(FormatCallTime(61), "1m 1s");
}

// Hostile lengths: names are cut to their buffers, a negative length reads as none, and nothing is
// read past the packet.
TEST_F(StaffHelpQueue, PageLengthsAreClampedToTheirFieldsAndThePacket) {
    struct Case {
        const char* what;
        HelpPageFields fields;
        std::string name, shard;
        std::u16string text;
    };
    const std::string name30(30, 'n');
    const std::string shard68(68, 's');
    // A name keeps 29 characters and a shard 67; one more is cut off. The help text still reads
    // correctly after a cut, which shows that the surplus characters are taken from the packet and
    // not left for the next field. A text count of 5000 yields the 14 units present, and the page
    // is still handled.
    std::vector<Case> cases = {
        {"plain", {}, "Pat", "Demo", u"help <b>me</b>"},
        {"29", {.name = std::string(29, 'n')}, std::string(29, 'n'), "Demo", u"help <b>me</b>"},
        {"30", {.name = name30}, std::string(29, 'n'), "Demo", u"help <b>me</b>"},
        {"67", {.shard = std::string(67, 's')}, "Pat", std::string(67, 's'), u"help <b>me</b>"},
        {"68", {.shard = shard68}, "Pat", std::string(67, 's'), u"help <b>me</b>"},
        {"text past the end", {.declaredUnits = 5000}, "Pat", "Demo", u"help <b>me</b>"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Receive(Page(c.fields)), PacketStatus::Handled) << c.what;
        EXPECT_EQ(TheGmPageRecord().customerName, c.name) << c.what;
        EXPECT_EQ(TheGmPageRecord().shardName, c.shard) << c.what;
        EXPECT_EQ(TheGmPageRecord().text, c.text) << c.what;
    }
    // A negative name length reads no name: the bytes that follow are read as the next fields.
    HelpPageFields negative;
    negative.nameLength = -3;
    negative.name = "";
    EXPECT_EQ(Receive(Page(negative)), PacketStatus::Handled);
    EXPECT_EQ(TheGmPageRecord().customerName, "");
    // A length that runs past the packet, and a packet cut short, are never read beyond.
    HelpPageFields huge;
    // The default packet is 102 bytes long and its name starts at offset 24, so 127 characters
    // would run to 151. Unlike an excessive text count, this makes the packet malformed.
    huge.nameLength = 127;
    EXPECT_EQ(Receive(Page(huge)), PacketStatus::Malformed);
    Bytes cut = Page({});
    // Forty bytes end right after the facet, before the coordinates. The length field is changed
    // to match, so the refusal comes from the fields that are gone and not from a wrong packet
    // size.
    cut.resize(40);
    cut[1] = 0;
    cut[2] = 40;
    EXPECT_EQ(Receive(cut), PacketStatus::Malformed);
}

// Customer name and help text come from the packet and must not act as markup in the page, whose
// own line breaks are real tags. Value B stands before value A, hence "99 (7)".
TEST_F(StaffHelpQueue, ThePageShowsEscapedAndMarksThePagingPlayer) {
    HelpPageFields fields;
    fields.name = "<a href=x>";
    ASSERT_EQ(Receive(Page(fields)), PacketStatus::Handled);
    const std::u16string text = BuildGmPageText(TheGmPageRecord());
    EXPECT_NE(text.find(u"Customer: &lt;a href=x&gt; 99 (7) <BR>"), std::u16string::npos);
    EXPECT_NE(text.find(u"(100,200,-5) map "), std::u16string::npos);
    EXPECT_NE(text.find(u"ID: 12  Rank: 4  Volume: 3<BR>Type: HARASSMENT<BR>Call Time: 1h 2m 5s<BR>"),
              std::u16string::npos);
    EXPECT_NE(text.find(u"<BR>[enu] help &lt;b&gt;me&lt;/b&gt;"), std::u16string::npos);
    EXPECT_EQ(PagedPlayerSerial(), 0x1234);

    HelpPageFields none;
    // This call number stands for an empty queue and yields a notice.
    none.call = NoPage;
    Receive(Page(none));
    EXPECT_EQ(SystemLines().back(), "There is nothing in the queue available to you at this time.");

    HelpPageFields elsewhere;
    // A page that is not local belongs to another shard; its serial means nobody here, so the mark
    // set by the first page must stay.
    elsewhere.local = 0;
    elsewhere.shard = "Far";
    elsewhere.serial = 0x999;
    Receive(Page(elsewhere));
    EXPECT_EQ(SystemLines().back(), "You are not connected to Far!");
    EXPECT_EQ(PagedPlayerSerial(), 0x1234) << "a page of another shard marks nobody";
}

// The page opens clear of the menu bar, whose 27 rows would hide its first line.
TEST_F(StaffHelpQueue, ThePageOpensBelowTheMenuBar) {
    auto* bar = new Gump(0, 0, nullptr, 1, 610, 27);
    bar->CreateLayerPicture(0);
    bar->Link(nullptr);
    TheWindowList().TheMenuBarGump = bar;
    ASSERT_EQ(Receive(Page(HelpPageFields{})), PacketStatus::Handled);
    // The view is found by its window name, as the handler returns a status and no pointer. The
    // bar is in the list as well, so the front window cannot simply be taken.
    const Gump* view = nullptr;
    for (const Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
        view = std::string_view(gump->GetName()) == "gm page view" ? gump : view;
    }
    ASSERT_NE(view, nullptr);
    // Touching the bar's bottom edge is allowed; overlapping it is not.
    EXPECT_GE(view->ScreenRect().top, bar->ScreenRect().bottom);
    EXPECT_EQ(view->Left(), 10) << "only moved down";
}

TEST_F(StaffHelpQueue, StaffCommandsGoOutAsSpeech) {
    Receive(Page({}));
    // Discards whatever is queued so far, so the first case below sees its own command alone.
    Sent();
    // The letter comes from the facet's own name, lowercased, so the expected command follows the
    // facet table instead of repeating it.
    const std::string facetLetter(1, static_cast<char>(std::tolower(Facet::GetName(0)[0])));
    struct Case {
        int32_t id;
        std::string spoken;
    };
    // The paged serial 0x1234 appears as 4660, with a "#" except in the skills command. Teleport
    // takes the coordinates from the page record, -5 included.
    const Case cases[] = {
        {GmMenuFindPlayer, "=go #4660"}, {GmMenuGotoScene, "=tp (100 200 -5) " + facetLetter},
        {GmMenuTransfer, "=tr #4660"},   {GmMenuJail, "=ip #4660"},
        {GmMenuSeeSkills, "=ss 4660"},   {GmMenuFollow, "=fl #4660"},
        {GmMenuStopFollow, "=fl #66"},
    };
    for (const Case& c : cases) {
        RunGmMenuChoice(c.id);
        EXPECT_EQ(Spoken(Sent()), std::vector<std::string>{c.spoken}) << c.id;
    }
    HelpPageFields nobody;
    nobody.serial = 0;
    Receive(Page(nobody));
    RunGmMenuChoice(GmMenuFollow);
    EXPECT_EQ(Spoken(Sent()), std::vector<std::string>{"=fl #66"}) << "following nobody follows oneself";
}

TEST_F(StaffHelpQueue, AResolutionStopsFollowingAndClosesThePage) {
    Receive(Page({}));
    Sent();
    // The offset from the first resolution is the code sent to the server, here the character '2'.
    RunGmMenuChoice(GmMenuFirstResolution + 2); // Stuck In Map: code 2
    const Bytes sent = Sent();
    EXPECT_EQ(Spoken(sent), std::vector<std::string>{"=fl #66"});
    // The length byte counts the entire packet: a 3-byte header, one type byte, the 9 characters
    // of "vislist 0" and the NUL make 14. The code packet comes to 6 in the same way.
    const Bytes vislist = {0x12, 0, 14, 0x6B, 'v', 'i', 's', 'l', 'i', 's', 't', ' ', '0', 0};
    const Bytes code = {0x12, 0, 6, 0xDB, '2', 0};
    Bytes tail(vislist);
    tail.insert(tail.end(), code.begin(), code.end());
    ASSERT_GE(sent.size(), tail.size());
    // Compares the end of the stream, so both packets must come last and in this order, after the
    // speech that stops the following.
    EXPECT_EQ(Bytes(sent.end() - static_cast<std::ptrdiff_t>(tail.size()), sent.end()), tail);
    // With the page resolved no player is marked any more, which reads as -1.
    EXPECT_EQ(PagedPlayerSerial(), -1);
}

TEST_F(StaffHelpQueue, EscalationTakesAtMostTwoHundredFiftyFiveCharacters) {
    Receive(Page({}));
    RunGmMenuChoice(GmMenuEscalate);
    auto* dialog = dynamic_cast<EscalateGump*>(GumpList().front);
    ASSERT_NE(dialog, nullptr);
    Sent();
    dialog->OnLButtonUp(5, 5);
    ASSERT_TRUE(dialog->IsEditing());
    // 300 keys against a limit of 255: the surplus ones are dropped and do not push out earlier
    // text.
    for (int i = 0; i < 300; ++i) {
        dialog->OnKey('a' + i % 26);
    }
    EXPECT_EQ(dialog->Text().size(), EscalateGump::TextLimit);
    dialog->OnKey(KeyEscape);
    EXPECT_FALSE(dialog->IsEditing());
    EXPECT_EQ(dialog->Text().size(), EscalateGump::TextLimit) << "Escape keeps the text";
    // Escape ended the editing, so a second click is needed before keys count again.
    dialog->OnLButtonUp(5, 5);
    dialog->OnKey(KeyHome);
    // From the start of the text, one Delete per character empties it. Then "hi", Left and
    // Backspace remove the 'h' in front of the caret and leave "i".
    for (size_t i = 0; i < EscalateGump::TextLimit; ++i) {
        dialog->OnKey(KeyDelete);
    }
    dialog->OnKey('h');
    dialog->OnKey('i');
    dialog->OnKey(KeyLeft);
    dialog->OnKey(KeyBackspace);
    EXPECT_EQ(dialog->Text(), u"i");
    dialog->OnKey(KeyEnd);
    // Enter adds a line break to the text instead of confirming; it is the 13 in the packet below.
    dialog->OnKey(KeyEnter);
    dialog->OnControlCommand(EscalateGump::OkId);
    // Two characters of two bytes each give the byte count 0, 4, high byte first, while the text
    // itself goes low byte first. The whole packet is 13 bytes, as its header says.
    EXPECT_EQ(Sent(), (Bytes{0x12, 0, 13, 0xEF, '1', '4', 0, 0, 4, 'i', 0, 13, 0}));
}

// The staff menu is a window of its own: pointing opens a submenu, a click chooses, a mnemonic
// chooses, Escape chooses nothing.
TEST_F(StaffHelpQueue, TheStaffMenuIsDrivenByPointerAndKeys) {
    Receive(Page({}));
    Sent();
    ShowGmPageMenu(5, 5);
    MenuWindow* menu = FrontMenu();
    ASSERT_NE(menu, nullptr);
    // Separators are among the five items, yet pointing at one gives -1, so an item's index does
    // not make it a choice.
    ASSERT_EQ(menu->Items().size(), 5u);
    EXPECT_EQ(menu->RowAt(menu->RowTop(1) + 1), -1) << "a separator is no row";
    menu->OnMouseHover(3, menu->RowTop(0) + 3);
    MenuWindow* player = menu->OpenSubmenu();
    ASSERT_NE(player, nullptr);
    // The submenu overlaps its parent by two pixels.
    EXPECT_EQ(player->Left(), menu->Left() + menu->Width() - 2);
    player->OnLButtonUp(3, player->RowTop(0) + 3);
    // The menu and submenu pointers are not used past this flush; the test fetches the front menu
    // anew for the next round.
    FlushClosedGumps();
    EXPECT_EQ(Spoken(Sent()), std::vector<std::string>{"=go #4660"});
    EXPECT_EQ(FrontMenu(), nullptr) << "a choice closes the whole menu";

    ShowGmPageMenu(5, 5);
    menu = FrontMenu();
    // Works with a small and a capital letter alike, as 'd' here and 'E' below show. Opened by
    // key, the submenu has its first row highlighted and holds the keyboard focus, so the next key
    // goes to it.
    menu->OnKey('d');
    MenuWindow* done = menu->OpenSubmenu();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->Highlighted(), 0);
    EXPECT_EQ(KeyboardFocusGump(), done);
    done->OnKey('E');
    FlushClosedGumps();
    EXPECT_NE(dynamic_cast<EscalateGump*>(GumpList().front), nullptr);

    // A right press on the page view opens the menu and gives the mouse capture back.
    Gump* view = nullptr;
    for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
        view = std::string_view(gump->GetName()) == "gm page view" ? gump : view;
    }
    ASSERT_NE(view, nullptr);
    // Gives the view the capture beforehand, so that the null check after the right press proves
    // it was released.
    SetMouseCapture(view);
    view->OnRButtonDown(3, 3);
    EXPECT_EQ(MouseCaptureGump(), nullptr);
    ASSERT_NE(FrontMenu(), nullptr);
    FrontMenu()->OnKey(KeyEscape);
    FlushClosedGumps();

    ShowGmPageMenu(5, 5);
    FrontMenu()->OnKey(KeyEscape);
    FlushClosedGumps();
    EXPECT_EQ(FrontMenu(), nullptr);
    EXPECT_EQ(MenuWindow::ShownText(u"Improper H&ousing"), u"Improper Housing");
    // The letter after "&" is the mnemonic and the sign itself is not shown. A doubled "&&" marks
    // no letter, so "Fish && Chips" gives 0.
    EXPECT_EQ(MenuWindow::Mnemonic(u"Improper H&ousing"), u'o');
    EXPECT_EQ(MenuWindow::Mnemonic(u"Fish && Chips"), 0);
}

} // namespace
