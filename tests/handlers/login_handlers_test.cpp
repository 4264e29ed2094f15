/*
 * Feeds hand-built server packets to the login handlers and checks the login state, windows,
 * message boxes and connection they leave behind. Small builders assemble the payloads, with
 * counts given separately from the entries so that a test can make the two disagree. DeliverToMain
 * hands a payload to the handler of the given packet id on the main session, and the tests then
 * read the shared singletons such as TheLoginState, TheNetworkState and TheLoginWindows. Those
 * singletons outlive a single delivery, so table-driven tests that need a fresh start call
 * ResetState and add the main session again for each case.
 */
#include "handlers/login_handlers.h"
#include "login/character_creation.h"
#include "login/login_screens.h"
#include "login/login_windows.h"
#include "messenger/messenger_services.h"
#include "messenger/messenger_state.h"
#include "net/account_session.h"
#include "net/network_state.h"
#include "net/ping_service.h"
#include "resources/account_features.h"
#include "settings/preferences.h"
#include "testkit/file_bytes.h"
#include "testkit/message_boxes.h"
#include "tests/handlers/login_fixture.h"
#include "ui/desktop_participant.h"
#include "ui/gump_list.h"
#include "ui/gump_manager.h"
#include "ui/input_control.h"
#include "ui/scroll_choice_gump.h"
#include "ui/waiting_gump.h"
#include "world/game_session.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {

using namespace logintest;

using Texts = std::vector<std::string>;

// One 0xA8 entry: u16 index, 32-byte name, percentage full, time zone, IPv4 address.
Bytes ServerEntryBytes(uint16_t index, const std::string& name, int8_t zone, uint32_t address) {
    Bytes entry;
    // The fields add up to 40 bytes: 2 for the index, 32 for the name, 1 for the percentage, 1 for
    // the zone and 4 for the address.
    AppendU16(entry, index);
    Append(entry, Text(name, 32));
    entry.push_back(10);
    // The zone travels as the byte of a signed value: -8 goes out as 0xF8, and the reader has to
    // sign-extend it.
    entry.push_back(static_cast<uint8_t>(zone));
    AppendU32(entry, address);
    return entry;
}

// Writes the login key, the 16-bit count and then the entries. The count is taken as given and not
// from entries.size(), so a test can announce more or fewer servers than it sends.
Bytes ServerList(uint8_t key, uint16_t count, const std::vector<Bytes>& entries) {
    Bytes payload{key};
    AppendU16(payload, count);
    for (const Bytes& entry : entries) {
        Append(payload, entry);
    }
    return payload;
}

// 0xA9: count, then the given name entries (password "pw<n>"), locations and flags.
Bytes CharacterList(uint8_t count, const std::vector<std::string>& names,
                    const std::vector<std::pair<std::string, std::string>>& locations, uint32_t flags) {
    Bytes payload{count};
    for (size_t i = 0; i < names.size(); ++i) {
        Append(payload, Text(names[i], 30));
        // An unused slot gets an empty password as well as an empty name. A used one gets its
        // position, so the name at index 3 is sent with "pw3".
        Append(payload, Text(names[i].empty() ? "" : "pw" + std::to_string(i), 30));
    }
    // Unlike the character count, the location count matches what follows, so locations and flags
    // parse correctly only if the reader consumed every name entry before them.
    payload.push_back(static_cast<uint8_t>(locations.size()));
    for (size_t i = 0; i < locations.size(); ++i) {
        payload.push_back(static_cast<uint8_t>(i));
        Append(payload, Text(locations[i].first, 31));
        Append(payload, Text(locations[i].second, 31));
    }
    AppendU32(payload, flags);
    return payload;
}

// Renders each stored character as "slot:name", or "-" when its slot is negative. Comparing these
// strings checks the number of slots, their order and the slot numbers at once.
std::vector<std::string> StoredNames() {
    std::vector<std::string> names;
    for (const CharacterEntry& entry : TheLoginState().characters) {
        names.push_back(entry.slot >= 0 ? std::to_string(entry.slot) + ":" + entry.name : "-");
    }
    return names;
}

// Adds a main session to the login fixture, together with helpers to begin an attempt, check that
// it ended and open a character screen.
class LoginHandlers : public LoginFixture {
  protected:
    void SetUp() override {
        LoginFixture::SetUp();
        main = &AddSession("", false);
    }

    // Raises both flags that ExpectAttemptEnded expects to find cleared. Without this, those
    // checks could pass on flags that were never set.
    void StartAttempt() {
        TheNetworkState().LoginFlowActive = true;
        TheNetworkState().GameServerJoined = true;
    }

