/*
 * Drives the party window by command number or by clicks on its controls, then compares what came
 * out: bytes sent to the server, recorded system lines, the speech entry and the roster. The
 * roster, the leader and loot flags, the targeting flag and the speech entry are shared global
 * state, so a test puts them in the state it needs and clears earlier output before a step whose
 * output it measures. The last two tests read pixels of the painted window and the lines of the
 * party chat.
 */
#include "chat/speech_entry.h"
#include "core/stub_trace.h"
#include "core/wide_text.h"
#include "display/system_lines.h"
#include "testkit/demo_art_paint.h"
#include "tests/windows/book_window_fixture.h"
#include "ui/button.h"
#include "ui/gump_manager.h"
#include "ui/text_list_panel.h"
#include "ui/toggle_control.h"
#include "windows/desktop/window_openers.h"
#include "windows/server/extended_command_windows.h"
#include "windows/social/party_gump.h"
#include "world/party_roster.h"
#include "world/player_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr uint32_t PlayerSerial = 0x00001001u;
constexpr uint32_t FriendSerial = 0x00002003u;

class PartyWindow : public windowstest::BookWindowFixture {
  protected:
    void SetUp() override {
        BookWindowFixture::SetUp();
        ThePlayerSession().PlayerSerial = PlayerSerial;
        // Set after the base set-up, this hook turns a system line into a recorded stub call with
        // the prefix "System ", so the tests compare the whole message as one string. The two
        // integer arguments are dropped and play no part in the comparison.
        TheSystemLines().showSystemMessage = [](int, int, const char* text) {
            RecordStubCall(std::string("System ") + text);
        };
    }
    // Fills the roster from slot 0 upward after clearing it, so slots past the given serials hold
    // no member. The index is not checked against the size of the member array; the longest list
    // used here has ten entries, one for each row of the window. The leader flag is not written
    // here, which is why the command test sets it after joining.
    static void Join(std::vector<uint32_t> serials) {
        PartyRoster::Clear();
        for (size_t i = 0; i < serials.size(); ++i) {
            TheParty().members[i].serial = serials[i];
        }
    }
    // Hands back the window registered as open rather than a result of the opener, so a window
    // that failed to open shows up as null.
    static PartyGump* Window() {
        OpenPartyGump();
        return PartyGump::Open();
    }
};

// Runs one command per case against a fresh window and checks three outputs at once: packet,
// speech line and system message. A refused command must leave the packet empty and say its
// message; an unknown number such as 42 must leave all three untouched.
TEST_F(PartyWindow, CommandsFollowTheRosterAndTheLeadersRights) {
    struct Case {
        const char* edge;
        std::vector<uint32_t> members;
        uint8_t leader;
        int32_t command;
        std::vector<uint8_t> sent;
        std::string said;
        // What the speech entry line holds afterwards, in party mode; empty when it is left alone.
        std::u16string line;
    };
    const std::string noOne = "System There is no one in that party slot.";
    const std::string notIn = "System You are not in a party.";
    // Row commands are a base plus a row index counted from 0, while the speech tag counts from 1:
    // TellCommand + 9 addresses members[9] and leaves "t10". In the packets the two bytes after
    // 0xBF are the length, high byte first, so 0x000A is ten bytes, and the last four are a
    // serial. Leaving reuses the layout of a kick with the player's own serial, 0x00001001, and
    // adding a member sends a zero serial.
    const std::vector<Case> cases{
        {"Tell on an empty row", {PlayerSerial}, 1, PartyGump::TellCommand + 3, {}, noOne, u""},
        {"Tell on a member", {PlayerSerial, FriendSerial}, 1, PartyGump::TellCommand + 1, {}, "", u"t2"},
        {"Tell on the tenth member",
         {PlayerSerial, 0x3001, 0x3002, 0x3003, 0x3004, 0x3005, 0x3006, 0x3007, 0x3008, FriendSerial},
         1,
         PartyGump::TellCommand + 9,
         {},
         "",
         u"t10"},
        {"Kick on an empty row", {PlayerSerial}, 1, PartyGump::KickCommand + 4, {}, noOne, u""},
        {"Kick while not leading",
         {FriendSerial, PlayerSerial},
         0,
         PartyGump::KickCommand + 0,
         {},
         "System You are not the party leader. You shouldn't have this button.",
         u""},
        {"Kick a member",
         {PlayerSerial, FriendSerial},
         1,
         PartyGump::KickCommand + 1,
         {0xBF, 0x00, 0x0A, 0x00, 0x06, 0x02, 0x00, 0x00, 0x20, 0x03},
         "",
         u""},
        {"message outside a party", {}, 1, PartyGump::MessageCommand, {}, notIn, u""},
        {"message in a party", {PlayerSerial, FriendSerial}, 1, PartyGump::MessageCommand, {}, "", u" "},
        {"leave outside a party", {}, 1, PartyGump::LeaveCommand, {}, notIn, u""},
        {"leave",
         {FriendSerial, PlayerSerial},
         0,
         PartyGump::LeaveCommand,
         {0xBF, 0x00, 0x0A, 0x00, 0x06, 0x02, 0x00, 0x00, 0x10, 0x01},
         "",
         u""},
        {"add a member",
         {},
         1,
         PartyGump::AddMemberCommand,
         {0xBF, 0x00, 0x0A, 0x00, 0x06, 0x01, 0, 0, 0, 0},
         "",
         u""},
        {"an unknown command", {PlayerSerial}, 1, 42, {}, "", u""},
    };
    for (const Case& c : cases) {
        Join(c.members);
        TheParty().leaderFlag = c.leader;
        PartyGump* window = Window();
        // Cleared after the window is open, so anything sent or recorded while opening it is not
        // counted against the command.
        ClearSent();
        StubCalls().clear();
        TheSpeechEntry().Reset();
        window->OnCommand(c.command);
        EXPECT_EQ(Sent(), c.sent) << c.edge;
        EXPECT_EQ(TheSpeechEntry().Text(), c.line) << c.edge;
        // The mode is compared only when the command wrote a line; an untouched entry keeps
        // whatever mode Reset() gives it.
        if (!c.line.empty()) {
            EXPECT_EQ(TheSpeechEntry().Mode(), ModeParty) << c.edge;
        }
        // An empty expectation means no stub call of any kind, not merely no system line.
        EXPECT_EQ(StubCalls(), c.said.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.said})
            << c.edge;
        // Closing and then flushing removes this window before the next case changes the roster
        // and the leader flag, so no case runs against a window left by the one before.
        window->Close();
        FlushClosedGumps();
    }
}

