#include "login/login_flow.h"
#include "login/login_screens.h"
#include "login/login_services.h"
#include "messenger/messenger_list_controls.h"
#include "messenger/messenger_services.h"
#include "messenger/messenger_state.h"
#include "messenger/messenger_stores.h"
#include "messenger/messenger_windows.h"
#include "net/account_session.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/key_names.h"
#include "shell/macro_list.h"
#include "testkit/demo_macros.h"
#include "testkit/demo_messenger.h"
#include "testkit/demo_server_thread.h"
#include "testkit/file_bytes.h"
#include "tests/shell/demo_road.h"
#include "ui/desktop_layout.h"
#include "ui/html_document.h"
#include "ui/html_view.h"
#include "ui/key_codes.h"
#include "world/game_session.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr char Account[] = "demo";
constexpr char Password[] = "walnut-lantern55";

// Every run of the view's document, one after the other.
std::u16string ShownText(HtmlView& view) {
    std::u16string text;
    for (const HtmlRun& run : view.Document()->Runs()) {
        text += run.text;
    }
    return text;
}

// The demo player in the world, with the installation's messenger settings pointed at the messaging
// service of this test's demo server.
class MailRoad : public shelltest::DemoRoad {
  protected:
    void TearDown() override {
        DeleteMessagingConnection();
        TheMessageStore().Clear();
        TheAddressStore().Clear();
        DemoRoad::TearDown();
    }

    bool EnterWorld(const testkit::DemoServerThread& server) {
        const std::filesystem::path settings = Install() / "qx.cfg";
        std::string text = testkit::ReadText(settings);
        const std::string demoPort = "Port=" + std::to_string(testkit::DefaultMessengerPort);
        const size_t at = text.find(demoPort);
        if (at == std::string::npos) {
            ADD_FAILURE() << "the demo installation names no messenger port";
            return false;
        }
        text.replace(at, demoPort.size(), "Port=" + std::to_string(server.MessengerPort()));
        testkit::WriteText(settings, text);
        // As the start-up does, before the main menu.
        CreateMessagingConnection();
        StartOnMainMenu(server);
        if (!ReachCharacterScreen(Account, Password)) {
            return false;
        }
        Type("\r");
        return RunUntil([] { return TheGameSession().Active(); });
    }

    // The demo's mail key, Alt with M, pressed as a player presses it.
    void PressMailKey() {
        const uint32_t key = platform::VirtualKeyForScanCode(testkit::DemoMailKeyScanCode);
        driver->Display().SetKeyDown(platform::vk::Menu, true);
        driver->Inject({.kind = platform::EventKind::KeyDown,
                        .virtualKey = key,
                        .scanCode = testkit::DemoMailKeyScanCode,
                        .altDown = true});
        driver->Inject({.kind = platform::EventKind::KeyUp,
                        .virtualKey = key,
                        .scanCode = testkit::DemoMailKeyScanCode,
                        .altDown = true});
        driver->RunSteps(2);
        driver->Display().SetKeyDown(platform::vk::Menu, false);
    }

    // The index of the first stored message with the subject, or -1.
    static int32_t MessageWithSubject(const std::u16string& subject) {
        const MessageStore& store = TheMessageStore();
        for (size_t i = 0; i < store.Count(); ++i) {
            if (store.At(i).subject == subject) {
                return static_cast<int32_t>(i);
            }
        }
        return -1;
    }
};