    // An ended attempt means both flags are down and the main connection is closed. A test whose
    // handler should leave the connection open must not use this.
    void ExpectAttemptEnded() {
        EXPECT_FALSE(TheNetworkState().LoginFlowActive);
        EXPECT_FALSE(TheNetworkState().GameServerJoined);
        EXPECT_FALSE(TheMainConnection()->IsOpen());
    }

    // Builds and links a character screen whose names take slots 0, 1, 2 and so on, then publishes
    // it as the open one. The recorded stub calls are cleared last, so a test sees just those made
    // after the screen was opened.
    void OpenCharacterScreen(const std::vector<std::string>& names) {
        auto* screen = new LoginGump();
        screen->Link(nullptr);
        for (size_t i = 0; i < names.size(); ++i) {
            screen->SetSlotName(names[i].c_str(), static_cast<int32_t>(i));
        }
        TheLoginWindows().characterScreen = screen;
        StubCalls().clear();
    }

    // Points at the session added last by SetUp or by a test's loop. After ResetState it has to be
    // assigned again before use.
    ShardSession* main = nullptr;
};

// Pairs each refusal reason with its text number. Reasons 0 to 3 run on from 3000033, while 4 and
// the unlisted 200 share 3000037, the text for reasons without one of their own.
TEST_F(LoginHandlers, EachRefusalShowsItsTextAndEndsTheAttempt) {
    const std::pair<uint8_t, int32_t> cases[] = {
        {0, 3000033}, {1, 3000034}, {2, 3000035}, {3, 3000036}, {5, 1043324},
        {6, 1043325}, {7, 1043326}, {9, 1062849}, {4, 3000037}, {200, 3000037},
    };
    for (const auto& [reason, text] : cases) {
        SCOPED_TRACE(static_cast<int>(reason));
        // The state starts over for each reason because the check below compares the complete list
        // of open boxes. A box left from the case before would make it fail.
        ResetState();
        main = &AddSession("", false);
        StartAttempt();
        DeliverToMain(0x82, {reason});
        EXPECT_TRUE(StubCalls().empty());
        EXPECT_EQ(OpenMessageBoxTexts(), Texts{TextOf(text)});
        EXPECT_TRUE(TheLoginWindows().messageBox);
        ExpectAttemptEnded();
    }
}

TEST_F(LoginHandlers, ARefusalLeavesThePlayerAScreenToLogInAgain) {
    // "Someone is playing on this account already" ends the attempt. The screen the player waited
    // on stays; the account panel, hidden while the attempt waited, comes back; with neither,
    // closing the box goes back to a new main menu rather than leaving an empty screen.
    enum class Before { CharacterScreen, MainMenu, Nothing };
    for (const Before before : {Before::CharacterScreen, Before::MainMenu, Before::Nothing}) {
        SCOPED_TRACE(static_cast<int>(before));
        ResetState();
        main = &AddSession("", false);
        if (before == Before::CharacterScreen) {
            OpenCharacterScreen({"Hero"});
        } else if (before == Before::MainMenu) {
            auto* menu = new MainMenuGump();
            TheLoginWindows().mainMenu = menu;
            menu->Link(nullptr);
            // Hides the panel as a waiting attempt would. The panel is fetched after the menu is
            // built and linked, since the test does not create it itself.
            TheLoginWindows().accountLogin.Get()->SetVisible(false);
        }
        StartAttempt();
        DeliverToMain(0x82, {1});
        auto* box = dynamic_cast<WaitingGump*>(TheLoginWindows().messageBox.Get());
        ASSERT_NE(box, nullptr);
        // The box's kind is zero when a screen or menu is there to return to, and nonzero when
        // closing the box has to lead to a new main menu.
        EXPECT_EQ(box->KindValue() != 0, before == Before::Nothing)
            << "closing the box logs out to the main menu";
        if (before == Before::MainMenu) {
            AcctLoginGump* panel = TheLoginWindows().accountLogin.Get();
            EXPECT_TRUE(panel->IsVisible()) << "the player can log in again";
            // The player presses the box's button.
            Gump* button = box->FirstChild();
            ASSERT_NE(button, nullptr);
            // A click takes both the press and the release at the same point inside the button.
            // The closed gumps are flushed before the box is checked to be gone.
            button->OnLButtonDown(1, 1);
            button->OnLButtonUp(1, 1);
            FlushClosedGumps();
            EXPECT_FALSE(TheLoginWindows().messageBox);
            EXPECT_EQ(KeyboardFocusGump(), panel->PasswordField()) << "Enter logs in again";
        }
    }
}