// The same serial sits in rows 1 and 3. Kicking row 1 must zero both without waiting for a server
// reply, and row 2 must stay where it is: the rows are not moved up to fill the gap.
TEST_F(PartyWindow, KickingClearsEveryRowOfThatMemberAtOnce) {
    Join({PlayerSerial, FriendSerial, 0x3000, FriendSerial});
    PartyGump* window = Window();
    window->OnCommand(PartyGump::KickCommand + 1);
    EXPECT_EQ(TheParty().members[1].serial, 0u);
    EXPECT_EQ(TheParty().members[3].serial, 0u);
    EXPECT_EQ(TheParty().members[2].serial, 0x3000u);

    // The kick above has already sent a packet, so the output is cleared before checking that
    // adding a member is refused without one while targeting is active.
    ThePlayerSession().TargetingActive = true;
    ClearSent();
    window->OnCommand(PartyGump::AddMemberCommand);
    EXPECT_TRUE(Sent().empty()) << "no new member while a target cursor is up";
    window->OnCommand(PartyGump::CloseCommand);
    EXPECT_TRUE(window->IsClosed());
    EXPECT_EQ(PartyGump::Open(), nullptr);
}

TEST_F(PartyWindow, TheLootToggleSendsOnePacketPerChangeOnlyInAParty) {
    PartyGump* window = Window();
    ASSERT_TRUE(window->LootToggle()->IsChecked()) << "the party may loot until told otherwise";
    // A press and a release inside the control make one change of the toggle.
    const auto flip = [&] {
        window->LootToggle()->OnLButtonDown(1, 1);
        window->LootToggle()->OnLButtonUp(1, 1);
    };
    flip();
    EXPECT_EQ(TheParty().lootFlag, 0);
    EXPECT_TRUE(Sent().empty()) << "outside a party the setting is only kept";

    // Joining must not send the change made outside the party. The toggle went from 1 to 0 before
    // and goes back to 1 now, and the one packet expected below carries the 1.
    Join({PlayerSerial, FriendSerial});
    flip();
    Painter painter(window->LayerPicture(0)->View());
    // Drawing repeatedly after the change shows that a frame does not send the setting again. The
    // pixels go into the window's own first layer and are not looked at.
    for (int frame = 0; frame < 3; ++frame) {
        window->Draw(painter);
    }
    EXPECT_EQ(Sent(), (std::vector<uint8_t>{0xBF, 0x00, 0x07, 0x00, 0x06, 0x06, 0x01}))
        << "one packet, however many frames are drawn";
    EXPECT_EQ(TheParty().lootFlag, 1);
}