TEST_F(MailRoad, TheDemoMailKeyOpensTheInboxWhereMailIsReadAndSentToTheDemoService) {
    testkit::DemoServerThread server(Account, Password, {"Hero"});
    ASSERT_TRUE(server.Opened());
    ASSERT_TRUE(EnterWorld(server)) << server.LogText();
    ASSERT_TRUE(RunUntil([] { return IsMessengerConnected(); })) << server.LogText();
    ASSERT_FALSE(MacroList().empty()) << "the installation's macros are read on entering the world";

    PressMailKey();
    ASSERT_TRUE(RunUntil([] { return InboxWindow() != nullptr && TheMessageStore().Count() == 3; }))
        << server.LogText();
    MessengerInboxGump* inbox = InboxWindow();
    EXPECT_EQ(Messenger().MessengerListState, MessengerListReceived);
    // The demo's cards were announced as new with the list and have come too.
    ASSERT_TRUE(RunUntil([] { return TheAddressStore().Count() == 4; })) << server.LogText();
    Picture("mail_inbox.png");

    // Reading: the body is fetched from the service and the read window shows it; the message is
    // marked read there too.
    const int32_t welcome = MessageWithSubject(u"Welcome to the demo shard");
    ASSERT_GE(welcome, 0);
    inbox->List()->Select(welcome, welcome);
    inbox->OnCommand(49);
    ASSERT_TRUE(RunUntil([] { return ReadWindow() != nullptr; })) << server.LogText();
    EXPECT_NE(ShownText(*ReadWindow()->bodyView).find(u"Welcome, traveller!"), std::u16string::npos);
    EXPECT_EQ(ReadWindow()->subjectText, u"Welcome to the demo shard");
    ASSERT_TRUE(RunUntil([&] { return server.Logged("messenger: received /j "); }));
    Picture("mail_read.png");
    ReadWindow()->Close();

    // Writing: a new mail to the player's own card, typed into the compose window and sent.
    inbox->OnCommand(12);
    MessengerComposeGump* compose = ComposeWindow();
    ASSERT_NE(compose, nullptr);
    compose->OnCommand(PickRecipientAction);
    MessengerAddressPickerGump* picker = AddressPickerWindow();
    ASSERT_NE(picker, nullptr);
    int32_t own = -1;
    for (size_t i = 0; i < TheAddressStore().Count(); ++i) {
        if (TheAddressStore().At(i).address == u"1001@messenger.demo") {
            own = static_cast<int32_t>(i);
        }
    }
    ASSERT_GE(own, 0);
    picker->List()->Select(own);
    picker->OnCommand(3);
    EXPECT_EQ(compose->RecipientIndex(), own);
    compose->subjectView->BeginEditing();
    Type("Note to self");
    compose->bodyView->BeginEditing();
    Type("Feed the dog.");
    Picture("mail_compose.png");
    EXPECT_EQ(compose->subjectView->Text(), u"Note to self");
    compose->OnCommand(6);
    EXPECT_EQ(ComposeWindow(), nullptr) << "a mail that was queued closes its window";

    // The service takes the mail, confirms it and has the list fetched again, where the mail now
    // stands as a new message.
    ASSERT_TRUE(RunUntil([] { return MessageWithSubject(u"Note to self") >= 0; })) << server.LogText();
    EXPECT_TRUE(server.Logged("messenger: received /x"));
    const MessengerMessage& arrived =
        TheMessageStore().At(static_cast<size_t>(MessageWithSubject(u"Note to self")));
    EXPECT_EQ(arrived.fromAddress, u"1001@messenger.demo");
    EXPECT_EQ(arrived.readState, 0);
    ASSERT_EQ(InboxWindow(), inbox);
    Picture("mail_arrived.png");

    // Replying to the note from oneself: the service stamped it with the sender's card, so the reply
    // goes back to that card; a click on the quoted original below the placeholder line, then typing,
    // writes the reply's own text.
    const int32_t note = MessageWithSubject(u"Note to self");
    inbox->List()->Select(note, note);
    inbox->OnCommand(7);
    ASSERT_TRUE(RunUntil([] { return ComposeWindow() != nullptr; })) << server.LogText();
    MessengerComposeGump* reply = ComposeWindow();
    EXPECT_EQ(reply->RecipientIndex(), own) << "the player's own card";
    HtmlView& replyBody = *reply->bodyView;
    replyBody.OnLButtonDown(replyBody.ContentRect().left + 20, replyBody.ContentRect().bottom - 10);
    Type("Fed.");
    EXPECT_EQ(replyBody.Text(), u"Fed.");
    Picture("mail_reply.png");
    reply->OnCommand(6);
    EXPECT_EQ(ComposeWindow(), nullptr) << "the reply went out";
    ASSERT_TRUE(RunUntil([] { return MessageWithSubject(u"Re: Note to self") >= 0; })) << server.LogText();

    // Closing the inbox tells the service.
    inbox->Close();
    ASSERT_TRUE(RunUntil([&] { return server.Logged("messenger: received /y"); }));
    LogOutToMainMenu();
}

TEST_F(MailRoad, AnInboxLeftOpenAtLogoutOpensAgainWhereItWasOnTheNextEntry) {
    testkit::DemoServerThread server(Account, Password, {"Hero"});
    ASSERT_TRUE(server.Opened());
    ASSERT_TRUE(EnterWorld(server)) << server.LogText();
    ASSERT_TRUE(RunUntil([] { return IsMessengerConnected(); })) << server.LogText();
    PressMailKey();
    ASSERT_TRUE(RunUntil([] { return InboxWindow() != nullptr; })) << server.LogText();
    InboxWindow()->MoveTo(90, 70, false);
    // As the paperdoll's quit button does before it asks.
    SaveDesktop();
    LogOutToMainMenu();
    driver->RunSteps(2);
    ASSERT_EQ(InboxWindow(), nullptr) << "the logout closes every window";

    ASSERT_TRUE(ReachCharacterScreen(Account, Password));
    Type("\r");
    ASSERT_TRUE(RunUntil([] { return TheGameSession().Active(); }));
    ASSERT_TRUE(RunUntil([] { return InboxWindow() != nullptr; })) << "the saved inbox opens again";
    EXPECT_EQ(InboxWindow()->Left(), 90);
    EXPECT_EQ(InboxWindow()->Top(), 70);
    LogOutToMainMenu();
}

} // namespace