TEST_F(LoginHandlers, RefusalTwoHundredFiftyFourGoesBackToTheMainMenu) {
    StartAttempt();
    // The shard name, a message, an address and a messenger id are put in place first, so that
    // finding them empty or reset afterwards shows that the refusal did it.
    strcpy(TheAccountSession().ShardName, "Shard");
    MessengerMessage message;
    message.id = 4;
    TheMessageStore().Insert(message);
    TheAddressStore().Insert(MessengerAddress{});
    Messenger().MessengerId = 12;
    DeliverToMain(0x82, {254});
    // The stores are emptied and a fresh connection replaces the old one, with no account id.
    EXPECT_EQ(TheMessageStore().Count(), 0u);
    EXPECT_EQ(TheAddressStore().Count(), 0u);
    EXPECT_NE(TheGmsSock(), nullptr);
    EXPECT_EQ(Messenger().MessengerId, -1);
    EXPECT_TRUE(StubCalls().empty());
    EXPECT_EQ(titles, std::vector<std::string>{"<plain>"});
    EXPECT_STREQ(TheAccountSession().ShardName, "");
    EXPECT_STREQ(TheAccountSession().CharacterName, "");
    EXPECT_TRUE(TheLoginWindows().mainMenu);
    ExpectAttemptEnded();
}

// Runs each reason from a confirmed login in an active game session. Reason 0 appears twice
// because its text depends on the screen: 3000008 without it, 3000007 with it. Reasons 3 and 77
// share the text 3000014.
TEST_F(LoginHandlers, EachCharacterErrorShowsItsText) {
    struct Case {
        uint8_t reason;
        bool screenOpen;
        int32_t text;
        bool endsAttempt;
    };
    const Case cases[] = {
        {0, false, 3000008, false}, {0, true, 3000007, false},  {2, false, 3000006, false},
        {5, true, 3000012, true},   {6, false, 3000013, false}, {9, false, 1062848, true},
        {10, false, 3000611, true}, {3, false, 3000014, false}, {77, false, 3000014, false},
    };
    // A save of the layout saves the character's macros with it.
    static int layoutSaves = 0;
    struct CountedMacros final : DesktopParticipant {
        std::string_view Name() const override { return "macros"; }
        void SaveWithLayout() const override { ++layoutSaves; }
    } macros;
    JoinDesktop(macros);
    for (const Case& entry : cases) {
        SCOPED_TRACE(static_cast<int>(entry.reason));
        ResetState();
        main = &AddSession("", false);
        StartAttempt();
        // Set by hand so that the reasons which withdraw the confirmation, 9 and 10, can be told
        // from those which leave it.
        TheNetworkState().LoginConfirmed = true;
        TheGameSession().Begin();
        if (entry.screenOpen) {
            OpenCharacterScreen({"Hero"});
        }
        // Zeroed right before the delivery, so that saves made while the case was set up are not
        // counted.
        layoutSaves = 0;
        DeliverToMain(0x53, {entry.reason});
        EXPECT_TRUE(IsMessageBoxOpen(TextOf(entry.text)));
        EXPECT_EQ(layoutSaves, entry.reason == 9 ? 1 : 0);
        EXPECT_EQ(TheMainConnection()->IsOpen(), !entry.endsAttempt);
        EXPECT_EQ(TheNetworkState().LoginFlowActive, !entry.endsAttempt);
        // Ending the attempt and withdrawing the confirmation are separate effects: reason 5
        // closes the connection yet leaves LoginConfirmed set, while 9 and 10 do both.
        EXPECT_EQ(TheNetworkState().LoginConfirmed, entry.reason != 9 && entry.reason != 10);
        // Reason 5 also closes the screens.
        EXPECT_EQ(static_cast<bool>(TheLoginWindows().characterScreen),
                  entry.screenOpen && entry.reason != 5);
    }
}

TEST_F(LoginHandlers, CharacterErrorSevenKeepsTheBoxThatIsOpen) {
    ShowLoginBox("Entering Calderine...", false);
    Gump* open = TheLoginWindows().messageBox.Get();
    StubCalls().clear();
    DeliverToMain(0x53, {7});
    EXPECT_TRUE(StubCalls().empty());
    EXPECT_EQ(OpenMessageBoxTexts(), (Texts{"Entering Calderine...", TextOf(3000005)}));
    // The new text gets a box of its own, but messageBox must still refer to the first one.
    // Comparing the pointer taken before the delivery catches a box that was closed and replaced.
    EXPECT_EQ(TheLoginWindows().messageBox.Get(), open);
    EXPECT_FALSE(open->IsClosed());
}