TEST_F(PartyWindow, TheLeadersButtonsFollowTheFlag) {
    TheParty().leaderFlag = 0;
    PartyGump* window = Window();
    for (size_t row = 0; row < 10; ++row) {
        EXPECT_EQ(window->KickButton(row), nullptr);
    }
    EXPECT_EQ(window->AddMemberButton(), nullptr);
    TheParty().leaderFlag = 1;
    // The flag and the open window are updated separately: the test changes leaderFlag first, then
    // calls ShowPartyLeaderControls() to add the buttons to the window already open, and does the
    // same in reverse at the end.
    ShowPartyLeaderControls(true);
    for (size_t row = 0; row < 10; ++row) {
        EXPECT_NE(window->KickButton(row), nullptr);
    }
    ASSERT_NE(window->AddMemberButton(), nullptr);
    // The Kick button of row 3 sends its own command.
    Join({PlayerSerial, 0x3001, 0x3002, 0x3003});
    ClearSent();
    // The roster was filled after the buttons were made, so the row's serial has to be looked up
    // at the click. Row 3 holds 0x3003, which gives the closing bytes 0x30, 0x03.
    window->KickButton(3)->OnLButtonDown(1, 1);
    window->KickButton(3)->OnLButtonUp(1, 1);
    EXPECT_EQ(Sent(), (std::vector<uint8_t>{0xBF, 0x00, 0x0A, 0x00, 0x06, 0x02, 0x00, 0x00, 0x30, 0x03}));
    TheParty().leaderFlag = 0;
    ShowPartyLeaderControls(false);
    EXPECT_EQ(window->KickButton(0), nullptr);
    EXPECT_EQ(window->AddMemberButton(), nullptr);
}

TEST_F(PartyWindow, ThePartyWindowPicture) {
    Join({PlayerSerial, FriendSerial});
    // Both names are known before the window opens and is painted, so rows 0 and 1 carry a name
    // while rows 2 to 9 show just their number.
    PartyRoster::SetName(PlayerSerial, "Visitor");
    PartyRoster::SetName(FriendSerial, "Ailis");
    PartyGump* window = Window();
    window->Paint();
    WritePicture(*window, "party_window.png");
    const Image16* frame = window->LayerPicture(0);
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(frame->PixelAt(5, 5), 0) << "the frame";
    EXPECT_EQ(frame->PixelAt(PartyGump::FrameWidth + 5, 5), 0) << "nothing right of the frame";
    // Every row plate lies on the frame at the rows' pitch.
    const int32_t plateX = (PartyGump::FrameWidth - 180) / 2 + 45;
    // A plate's top left pixel has the dark edge colour. Plates start at y 50 and repeat every 25
    // pixels, so row 9 is probed at 50 + 225 = 275.
    for (int row = 0; row < 10; ++row) {
        EXPECT_EQ(frame->PixelAt(plateX, 50 + 25 * row), testkit::Rgb(3, 3, 2)) << row;
    }
    // Counts the plate's face colour in row 1, y 75 to 95, and below in the empty row 5, y 175 to
    // 195. Label pixels replace face pixels, so the longer label leaves the smaller count.
    const int plateFace =
        CountColour(*window, {plateX, 50 + 25, plateX + 180, 70 + 25}, testkit::Rgb(12, 10, 7));
    const int emptyFace =
        CountColour(*window, {plateX, 50 + 25 * 5, plateX + 180, 70 + 25 * 5}, testkit::Rgb(12, 10, 7));
    EXPECT_LT(plateFace, emptyFace) << "a named row's label covers more of its plate than a bare number";
}

TEST_F(PartyWindow, ThePartyChatOpensOnlyInAPartyAndKeepsAHundredTwentyEightLines) {
    OpenPartyChat();
    EXPECT_EQ(OpenedPartyChat(), nullptr);
    Join({PlayerSerial, FriendSerial});
    OpenPartyChat();
    PartyChatGump* chat = OpenedPartyChat();
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->Left(), 1);
    EXPECT_EQ(chat->Width(), 200);
    ASSERT_EQ(chat->List()->LineCount(), 1);
    EXPECT_EQ(chat->List()->Lines().front().text, u"Party Chat");
    for (int line = 0; line < 200; ++line) {
        AddPartyChatText(u"[Ailis]: line " + WidenedText(std::to_string(line)));
    }
    EXPECT_EQ(chat->List()->LineCount(), PartyChatGump::MaximumLines);
    EXPECT_EQ(chat->List()->Lines().back().text, u"[Ailis]: line 199");
    EXPECT_EQ(chat->List()->Lines().front().text, u"[Ailis]: line 72");

    // It stays open after the player leaves, and a second open only raises it.
    PartyRoster::Clear();
    OpenPartyChat();
    EXPECT_EQ(OpenedPartyChat(), chat);
    chat->Resize(50, 50, 0);
    EXPECT_EQ(chat->Width(), 50);
    // A right button release closes the chat, and the lookup must return null at once, before any
    // flush of closed windows.
    chat->OnRButtonUp(1, 1);
    EXPECT_EQ(OpenedPartyChat(), nullptr);
}

} // namespace