// The selection moves down by one when its character is removed and stops at zero: slot 2 becomes
// 1, and in the second delivery slot 0 stays 0.
TEST_F(LoginHandlers, CharacterErrorOneRemovesTheSelectedCharacterFromTheScreen) {
    OpenCharacterScreen({"First", "Second", "Third"});
    TheAccountSession().CharacterSlot = 2;
    DeliverToMain(0x53, {1});
    EXPECT_TRUE(StubCalls().empty());
    EXPECT_EQ(OpenMessageBoxTexts(), Texts{TextOf(3000009)});
    EXPECT_EQ(TheLoginWindows().characterScreen->GetCharacterCount(), 2);
    EXPECT_EQ(TheLoginWindows().characterScreen->RowName(0), "First");
    EXPECT_EQ(TheLoginWindows().characterScreen->RowName(1), "Second");
    EXPECT_EQ(TheAccountSession().CharacterSlot, 1);
    TheAccountSession().CharacterSlot = 0;
    DeliverToMain(0x53, {1});
    EXPECT_EQ(TheAccountSession().CharacterSlot, 0);
    // The screen's rows draw their names, which without fonts in this fixture reports a missing
    // font; what must not show is the refusal that ends the program.
    for (const auto& box : display->messageBoxes) {
        EXPECT_NE(box.text, "Access Denied!");
    }
}

TEST_F(LoginHandlers, CharacterErrorOneWithoutTheScreenDeniesAccessAndClosesTheProgram) {
    DeliverToMain(0x53, {1});
    EXPECT_TRUE(IsMessageBoxOpen(TextOf(3000009)));
    // Asserted rather than expected because the next line indexes the first box, which must exist.
    ASSERT_EQ(display->messageBoxes.size(), 1u);
    EXPECT_EQ(display->messageBoxes[0].text, "Access Denied!");
    platform::Event event;
    // The program is not ended directly. The handler leaves a close request in the display's event
    // queue, where the main loop would pick it up.
    ASSERT_TRUE(display->PollEvent(event));
    EXPECT_EQ(event.kind, platform::EventKind::CloseRequested);
}

// Sends three entries, one without a name, and follows the two named ones into the stored list,
// the window, the ping service and the saved preferences.
TEST_F(LoginHandlers, ServerListKeepsTheNamedServersAndOpensTheList) {
    StartAttempt();
    TheNetworkState().GameServerJoined = false;
    strcpy(TheAccountSession().AccountName, "acct");
    strcpy(TheAccountSession().AccountLastName, "Last");
    // With the local zone at 2, the server in zone 5 is 3 hours away and the one in zone -8 is 10
    // hours away, the values expected below.
    localZone = 2;
    ShowLoginBox("Verifying Account...", false);
    StubCalls().clear();
    // Twenty characters, longer than the stored name can hold: the first 15 are kept, ending at O.
    const std::string longName = "ABCDEFGHIJKLMNOPQRST";
    DeliverToMain(0xA8,
                  ServerList(77, 3,
                             {ServerEntryBytes(4, longName, 5, 0x01020304u), ServerEntryBytes(5, "", 0, 9),
                              ServerEntryBytes(6, "West", -8, 0x0A0B0C0Du)}));

    const std::vector<ServerEntry>& servers = TheLoginState().servers;
    ASSERT_EQ(servers.size(), 2u);
    EXPECT_STREQ(servers[0].name, longName.substr(0, 15).c_str());
    EXPECT_EQ(servers[0].index, 4);
    EXPECT_EQ(servers[0].timeDifference, 3);
    EXPECT_STREQ(servers[1].name, "West");
    EXPECT_EQ(servers[1].address, 0x0A0B0C0Du);
    EXPECT_EQ(servers[1].timeDifference, 10);
    EXPECT_TRUE(StubCalls().empty());
    ASSERT_TRUE(TheLoginWindows().serverList);
    const ScrollChoiceGump* list = nullptr;
    // The choice list is looked up by type among the window's children, so the test does not
    // depend on where it stands among them.
    for (Gump* child = TheLoginWindows().serverList->FirstChild(); child != nullptr;
         child = child->NextSibling()) {
        if (const auto* choice = dynamic_cast<const ScrollChoiceGump*>(child)) {
            list = choice;
        }
    }
    ASSERT_NE(list, nullptr) << "the server list window shows its servers in a choice list";
    std::vector<std::pair<int32_t, std::string>> listed;
    for (int32_t i = 0; i < list->EntryCount(); ++i) {
        listed.emplace_back(list->Entry(i).value, list->Entry(i).text);
    }
    // The list's values are the indexes sent by the server, 4 and 6, and not positions in the
    // list. Picking a server by position would name the wrong one once an unnamed entry has been
    // dropped.
    EXPECT_EQ(listed, (std::vector<std::pair<int32_t, std::string>>{{4, "ABCDEFGHIJKLMNO"}, {6, "West"}}));
    ASSERT_NE(GetPingService(), nullptr);
    EXPECT_EQ(GetPingService()->GetEntry(0)->address, 0x01020304u);
    // Ping entries follow the stored list, so West is entry 1 although it came third in the
    // packet, and there is no entry 2.
    EXPECT_EQ(GetPingService()->GetEntry(1)->address, 0x0A0B0C0Du);
    EXPECT_FALSE(GetPingService()->GetEntry(2).has_value());
    // The service started with the list is stopped here, after its entries were read, so that it
    // does not run on into later checks.
    PingService::Stop();
    EXPECT_FALSE(TheLoginWindows().messageBox);
    EXPECT_TRUE(TheLoginWindows().serverList);
    EXPECT_EQ(titles, std::vector<std::string>{"acct Last"});
    // The key from the head of the packet is kept in the preferences and also written to the
    // configuration file, which is why the file itself is searched too.
    EXPECT_EQ(ThePreferenceState().nextLoginKey, 77);
    EXPECT_NE(testkit::ReadText(Install() / "qx.cfg").find("NextLoginKey=77"), std::string::npos);
}

// Worked through the table: 0x0102 has the low byte 2, so two of four entries are kept; 200
// announced with three present keeps three; 255 with 140 present stops at MaxServers; 0x0100 has
// the low byte 0 and keeps none.
TEST_F(LoginHandlers, ServerListCountsAreBoundedByTheirLowByteTheTableAndThePacket) {
    struct Case {
        uint16_t count;
        size_t entries;
        size_t kept;
    };
    // The count's high byte is not part of it; a count above the entries present reads what is
    // there; the table holds what the ping can serve.
    const Case cases[] = {{0x0102, 4, 2}, {200, 3, 3}, {255, 140, LoginState::MaxServers}, {0x0100, 1, 0}};
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.count);
        ResetState();
        main = &AddSession("", false);
        std::vector<Bytes> entries;
        for (size_t i = 0; i < entry.entries; ++i) {
            // Every server gets a name, because unnamed entries are dropped and would blur which
            // limit decided the count.
            entries.push_back(ServerEntryBytes(static_cast<uint16_t>(i), "S" + std::to_string(i), 0, 1));
        }
        DeliverToMain(0xA8, ServerList(1, entry.count, entries));
        EXPECT_EQ(TheLoginState().servers.size(), entry.kept);
    }
}

TEST_F(LoginHandlers, AnEmptyServerListSaysTheServersAreDown) {
    StartAttempt();
    DeliverToMain(0xA8, ServerList(1, 0, {}));
    EXPECT_TRUE(StubCalls().empty());
    EXPECT_EQ(OpenMessageBoxTexts(), Texts{"The Tolvar Online servers are currently down.  "
                                           "Please try again in a few moments."});
    EXPECT_FALSE(TheNetworkState().LoginFlowActive);
    EXPECT_FALSE(TheMainConnection()->IsOpen());
}

// The result is the absolute difference, or 24 minus it when that is smaller. For -5 and 9 the
// difference is 14, giving 10; for 10 and -10 it is 20, giving 4; for -12 and 12 it is 24, giving
// 0.
TEST(ServerTimeDifference, IsTheShorterWayRoundTheClock) {
    struct Case {
        int8_t server;
        int32_t local;
        int32_t hours;
    };
    const Case cases[] = {{0, 0, 0},    {5, 2, 3},    {-8, 2, 10}, {-5, 9, 10},
                          {10, -10, 4}, {-12, 12, 0}, {1, -1, 2}};
    for (const Case& entry : cases) {
        EXPECT_EQ(ServerTimeDifference(entry.server, entry.local), entry.hours)
            << static_cast<int>(entry.server) << " " << entry.local;
    }
}

TEST_F(LoginHandlers, CharacterListReadsAtLeastFiveEntriesAndNeverMoreThanSixSlots) {
    struct Case {
        uint8_t count;
        std::vector<std::string> names;
        std::vector<std::string> stored;
    };
    // Fills the 30-byte field completely, leaving no NUL inside it. The stored name keeps 29
    // characters so that it can be terminated.
    const std::string thirty(30, 'N');
    const Case cases[] = {
        // A count of 2 still carries five entries; a name past the count is still a character.
        {2, {"Ann", "Bob", "", "Dee", ""}, {"0:Ann", "1:Bob", "-", "3:Dee", "-", "-"}},
        {6, {"A", "B", "C", "D", "E", "F"}, {"0:A", "1:B", "2:C", "3:D", "4:E", "5:F"}},
        // A seventh entry is read past, and a 30-character name is cut to 29.
        {7, {thirty, "", "", "", "", "", "G"}, {"0:" + thirty.substr(0, 29), "-", "-", "-", "-", "-"}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(static_cast<int>(entry.count));
        ResetState();
        main = &AddSession("", false);
        // One location and the flags follow the names. Finding both intact below shows that the
        // reader consumed the right number of name entries; stopping early would read name bytes
        // as locations.
        DeliverToMain(0xA9, CharacterList(entry.count, entry.names, {{"Demo Town", "Market Square"}}, 0x22));
        EXPECT_EQ(StoredNames(), entry.stored);
        ASSERT_EQ(TheLoginState().startingLocations.size(), 1u);
        EXPECT_EQ(TheLoginState().startingLocations[0].text, "Demo Town: Market Square");
        EXPECT_EQ(AccountFeatures::CharacterListFlags(), 0x20u) << "0x22 without the server-files bit";
        ASSERT_TRUE(TheLoginWindows().characterScreen);
        EXPECT_TRUE(TheLoginWindows().characterScreen->IsVisible());
        // substr(2) strips the "0:" that StoredNames puts in front, leaving the bare name the row
        // shows.
        EXPECT_EQ(TheLoginWindows().characterScreen->RowName(0), entry.stored[0].substr(2));
    }
}

// Announces 255 characters but carries a single 60-byte entry and one more byte. The remaining
// slots must come out empty, and the stored character count must be 1 and not the announced 255.
TEST_F(LoginHandlers, CharacterListWithACountBeyondItsBytesReadsOnlyWhatIsThere) {
    Bytes payload{255};
    Append(payload, Text("Only", 30));
    Append(payload, Text("pw", 30));
    payload.push_back(0);
    DeliverToMain(0xA9, payload);
    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"0:Only", "-", "-", "-", "-", "-"}));
    EXPECT_EQ(TheLoginState().characterCount, 1);
    EXPECT_STREQ(TheLoginState().characters[0].password, "pw");
}

// With five blank entries there is nobody to choose, so the profession page opens at once. The
// character screen still exists but stays hidden, and the waiting box is closed.
TEST_F(LoginHandlers, AnEmptyCharacterListRunsTheNewCharacterAction) {
    ShowLoginBox("Connecting...", false);
    DeliverToMain(0xA9, CharacterList(0, {"", "", "", "", ""}, {}, 0));
    EXPECT_TRUE(TheLoginWindows().professionPage) << "the profession page opens";
    ASSERT_TRUE(TheLoginWindows().characterScreen);
    EXPECT_FALSE(TheLoginWindows().characterScreen->IsVisible());
    EXPECT_FALSE(TheLoginWindows().messageBox);
}

TEST_F(LoginHandlers, CharacterListUpdateReplacesTheNamesOnlyWhileTheScreenIsOpen) {
    // The count says 2, yet five entries follow and "Other" sits in slot 3, past the count. It
    // must still be taken over.
    Bytes update{2};
    for (const char* name : {"New", "", "", "Other", ""}) {
        Append(update, Text(name, 30));
        Append(update, Text("", 30));
    }
    DeliverToMain(0x86, update);
    EXPECT_TRUE(StubCalls().empty());

    OpenCharacterScreen({"Old", "Older"});
    DeliverToMain(0x86, update);
    ASSERT_EQ(TheLoginWindows().characterScreen->GetCharacterCount(), 2);
    EXPECT_EQ(TheLoginWindows().characterScreen->RowName(0), "New");
    EXPECT_EQ(TheLoginWindows().characterScreen->RowName(1), "Other");
    // Rows are packed while slots are not: row 1 shows the character in slot 3. Code that acts on
    // a row has to translate it with SlotOfRow first.
    EXPECT_EQ(TheLoginWindows().characterScreen->SlotOfRow(1), 3);
    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"0:New", "-", "-", "3:Other", "-", "-"}));
}

TEST_F(LoginHandlers, CharacterListUpdateWithACountBeyondItsBytesFillsNoMoreThanThere) {
    OpenCharacterScreen({});
    Bytes update{255};
    Append(update, Text("Solo", 30));
    Append(update, Text("", 30));
    // Half an entry: it is not read.
    Append(update, Text("Half", 30));
    DeliverToMain(0x86, update);
    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"0:Solo", "-", "-", "-", "-", "-"}));
    EXPECT_EQ(TheLoginWindows().characterScreen->GetCharacterCount(), 1);
}

TEST_F(LoginHandlers, CharacterFailuresShowTheirTextsWhileTheScreenIsOpen) {
    // Delivered before any screen exists, this one must cause no stub calls. The texts are checked
    // after the screen is opened.
    DeliverToMain(0x85, {1});
    EXPECT_TRUE(StubCalls().empty());
    const std::pair<uint8_t, std::string> cases[] = {
        {0, "That character password is invalid."},
        {1, "That character does not exist."},
        {2, "That character is being played right now."},
        {3, "That character is not old enough to delete. The character must be 7 days old before it can be "
            "deleted."},
        {4, "That character is currently queued for backup and cannot be deleted."},
        {5, "Couldn't carry out your request."},
        {255, "Couldn't carry out your request."},
    };
    OpenCharacterScreen({"Hero"});
    for (const auto& [reason, text] : cases) {
        StubCalls().clear();
        DeliverToMain(0x85, {reason});
        EXPECT_TRUE(StubCalls().empty());
        ASSERT_FALSE(OpenMessageBoxTexts().empty());
        // The state is not reset between reasons, so boxes pile up and the newest is the one to
        // compare. Reasons 5 and 255 both give the general text.
        EXPECT_EQ(OpenMessageBoxTexts().back(), text) << static_cast<int>(reason);
    }
}

TEST_F(LoginHandlers, SingleServerLoginOffersTheNamedServers) {
    // The character count comes first and the login key second. The 42 is found again in
    // nextLoginKey below.
    Bytes payload{1, 42};
    for (int i = 0; i < 5; ++i) {
        Append(payload, Text(i == 0 ? "Hero" : "", 30));
        Append(payload, Text("", 30));
    }
    payload.push_back(3);
    for (const auto& [index, name] :
         std::vector<std::pair<uint8_t, std::string>>{{7, "Sixteen chars ok"}, {8, ""}, {9, "East"}}) {
        // Server entries here are 17 bytes: a one-byte index and a 16-byte name. A name filling
        // all 16 bytes is cut to 15 characters, and the unnamed entry 8 is left out.
        payload.push_back(index);
        Append(payload, Text(name, 16));
    }
    payload.push_back(0);
    DeliverToMain(0x81, payload);
    EXPECT_TRUE(StubCalls().empty());
    // The choice list is expected at the front of the gump list, so a window opened on top of it
    // would fail the test here.
    auto* choice = dynamic_cast<ScrollChoiceGump*>(GumpList().front);
    ASSERT_NE(choice, nullptr);
    EXPECT_TRUE(choice->IsServerList());
    std::vector<std::pair<int32_t, std::string>> entries;
    for (int32_t i = 0; i < choice->EntryCount(); ++i) {
        entries.emplace_back(choice->Entry(i).value, choice->Entry(i).text);
    }
    EXPECT_EQ(entries, (std::vector<std::pair<int32_t, std::string>>{{7, "Sixteen chars o"}, {9, "East"}}));
    EXPECT_EQ(ThePreferenceState().nextLoginKey, 42);
    EXPECT_EQ(TheLoginState().characterCount, 1);

    // Closed without a choice, the list goes back to the main menu and ends the attempt.
    TheNetworkState().LoginFlowActive = true;
    choice->Close();
    EXPECT_TRUE(StubCalls().empty());
    EXPECT_TRUE(TheLoginWindows().mainMenu);
    EXPECT_EQ(titles, std::vector<std::string>{"<plain>"});
    ExpectAttemptEnded();
}

// Checks both counts against short packets: 250 characters announced with one present, then 200
// servers announced with one present.
TEST_F(LoginHandlers, SingleServerLoginCountsAreBoundedByThePacket) {
    Bytes payload{250, 1};
    Append(payload, Text("Hero", 30));
    Append(payload, Text("", 30));
    DeliverToMain(0x81, payload);
    EXPECT_EQ(TheLoginState().characterCount, 1);
    // The packet ends before the server count: there are no servers.
    EXPECT_TRUE(IsMessageBoxOpen("The Tolvar Online servers are currently down.  Please try again in a few "
                                 "moments."));

    StubCalls().clear();
    Bytes servers{0, 1};
    for (int i = 0; i < 5; ++i) {
        // Sixty blank bytes stand for one whole entry, an empty 30-byte name and an empty 30-byte
        // password.
        Append(servers, Text("", 60));
    }
    servers.push_back(200);
    servers.push_back(1);
    Append(servers, Text("Lone", 16));
    DeliverToMain(0x81, servers);
    EXPECT_EQ(TheLoginState().servers.size(), 1u);
}

// Locations of one city travel together when the list is shuffled. Three cities can stand in six
// orders, while the order inside each city must stay as sent.
TEST_F(LoginHandlers, SingleServerLoginShufflesWholeCityGroups) {
    Bytes payload{0, 1};
    for (int i = 0; i < 5; ++i) {
        Append(payload, Text("", 60));
    }
    payload.push_back(1);
    payload.push_back(0);
    // One named server is included because a list without servers would lead to the message that
    // the servers are down.
    Append(payload, Text("Only", 16));
    const std::vector<std::pair<std::string, std::string>> locations = {{"Alpha", "Gate"}, {"Alpha", "Dock"},
                                                                        {"Beta", "Hill"},  {"Gamma", "Inn"},
                                                                        {"Gamma", "Well"}, {"Gamma", "Mill"}};
    payload.push_back(static_cast<uint8_t>(locations.size()));
    for (size_t i = 0; i < locations.size(); ++i) {
        payload.push_back(static_cast<uint8_t>(i));
        Append(payload, Text(locations[i].first, 31));
        Append(payload, Text(locations[i].second, 31));
    }
    std::set<std::string> orders;
    // Repeats the delivery because a single shuffle may well return the order sent. If the six
    // orders are equally likely, forty runs giving the same one is practically impossible.
    for (int run = 0; run < 40; ++run) {
        DeliverToMain(0x81, payload);
        std::string order;
        for (const StartingLocation& location : TheLoginState().startingLocations) {
            order += location.text + "|";
        }
        // Each group stays whole and keeps its inner order.
        EXPECT_NE(order.find("Alpha: Gate|Alpha: Dock|"), std::string::npos) << order;
        EXPECT_NE(order.find("Gamma: Inn|Gamma: Well|Gamma: Mill|"), std::string::npos) << order;
        EXPECT_NE(order.find("Beta: Hill|"), std::string::npos) << order;
        orders.insert(order);
    }
    EXPECT_GT(orders.size(), 1u);
}

// With an edit server address set, the packet opens the character screen instead of offering
// servers. The payload ends after the five character entries, without even a server count.
TEST_F(LoginHandlers, SingleServerLoginInEditServerModeShowsTheCharacters) {
    ThePreferenceState().editServerAddress = 0x7F000001u;
    Bytes payload{1, 5};
    Append(payload, Text("Builder", 30));
    Append(payload, Text("", 30));
    for (int i = 0; i < 4; ++i) {
        Append(payload, Text("", 60));
    }
    DeliverToMain(0x81, payload);
    ASSERT_TRUE(TheLoginWindows().characterScreen);
    EXPECT_EQ(TheLoginWindows().characterScreen->GetCharacterCount(), 1);
    EXPECT_EQ(TheLoginWindows().characterScreen->RowName(0), "Builder");
}

// The relay is 10 bytes: address, port and key. The handler stores the key and marks a connect as
// pending on the session; the connections are not pumped, so the test sees the schedule before it
// is carried out.
TEST_F(LoginHandlers, RelayStoresTheKeyAndSchedulesTheConnectOnTheSession) {
    Bytes relay;
    AppendU32(relay, 0x7F000001u);
    AppendU16(relay, 2594);
    AppendU32(relay, 0xCAFEF00Du);
    DeliverToMain(0x8C, relay);
    EXPECT_EQ(TheNetworkState().SessionSeed, 0xCAFEF00Du);
    EXPECT_TRUE(main->scheduledConnect.pending);
    EXPECT_EQ(main->scheduledConnect.address, 0x7F000001u);
    EXPECT_EQ(main->scheduledConnect.port, 2594);
}

TEST_F(LoginHandlers, RelayToAddressZeroSaysTheShardIsFull) {
    main->name = "Crowded";
    // Ten zero bytes are a relay of full length with address, port and key all zero, so the
    // address decides the outcome and not a short packet.
    Bytes relay(10, 0);
    DeliverToMain(0x8C, relay);
    // The pump lets the closed connection be dealt with. The session list is empty afterwards, so
    // main must not be used from here on.
    PumpConnections();
    EXPECT_EQ(lines, std::vector<std::string>{"0 3 Crowded is full."});
    // Its connection closed, the session ended with it.
    EXPECT_TRUE(TheNetworkState().ShardSessionList.empty());
}

} // namespace
