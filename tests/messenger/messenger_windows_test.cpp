/*
 * Drives the messenger's windows on the headless display and checks what they send, store and
 * draw. The fixture starts the messenger and replaces the outbox hooks, so a line a window sends
 * is recorded in the fixture, and Lines() hands over the record and empties it. Tests fill the
 * global stores, open windows, press controls by number through OnCommand and compare the recorded
 * lines with the state left behind. Later tests draw a window into a picture and compare its
 * pixels with the art. Stores, session, hooks and link history are global, so a change made in one
 * step is seen by the next.
 */
#include "gfx/painter.h"
#include "messenger/messenger_dispatch.h"
#include "messenger/messenger_lines.h"
#include "messenger/messenger_list_controls.h"
#include "messenger/messenger_mail_text.h"
#include "messenger/messenger_outbox.h"
#include "messenger/messenger_services.h"
#include "messenger/messenger_state.h"
#include "messenger/messenger_windows.h"
#include "net/account_session.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/headless/headless_display.h"
#include "resources/gump_art.h"
#include "resources/image16.h"
#include "settings/messenger_settings.h"
#include "testkit/chat_install_fixture.h"
#include "ui/button.h"
#include "ui/gump_list.h"
#include "ui/html_document.h"
#include "ui/html_view.h"
#include "ui/link_destinations.h"
#include "world/game_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// Builds a message for direct insertion. The body is filled in even when loaded is false, so
// bodyLoaded alone says whether the body counts as present. No sort time is set, so messages to
// one recipient keep their insertion order, and the tests rely on that for their indexes.
MessengerMessage Message(std::u16string to, std::u16string from, std::u16string subject, int id, bool read,
                         bool loaded) {
    MessengerMessage message;
    message.toName = std::move(to);
    message.fromName = from;
    message.fromAddress = from + u"@mail.test";
    message.subject = std::move(subject);
    message.dateText = u"1/2/26";
    message.id = id;
    message.readState = read ? 1 : 0;
    message.bodyLoaded = loaded;
    message.body = u"Hello there";
    return message;
}

MessengerAddress Address(std::u16string name, std::u16string description) {
    MessengerAddress entry;
    entry.name = name;
    entry.address = name + u"@mail.test";
    entry.description = std::move(description);
    // Reads entry.description because the parameter has been moved from by now. The empty check
    // must come before front(). A first unit of 5 or less marks a system entry: the character 2
    // does, the F of Friend does not.
    entry.systemEntry = !entry.description.empty() && entry.description.front() <= 5;
    return entry;
}

// Looks through direct children and returns the first open one of the type, or null. Closed
// children are skipped because a closed window can still be linked to its parent, and an answered
// box would otherwise be found again.
template <class T> T* ChildOf(Gump* parent) {
    for (Gump* child = parent->FirstChild(); child != nullptr; child = child->NextSibling()) {
        if (auto* found = dynamic_cast<T*>(child); found != nullptr && !child->IsClosed()) {
            return found;
        }
    }
    return nullptr;
}

class MessengerWindows : public ChatInstallFixture {
  protected:
    void SetUp() override {
        ChatInstallFixture::SetUp();
        // A service named "localhost", which is also the mail domain; nothing here polls it.
        StartMessenger({.host = "localhost", .port = 5300, .mailDomain = "", .accountId = 7});
        // With the list marked as received, an empty store reads as having no messages; otherwise
        // the header would report that it is still waiting.
        Messenger().MessengerListState = MessengerListReceived;
        // These names feed the sender texts: Rowan of Dale from the character and shard, acct from
        // the account.
        std::strcpy(TheAccountSession().CharacterName, "Rowan");
        std::strcpy(TheAccountSession().ShardName, "Dale");
        std::strcpy(TheAccountSession().AccountName, "acct");
        FreeMessengerWebPages();
        MessengerOutboxHooks& hooks = TheMessengerOutboxHooks();
        // Stands in for the outbox. The line is recorded before the answer is given, so a refused
        // line also turns up in Lines(). The hook holds a pointer to this fixture, so each test
        // depends on its own SetUp having installed a new one.
        hooks.queueLine = [this](std::u16string_view line) {
            lines_.emplace_back(line);
            return accepts_;
        };
        hooks.connectionOpen = [] { return true; };
    }
    // Swapping hands over the recorded lines and leaves the record empty, so a later check sees
    // just what was sent since. Calling it and ignoring the result discards the lines of a setup
    // step.
    std::vector<std::u16string> Lines() {
        std::vector<std::u16string> lines;
        lines.swap(lines_);
        return lines;
    }
    MessengerInboxGump* OpenInbox() {
        OpenMessengerInboxWindow();
        // Drops the list request that opening the inbox sends, so tests start from an empty
        // record.
        Lines();
        // The service answers the list request.
        Messenger().MessengerListState = MessengerListReceived;
        return InboxWindow();
    }
    // Presses OK on the notice box the window opened.
    static void ConfirmBox(Gump* window) {
        // ASSERT_NE returns from this helper alone, so the calling test runs on after a missing
        // box. Command 3 is OK on a notice box and 4 is Cancel.
        auto* box = ChildOf<MessengerNoticeBox>(window);
        ASSERT_NE(box, nullptr);
        box->OnCommand(3);
    }

    // Lines passed to queueLine since the last call of Lines(), refused ones included.
    std::vector<std::u16string> lines_;
    // The answer queueLine gives. A test sets it to false to play a connection that will not take
    // the line.
    bool accepts_ = true;
};

TEST_F(MessengerWindows, MailHeaderFieldsLoseLineBreaksQuotesAndBracketsButTheBodyStays) {
    MailText mail;
    // The line break and the closing bracket are dropped, so the Bcc text stays inside the one To
    // line and cannot become a header of its own. Round brackets are kept, which is why the
    // description friend) ends in two of them.
    mail.toAddress = u"a@x.test>\r\nBcc: all@x.test";
    mail.toName = u"\"Ann\" <b>";
    mail.toDescription = u"friend)\n";
    mail.fromName = u"Row\"an";
    mail.subject = u"Hi\r\nX-Evil: 1";
    mail.body = u"Line one\r\n<BQ>two</BQ>";
    EXPECT_EQ(ComposeMailText(mail), u"To: <a@x.testBcc: all@x.test> \"Ann b\" (friend))\r\n"
                                     u"From: <7@localhost> \"Rowan\"\r\nSubject: HiX-Evil: 1\r\n\r\n"
                                     u"Line one\r\n<BQ>two</BQ>");
    // The line stored for an address goes through the same removal: the quote inside the name and
    // the angle brackets around x are gone.
    EXPECT_EQ(MessengerAddressLine(Address(u"Bo\"b", u"<x>")), u"<Bob@mail.test> \"Bob\" (x)");
    EXPECT_EQ(MessengerSenderText(false), u"Rowan of Dale");
    EXPECT_EQ(MessengerSenderText(true), u"acct");
    // A zero in the first place makes the shard name empty, and the sender text then falls back to
    // Nowhere.
    TheAccountSession().ShardName[0] = 0;
    EXPECT_EQ(MessengerSenderText(false), u"Rowan of Nowhere");
}

TEST_F(MessengerWindows, OpeningTheInboxAsksForTheListAndClosingItSaysSo) {
    OpenMessengerInboxWindow();
    ASSERT_NE(InboxWindow(), nullptr);
    // Comparing the whole vector also proves that opening the window sends no second line; the
    // same holds for closing it.
    EXPECT_EQ(Lines(), std::vector<std::u16string>{u"/s \r\n"});
    EXPECT_EQ(InboxWindow()->Width(), 480);
    InboxWindow()->Close();
    EXPECT_EQ(InboxWindow(), nullptr);
    EXPECT_EQ(Lines(), std::vector<std::u16string>{u"/y \r\n"});
}

TEST_F(MessengerWindows, ListGroupsByRecipientOrSenderAndOpensOneGroupAtATime) {
    MessageStore& store = TheMessageStore();
    // An empty recipient sorts first, so this message has index 0 and Bob's three have indexes 1
    // to 3. A group without a recipient is titled by its sender.
    store.Insert(Message(u"", u"Ann", u"alone", 1, true, false));
    for (int id = 2; id <= 4; ++id) {
        store.Insert(
            Message(u"Bob", u"Cy", u"s" + std::u16string(1, char16_t(u'0' + id)), id, id != 3, false));
    }
    MessengerInboxGump* inbox = OpenInbox();
    MessageListControl* list = inbox->List();
    list->Rebuild();
    std::vector<MessengerRow*> rows = list->Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->Cells()[0]->Text(), u"1 Message from Ann");
    EXPECT_EQ(rows[0]->Cells()[0]->Style(), MessengerReadRowStyle);
    EXPECT_EQ(rows[1]->Cells()[0]->Text(), u"3 Messages for Bob");
    EXPECT_EQ(rows[1]->Cells()[0]->Style(), MessengerUnreadRowStyle);
    // The closed group's title opens it with its first message selected.
    list->RowPressed(*rows[1]);
    EXPECT_EQ(list->SelectionFirst(), 1);
    list->Rebuild();
    rows = list->Rows();
    // Two titles and Bob's three messages. Ann's group stays closed.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_TRUE(rows[1]->Open());
    EXPECT_TRUE(rows[2]->Selected());
    EXPECT_EQ(rows[2]->Cells()[1]->Text(), u"s2");
    // Shift-clicking above the selection selects the range between.
    auto& display = static_cast<platform::HeadlessDisplay&>(platform::TheDisplay());
    // Row 4 is store index 3 and row 2 is index 1. The list reads Shift from the display instead
    // of taking it as an argument, so the key is held around the second press and released again.
    // The range comes out as 1 to 3, lowest first, although the clicks went upwards.
    list->RowPressed(*rows[4]);
    display.SetKeyDown(platform::vk::Shift, true);
    list->RowPressed(*rows[2]);
    display.SetKeyDown(platform::vk::Shift, false);
    EXPECT_EQ(list->SelectionFirst(), 1);
    EXPECT_EQ(list->SelectionLast(), 3);
    // The open group's title closes it.
    list->Rebuild();
    list->RowPressed(*list->Rows()[1]);
    // A selection of -1 means that nothing is selected and no group is open, so the next rebuild
    // shows the two titles alone.
    EXPECT_EQ(list->SelectionFirst(), -1);
    list->Rebuild();
    EXPECT_EQ(list->Rows().size(), 2u);
}

// Pixels of the cell's picture that are the cell colour (near black) and that are light.
std::pair<size_t, size_t> DarkAndLightPixels(const HtmlView& cell) {
    const Image16* picture = cell.LayerPicture(0);
    std::pair<size_t, size_t> counts{0, 0};
    // Without a picture the counts stay zero, so the callers' checks for a minimum of pixels fail
    // instead of reading through a null pointer.
    if (picture == nullptr) {
        return counts;
    }
    for (const uint16_t pixel : picture->pixels) {
        // The value 1 is the darkest colour that still shows, since 0 is the transparent key.
        counts.first += pixel == 1 ? 1 : 0;
        counts.second += pixel >= 0x7FFE ? 1 : 0;
    }
    return counts;
}

TEST_F(MessengerWindows, ASelectedRowShowsDarkTextOnItsLightBand) {
    TheMessageStore().Insert(Message(u"", u"Ann", u"first", 1, true, false));
    TheMessageStore().Insert(Message(u"", u"Ann", u"second", 2, true, false));
    MessageListControl* list = OpenInbox()->List();
    // Selecting index 0 opens Ann's group: row 0 is its title, row 1 the selected message and row
    // 2 the plain one used for comparison.
    list->Select(0, 0);
    list->Rebuild();
    const std::vector<MessengerRow*> rows = list->Rows();
    ASSERT_EQ(rows.size(), 3u);
    ASSERT_TRUE(rows[1]->Selected());
    const auto [selectedDark, selectedLight] = DarkAndLightPixels(*rows[1]->Cells()[1]);
    // More light pixels than dark show that the band is there. The next check needs the letters as
    // well, since a blank band would pass this one.
    EXPECT_GT(selectedLight, selectedDark) << "the band is light";
    EXPECT_GT(selectedDark, 10u) << "the subject's letters stay dark on it";
    const auto [plainDark, plainLight] = DarkAndLightPixels(*rows[2]->Cells()[1]);
    EXPECT_GT(plainDark, 10u);
    EXPECT_EQ(plainLight, 0u) << "an unselected row has no band";
}

// Pixels inside the view's content that are the messenger's text colour, and that are the
// transparent key (holes through which whatever lies behind the view shows).
std::pair<size_t, size_t> TextAndHolePixels(const HtmlView& view) {
    const Image16* picture = view.LayerPicture(0);
    std::pair<size_t, size_t> counts{0, 0};
    if (picture == nullptr) {
        return counts;
    }
    // Counting stays inside the content area, so transparent pixels of the view's border are not
    // taken for holes.
    const Rect& content = view.ContentRect();
    for (int32_t y = content.top; y < content.bottom; ++y) {
        for (int32_t x = content.left; x < content.right; ++x) {
            const uint16_t pixel = picture->PixelAt(x, y);
            counts.first += pixel == 1 ? 1 : 0;
            // A pixel of 0 is not drawn on the window. Text written in that value would count here
            // as a hole and not as text.
            counts.second += pixel == 0 ? 1 : 0;
        }
    }
    return counts;
}

TEST_F(MessengerWindows, TextInTheComposeFieldsIsDrawnInTheWindowsTextColourNotSeeThrough) {
    TheAddressStore().Insert(Address(u"Ann", u""));
    OpenInbox()->OnCommand(12);
    MessengerComposeGump* compose = ComposeWindow();
    ASSERT_NE(compose, nullptr);
    // Passes the dialog result for address 0 straight to the window, so the recipient is filled in
    // without opening the picker.
    compose->OnDialogResult(PickRecipientAction, 0, 0);
    compose->subjectView->BeginEditing();
    compose->subjectView->Insert(u"Lunch at the mill");
    compose->bodyView->BeginEditing();
    compose->bodyView->Insert(u"Bring the bread");
    const std::vector<std::pair<const char*, HtmlView*>> fields{{"recipient", compose->recipientView},
                                                                {"subject", compose->subjectView},
                                                                {"body", compose->bodyView}};
    for (const auto& [name, view] : fields) {
        ASSERT_NE(view, nullptr) << name;
        // Redraw brings the picture up to date with the inserted text before its pixels are
        // counted.
        view->Redraw();
        const auto [text, holes] = TextAndHolePixels(*view);
        EXPECT_GT(text, 20u) << name;
        EXPECT_EQ(holes, 0u) << name;
    }
    // An empty description adds no brackets after the name.
    EXPECT_EQ(compose->recipientView->Text(), u"Ann");
}

// A long name or subject is cut short of the next column: the row's cells stand apart, each ending
// a few pixels before the next begins.
TEST_F(MessengerWindows, AMessagesCellsEndShortOfTheNextColumn) {
    TheMessageStore().Insert(Message(u"", u"Someone with a very long name indeed",
                                     u"Welcome to the demo shard and its many wonders", 1, false, false));
    MessageListControl* list = OpenInbox()->List();
    list->Select(0, 0);
    list->Rebuild();
    const std::vector<MessengerRow*> rows = list->Rows();
    ASSERT_EQ(rows.size(), 2u);
    const std::vector<HtmlView*>& cells = rows[1]->Cells();
    ASSERT_EQ(cells.size(), 3u);
    // Writing the test as i + 1 < size compares neighbouring cells and avoids size minus one,
    // which would wrap for an empty list. Three cells give two pairs: sender with subject, and
    // subject with date.
    for (size_t i = 0; i + 1 < cells.size(); ++i) {
        SCOPED_TRACE(i == 0 ? "the sender" : "the subject");
        // The right edge plus 4 pixels must not pass the next cell's left edge. A cell at 10 with
        // width 100 needs its neighbour at 114 or further.
        EXPECT_LE(cells[i]->Left() + cells[i]->Width() + 4, cells[i + 1]->Left());
    }
}

TEST_F(MessengerWindows, NamesAndSubjectsInTheListAreShownAsTextNotMarkup) {
    // Sender and subject come from other players, so tags in them must appear as typed. The link
    // check matters on its own: the text could look right and still be clickable.
    TheMessageStore().Insert(
        Message(u"", u"<A HREF=\"http://x.test\">Eve</A>", u"<B>hi</B>", 1, false, false));
    MessageListControl* list = OpenInbox()->List();
    list->Select(0, 0);
    list->Rebuild();
    const std::vector<MessengerRow*> rows = list->Rows();
    ASSERT_EQ(rows.size(), 2u);
    HtmlView* from = rows[1]->Cells()[0];
    ASSERT_NE(from->Document(), nullptr);
    EXPECT_EQ(from->Document()->Runs().front().text, u"<A HREF=\"http://x.test\">Eve</A>");
    EXPECT_TRUE(from->Document()->Links().empty());
    EXPECT_EQ(rows[1]->Cells()[1]->Text(), u"<B>hi</B>");
}

TEST_F(MessengerWindows, TheHeaderLineFollowsTheConnectionAndListState) {
    MessageListControl* list = OpenInbox()->List();
    list->Rebuild();
    EXPECT_EQ(list->HeaderText(), u"You have no messages.");
    // Changing the state has no effect on the header until Rebuild reads it.
    Messenger().MessengerListState = MessengerWaitingForList;
    list->Rebuild();
    EXPECT_EQ(list->HeaderText(), u"Waiting for messages...");
    TheMessengerOutboxHooks().connectionOpen = [] { return false; };
    TheMessageStore().Insert(Message(u"Bob", u"Cy", u"s", 1, true, false));
    // A closed connection outranks the stored message: no rows are shown, and Rebuild itself
    // writes MessengerNotAvailable into the shared state. Rebuilding is therefore more than
    // drawing.
    list->Rebuild();
    EXPECT_EQ(list->HeaderText(), u"Tolvar Messenger not available");
    EXPECT_EQ(Messenger().MessengerListState, MessengerNotAvailable);
    EXPECT_TRUE(list->Rows().empty());
}

TEST_F(MessengerWindows, TheListScrollsInWholeRowsWithinItsRange) {
    for (int id = 1; id <= 60; ++id) {
        TheMessageStore().Insert(Message(u"Bob", u"Cy", u"s", id, true, false));
    }
    MessageListControl* list = OpenInbox()->List();
    list->Select(0, 0);
    list->Rebuild();
    const int32_t visibleRows = static_cast<int32_t>(list->Rows().size());
    // One title and sixty messages make 61 rows, and fewer must fit, or there would be nothing to
    // scroll.
    EXPECT_LT(visibleRows, 61);
    EXPECT_EQ(list->ScrollRange() % MessengerRowHeight, 0);
    // Direction 0 steps up and 1 steps down by one row height. Stepping up from the top must stay
    // at 0.
    list->OnScrollBarStep(0, nullptr);
    EXPECT_EQ(list->ScrollPosition(), 0);
    list->OnScrollBarStep(1, nullptr);
    EXPECT_EQ(list->ScrollPosition(), MessengerRowHeight);
    // Half of the range need not fall on a row boundary, so the position is rounded to a whole
    // row.
    list->OnScrollBarMoved(50, 100, nullptr);
    EXPECT_EQ(list->ScrollPosition() % MessengerRowHeight, 0);
    EXPECT_LE(list->ScrollPosition(), list->ScrollRange());
    list->OnScrollBarMoved(100, 100, nullptr);
    for (int i = 0; i < 100; ++i) {
        // More steps than there are rows, starting from the end, check that the position is held
        // within the range.
        list->OnScrollBarStep(1, nullptr);
    }
    EXPECT_LE(list->ScrollPosition(), list->ScrollRange());
    // The last message sits on the last visible row.
    const std::vector<MessengerRow*> rows = list->Rows();
    ASSERT_FALSE(rows.empty());
    // Index 59 is the sixtieth message. The rows are read without a Rebuild here, so scrolling
    // must have refreshed them itself.
    EXPECT_EQ(rows.back()->Index(), 59);
}

TEST_F(MessengerWindows, ReplyingToALoadedMessageQuotesItMarksItReadAndSendsTheMail) {
    TheAddressStore().Insert(Address(u"Cy", u"Friend"));
    TheMessageStore().Insert(Message(u"Bob", u"Cy", u"Plans", 5, false, true));
    MessengerInboxGump* inbox = OpenInbox();
    // The inbox commands act on the list's selection, so a message has to be selected before
    // command 7, reply, is sent.
    inbox->List()->Select(0, 0);
    inbox->OnCommand(7);
    MessengerComposeGump* compose = ComposeWindow();
    ASSERT_NE(compose, nullptr);
    EXPECT_EQ(compose->Title(), u"Reply To Message");
    EXPECT_EQ(compose->subjectView->Text(), u"Re: Plans");
    // The sender Cy is looked up in the address store, and the entry found at index 0 becomes the
    // recipient.
    EXPECT_EQ(compose->RecipientIndex(), 0);
    EXPECT_EQ(TheMessageStore().At(0).readState, 1);
    // The line carries the message id 5 and its new read state 1, so the server learns what the
    // store already shows.
    EXPECT_EQ(Lines(), std::vector<std::u16string>{u"/j 5 1\r\n"});
    // With a compose window open the inbox cannot start another.
    inbox->UpdateButtonStates();
    EXPECT_TRUE(inbox->Control(7)->IsDisabled());
    EXPECT_TRUE(inbox->Control(10)->IsDisabled());
    EXPECT_TRUE(inbox->Control(12)->IsDisabled());
    // Command 6 sends. The accepted mail closes the window, and the untouched prompt text goes out
    // as the body's first part, followed by the quoted original.
    compose->OnCommand(6);
    EXPECT_EQ(ComposeWindow(), nullptr);
    EXPECT_EQ(Lines(), std::vector<std::u16string>{
                           u"/x\r\nTo: <Cy@mail.test> \"Cy\" (Friend)\r\n"
                           u"From: <7@localhost> \"Rowan of Dale\"\r\nSubject: Re: Plans\r\n\r\n"
                           u"[Enter message body here.]\n\n<BQ>Hello there\n</BQ>\r\n"});
}

TEST_F(MessengerWindows, UntickingIncludeOriginalSendsOnlyTheFirstRun) {
    TheAddressStore().Insert(Address(u"Cy", u""));
    TheMessageStore().Insert(Message(u"Bob", u"Cy", u"Plans", 5, true, true));
    MessengerInboxGump* inbox = OpenInbox();
    inbox->List()->Select(0, 0);
    inbox->OnCommand(7);
    MessengerComposeGump* compose = ComposeWindow();
    ASSERT_NE(compose, nullptr);
    // The box starts ticked, so the first press unticks it and the second ticks it again. The
    // quote must come back whole, which means unticking leaves it out of the mail text without
    // deleting it from the window.
    compose->OnCommand(14);
    EXPECT_FALSE(compose->IncludeOriginal());
    EXPECT_EQ(compose->MailTextNow().find(u"<BQ>"), std::u16string::npos);
    compose->OnCommand(14);
    EXPECT_NE(compose->MailTextNow().find(u"<BQ>Hello there\n</BQ>"), std::u16string::npos);
}

TEST_F(MessengerWindows, AnUnloadedBodyIsRequestedAndTheWindowOpensWhenItArrives) {
    TheMessageStore().Insert(Message(u"Bob", u"Cy", u"Plans", 12, true, false));
    MessengerInboxGump* inbox = OpenInbox();
    inbox->List()->Select(0, 0);
    // Command 49 reads the selected message. Its body is not loaded, so the inbox sends a request
    // with the message id and stores the action and where it came from, to be resumed when the
    // body arrives.
    inbox->OnCommand(49);
    EXPECT_EQ(ReadWindow(), nullptr);
    EXPECT_EQ(Lines(), std::vector<std::u16string>{u"/r 12\r\n"});
    EXPECT_EQ(Messenger().PendingMessageAction, 49);
    EXPECT_TRUE(Messenger().PendingFromInbox);
    // Asked from the message window: a body arriving for a read from the read window opens nothing.
    RunPendingMessageAction(0, 49, false, true);
    EXPECT_EQ(ReadWindow(), nullptr);
    // The same call with the stored origin opens the window. The test plays the arrival itself by
    // passing index 0.
    RunPendingMessageAction(0, Messenger().PendingMessageAction, Messenger().PendingFromInbox,
                            Messenger().PendingFromReader);
    ASSERT_NE(ReadWindow(), nullptr);
    EXPECT_EQ(ReadWindow()->subjectText, u"Plans");
    EXPECT_EQ(ReadWindow()->toText, u"Bob");
}

TEST_F(MessengerWindows, DeletingThreeSelectedMessagesSendsThreeDeleteLines) {
    for (int id = 1; id <= 4; ++id) {
        TheMessageStore().Insert(Message(u"Bob", u"Cy", u"s", id, true, false));
    }
    MessengerInboxGump* inbox = OpenInbox();
    // Indexes 1 to 3 hold the ids 2 to 4. The lines sent carry ids, since the server does not know
    // the list's indexes.
    inbox->List()->Select(1, 3);
    inbox->OnCommand(8);
    auto* box = ChildOf<MessengerNoticeBox>(inbox);
    ASSERT_NE(box, nullptr);
    // The question is worded in the plural for more than one message. Nothing leaves the store or
    // the outbox until the box is answered with OK.
    EXPECT_EQ(box->NoticeText(), u"Are you sure you want to delete these messages?");
    EXPECT_EQ(box->Action(), DeleteMessagesAction);
    box->OnCommand(3);
    EXPECT_TRUE(box->IsClosed());
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"/o 2\r\n", u"/o 3\r\n", u"/o 4\r\n"}));
    ASSERT_EQ(TheMessageStore().Count(), 1u);
    EXPECT_EQ(TheMessageStore().At(0).id, 1);
}

TEST_F(MessengerWindows, DeletingAGivenCardDropsTheAddressTheMessageAndReloads) {
    TheAddressStore().Insert(Address(u"Cy", u""));
    TheMessageStore().Insert(Message(u"Bob", u"Cy", u"s", 3, true, false));
    MessengerInboxGump* inbox = OpenInbox();
    inbox->List()->Select(0, 0);
    // Command 9 takes back the card given to the sender of the selected message, so the question
    // names Cy and not the recipient Bob.
    inbox->OnCommand(9);
    auto* box = ChildOf<MessengerNoticeBox>(inbox);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(
        box->NoticeText(),
        u"This will permanently delete the greeting card you gave Cy. Are you sure you want to do this?");
    box->OnCommand(3);
    // The deletion goes out first, with the full address line and empty brackets for the missing
    // description, and the list is asked for again after it. The address and the message are
    // already gone from the local stores by then.
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"/v <Cy@mail.test> \"Cy\" ()\r\n", u"/s \r\n"}));
    EXPECT_EQ(TheAddressStore().Count(), 0u);
    EXPECT_EQ(TheMessageStore().Count(), 0u);
}

// The command buttons are pictures without words, and reply shares its arrow with the web page's
// back: each tells what it does in its tooltip, the card icon that it deletes the card given.
TEST_F(MessengerWindows, EveryButtonTellsWhatItDoesInItsTooltip) {
    TheAddressStore().Insert(Address(u"Cy", u""));
    TheMessageStore().Insert(Message(u"Bob", u"Cy", u"s", 3, true, true));
    MessengerInboxGump* inbox = OpenInbox();
    // The read window is created directly, with the inbox as its parent, so no body has to arrive
    // before its buttons can be checked.
    auto* reader = new ReadMessageGump(inbox, 0, 0, 450, 300, 0);
    inbox->OnCommand(13);
    MessengerAddressBookGump* book = AddressBookWindow();
    ASSERT_NE(book, nullptr);
    // A control number is the same number OnCommand takes. The same number can sit in more than
    // one window, so each case names its window as well.
    const struct {
        MessengerGump* window;
        int32_t control;
        const char16_t* tooltip;
    } cases[] = {
        {inbox, 0, u"Resize the window"},
        {inbox, 1, u"Minimise the window"},
        {inbox, 2, u"Close the window"},
        {inbox, 12, u"Write a new message"},
        {inbox, 13, u"Open the address book"},
        {reader, 7, u"Reply to the message"},
        {reader, 10, u"Forward the message"},
        {reader, 8, u"Delete the message"},
        {reader, 9, u"Delete the greeting card you gave"},
        {book, 6, u"Write a message to this address"},
        {book, 11, u"Edit the description"},
    };
    for (const auto& [window, control, tooltip] : cases) {
        Button* button = window->Control(control);
        ASSERT_NE(button, nullptr) << control;
        // Wrapping the text in a u16string compares the characters; two plain pointers would be
        // compared by address.
        EXPECT_EQ(std::u16string(button->GetTooltipText(0, 0).c_str()), tooltip) << control;
    }
}

TEST_F(MessengerWindows, AMailTooLongForTheSendBufferKeepsTheComposeWindowOpenWithANotice) {
    TheAddressStore().Insert(Address(u"Cy", u""));
    MessengerInboxGump* inbox = OpenInbox();
    new ReplyMessageGump(inbox, 5, 5, 450, 300, 0, -1, -1);
    MessengerComposeGump* compose = ComposeWindow();
    ASSERT_NE(compose, nullptr);
    compose->UpdateButtonStates();
    // With an empty body the send button is disabled. Typing alone is not enough for the check
    // below: UpdateButtonStates has to run again to enable it.
    EXPECT_TRUE(compose->Control(6)->IsDisabled());
    compose->bodyView->BeginEditing();
    compose->bodyView->Insert(u"A long letter");
    compose->UpdateButtonStates();
    EXPECT_FALSE(compose->Control(6)->IsDisabled());
    // From here queueLine refuses the mail, as it would when the mail does not fit. The window
    // must stay open with its text, or the player would lose the letter.
    accepts_ = false;
    compose->OnCommand(6);
    EXPECT_EQ(ComposeWindow(), compose);
    EXPECT_NE(ChildOf<MessengerNotice>(compose), nullptr);
    // The refused mail is still in the record. Lines() removes it, so the second attempt is
    // counted on its own.
    EXPECT_EQ(Lines().size(), 1u);
    accepts_ = true;
    compose->OnCommand(6);
    EXPECT_EQ(ComposeWindow(), nullptr);
    const std::vector<std::u16string> sent = Lines();
    ASSERT_EQ(sent.size(), 1u);
    // An empty subject still gets its header, followed by the blank line that separates the
    // headers from the body.
    EXPECT_NE(sent[0].find(u"Subject: \r\n\r\nA long letter"), std::u16string::npos);
}

TEST_F(MessengerWindows, MailOnTheServersWordOpensPrefilledAndSendsOnlyWhenThePlayerDoes) {
    MessengerInboxGump* inbox = OpenInbox();
    MessengerMail mail;
    mail.address = u"help@x.test>\r\nBcc: all@x.test";
    mail.name = u"\"Staff\"";
    mail.subject = u"Re: <page>";
    mail.editBody = true;
    mail.windowTitle = u"Help Email";
    // Opens a compose window filled in from the mail but sends nothing, as the empty record below
    // shows. Sending stays with the player.
    SendMessengerMail(mail);
    MessengerComposeGump* compose = ComposeWindow();
    ASSERT_NE(compose, nullptr);
    EXPECT_EQ(compose->Title(), u"Help Email");
    // The quotes around the name are already gone in the window, not just in the mail text.
    EXPECT_EQ(compose->toText, u"Staff");
    EXPECT_EQ(compose->Width(), inbox->Width());
    EXPECT_TRUE(Lines().empty());
    compose->UpdateButtonStates();
    EXPECT_TRUE(compose->Control(6)->IsDisabled());
    compose->bodyView->BeginEditing();
    compose->bodyView->Insert(u"Please help");
    // The address loses its line break and bracket as in the header test, so the Bcc text stays in
    // the To line. The mail carries dummy as the description, since this recipient was given none.
    compose->OnCommand(6);
    EXPECT_EQ(Lines(), std::vector<std::u16string>{
                           u"/x\r\nTo: <help@x.testBcc: all@x.test> \"Staff\" (dummy)\r\n"
                           u"From: <7@localhost> \"Rowan of Dale\"\r\nSubject: Re: page\r\n\r\n"
                           u"Please help\r\n"});
}

TEST_F(MessengerWindows, CancellingAComposeWindowAsksFirst) {
    MessengerInboxGump* inbox = OpenInbox();
    inbox->OnCommand(12);
    MessengerComposeGump* compose = ComposeWindow();
    ASSERT_NE(compose, nullptr);
    EXPECT_EQ(compose->Title(), u"Send Message");
    // Command 4 asks before it closes. Cancel in the box keeps the compose window, so the command
    // is given a second time and then confirmed. The letter must not be sent on either path.
    compose->OnCommand(4);
    auto* box = ChildOf<MessengerNoticeBox>(compose);
    ASSERT_NE(box, nullptr);
    box->OnCommand(4);
    EXPECT_EQ(ComposeWindow(), compose);
    compose->OnCommand(4);
    ConfirmBox(compose);
    EXPECT_EQ(ComposeWindow(), nullptr);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(MessengerWindows, ThePickerHandsTheChosenEntryToTheComposeWindow) {
    TheAddressStore().Insert(Address(u"Ann", u"Guild Leader"));
    TheAddressStore().Insert(Address(u"Cy", u""));
    MessengerInboxGump* inbox = OpenInbox();
    inbox->OnCommand(12);
    MessengerComposeGump* compose = ComposeWindow();
    ASSERT_NE(compose, nullptr);
    compose->OnCommand(PickRecipientAction);
    MessengerAddressPickerGump* picker = AddressPickerWindow();
    ASSERT_NE(picker, nullptr);
    // OK with nothing selected closes the picker and leaves the recipient at -1, the value for
    // none chosen.
    picker->OnCommand(3);
    EXPECT_EQ(AddressPickerWindow(), nullptr);
    EXPECT_EQ(compose->RecipientIndex(), -1);
    compose->OnCommand(PickRecipientAction);
    // The first picker is closed, so the new one is fetched through AddressPickerWindow() and the
    // old pointer is left alone.
    AddressPickerWindow()->List()->Select(0);
    AddressPickerWindow()->OnCommand(3);
    EXPECT_EQ(compose->RecipientIndex(), 0);
    EXPECT_EQ(compose->recipientView->Text(), u"Ann (Guild Leader)");
    // Closing the compose window closes its picker.
    compose->OnCommand(PickRecipientAction);
    ASSERT_NE(AddressPickerWindow(), nullptr);
    // The picker serves this one compose window and would have nowhere to report its choice once
    // that is gone.
    compose->Close();
    EXPECT_EQ(AddressPickerWindow(), nullptr);
}

TEST_F(MessengerWindows, TheAddressBookEditsAndDeletesCardsButNotSystemEntries) {
    TheAddressStore().Insert(Address(u"Ann", u""));
    // Inserted second, but its description starts with character 2, which makes it a system entry
    // and puts it in row 0.
    TheAddressStore().Insert(Address(u"Sys", std::u16string(1, char16_t(2))));
    MessengerInboxGump* inbox = OpenInbox();
    inbox->OnCommand(13);
    MessengerAddressBookGump* book = AddressBookWindow();
    ASSERT_NE(book, nullptr);
    book->List()->Rebuild();
    // The system entry sorts first.
    const std::vector<MessengerRow*> rows = book->List()->Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->Cells()[0]->Text(), u"Sys");
    EXPECT_EQ(rows[1]->Cells()[0]->Text(), u"Ann");
    book->List()->Select(0);
    book->UpdateButtonStates();
    // Writing to a system entry is allowed, while deleting it (9) and editing its description (11)
    // are not.
    EXPECT_FALSE(book->Control(6)->IsDisabled());
    EXPECT_TRUE(book->Control(9)->IsDisabled());
    EXPECT_TRUE(book->Control(11)->IsDisabled());

    book->List()->Select(1);
    book->OnCommand(11);
    auto* editor = ChildOf<EditDescriptionGump>(book);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->NoticeText(), u"Ann");
    editor->bodyView->BeginEditing();
    editor->bodyView->Insert(u"Guild Leader");
    // OK in the editor sends the sender's address with the updated address line and changes the
    // local entry too, so the row text below is right without a reload.
    editor->OnCommand(3);
    EXPECT_EQ(Lines(),
              std::vector<std::u16string>{u"/a <7@localhost> <Ann@mail.test> \"Ann\" (Guild Leader)\r\n"});
    EXPECT_EQ(AddressRowText(1), u"Ann (Guild Leader)");

    // The selection is still on Ann after the edit, so no new Select is needed. The deletion line
    // already carries the new description.
    book->OnCommand(9);
    ConfirmBox(book);
    EXPECT_EQ(Lines(),
              (std::vector<std::u16string>{u"/v <Ann@mail.test> \"Ann\" (Guild Leader)\r\n", u"/s \r\n"}));
    ASSERT_EQ(TheAddressStore().Count(), 1u);
    EXPECT_EQ(TheAddressStore().At(0).name, u"Sys");
    // Closing the message window closes the address book.
    inbox->Close();
    EXPECT_EQ(AddressBookWindow(), nullptr);
}

TEST_F(MessengerWindows, TheWebWindowLoadsGoesBackAndSaysGoodbyeOnlyInTheWorld) {
    OpenMessengerWebView();
    MessengerWebGump* web = WebViewWindow();
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->Title(), u"LOADING");
    EXPECT_EQ(web->bodyView->Document()->Runs().front().text, u"Loading page, please wait...");
    EXPECT_EQ(Lines(), std::vector<std::u16string>{u"/g http://localhost/default.htm\r\n"});
    // Kept to show that replacing the loading page with the failure text does not resize the
    // window.
    const int32_t width = web->Width();
    ShowMessengerWebPageFailed();
    EXPECT_EQ(web->bodyView->Text(), u"Cannot load the requested page.");
    EXPECT_EQ(web->Width(), width);
    web->UpdateButtonStates();
    // After a failed load, back is enabled although just the start page was asked for, and it
    // requests that page again. The cursor is then -1 and the button is disabled.
    EXPECT_FALSE(web->Control(5)->IsDisabled());
    web->OnCommand(5);
    EXPECT_EQ(Lines(), std::vector<std::u16string>{u"/g http://localhost/default.htm\r\n"});
    EXPECT_EQ(TheMessengerLinkHistory().cursor, -1);
    web->UpdateButtonStates();
    EXPECT_TRUE(web->Control(5)->IsDisabled());
    web->Close();
    EXPECT_EQ(Lines(), std::vector<std::u16string>{u"ECHO: leaving\r\n"});
    // With the game session ended, closing the window sends no farewell. The page request is
    // drained first so that the empty check covers the closing alone.
    TheGameSession().End();
    OpenMessengerWebView();
    Lines();
    WebViewWindow()->Close();
    EXPECT_TRUE(Lines().empty());
}

// Colour 0 is the see-through key: text drawn in it would not show on the window.
TEST_F(MessengerWindows, TheWebPageAndTheFramedNoticeAreWrittenInTheMessengersTextColour) {
    OpenMessengerWebView();
    MessengerWebGump* web = WebViewWindow();
    ASSERT_NE(web, nullptr);
    // The colour is checked on the loading page and again after the page is replaced, since a
    // newly shown page must not bring another text colour.
    EXPECT_EQ(web->bodyView->Document()->textColour, MessengerGump::TextColour) << "the loading page";
    ShowMessengerWebPageFailed();
    EXPECT_EQ(web->bodyView->Document()->textColour, MessengerGump::TextColour) << "a later page";
    // This box passes 1 as its last argument, where the other boxes created directly here pass 0,
    // and it must then have a noticeView.
    auto* box = new MessengerNoticeBox(nullptr, 10, 10, 260, 190, 1, u"Sure?", 1);
    ASSERT_NE(box->noticeView, nullptr);
    EXPECT_EQ(box->noticeView->Document()->textColour, MessengerGump::TextColour);
    EXPECT_NE(MessengerGump::TextColour, 0);
}

TEST_F(MessengerWindows, BackReturnsToThePreviousPageThenAlternatesBetweenTheTwoNewest) {
    MessengerLinkHistory& history = TheMessengerLinkHistory();
    OpenMessengerWebView();
    history.Add(u"http://localhost/a.htm");
    EXPECT_EQ(history.count, 2);
    // The cursor is the index of the page back will ask for: with the start page at 0 and the new
    // one at 1, it is 0.
    EXPECT_EQ(history.cursor, 0);
    Lines();
    // The three presses ask for index 0, then 1, then 0 again, so back swaps between the two
    // newest pages once it has been used.
    WebViewWindow()->OnCommand(5);
    WebViewWindow()->OnCommand(5);
    WebViewWindow()->OnCommand(5);
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"/g http://localhost/default.htm\r\n",
                                                    u"/g http://localhost/a.htm\r\n",
                                                    u"/g http://localhost/default.htm\r\n"}));
}

// Clicks the middle of the link's first rectangle of the last draw.
void ClickLink(HtmlView& view, std::u16string_view href) {
    for (const HtmlLink& link : view.Document()->Links()) {
        // A link that has not been drawn has no rectangles and cannot be clicked, so it is passed
        // over. A rectangle from 10 to 50 is clicked at 30.
        if (link.href == href && !link.rects.empty()) {
            const Rect& box = link.rects.front();
            view.OnLButtonUp((box.left + box.right) / 2, (box.top + box.bottom) / 2);
            return;
        }
    }
    ADD_FAILURE() << "no drawn link to the page";
}

TEST_F(MessengerWindows, AnInternalLinkFollowedInThePageJoinsTheHistoryAndBackReturnsFromIt) {
    // Sends the page's link lines through FollowMessengerLink, which adds a followed page to the
    // history. The destinations are global, so the last line of the test resets them.
    TheLinkDestinations().gmsSendLine = FollowMessengerLink;
    OpenMessengerWebView();
    MessengerWebGump* web = WebViewWindow();
    ASSERT_NE(web, nullptr);
    ShowMessengerWebPage(u"<HTML><BODY><A INT HREF=\"news.htm\">News</A><BR>"
                         u"<A INT HREF=\"shop.htm\">Shop</A></BODY></HTML>");
    Lines();
    ClickLink(*web->bodyView, u"news.htm");
    // The href is sent as the page wrote it, and the history keeps that same text.
    EXPECT_EQ(Lines(), std::vector<std::u16string>{u"/g news.htm\r\n"});
    MessengerLinkHistory& history = TheMessengerLinkHistory();
    EXPECT_EQ(history.count, 2);
    EXPECT_EQ(history.addresses[1], u"news.htm");
    web->UpdateButtonStates();
    EXPECT_FALSE(web->Control(5)->IsDisabled());

    // The page comes; back returns to the start page, and again to the followed page.
    ShowMessengerWebPage(u"<HTML><BODY><A INT HREF=\"shop.htm\">Shop</A></BODY></HTML>");
    web->OnCommand(5);
    // The first press asks for index 0 and the second for index 1, which leaves the player on the
    // news page when the next link is clicked.
    web->OnCommand(5);
    EXPECT_EQ(Lines(),
              (std::vector<std::u16string>{u"/g http://localhost/default.htm\r\n", u"/g news.htm\r\n"}));

    // A second link goes on top: back now returns to the page it was followed from.
    ClickLink(*web->bodyView, u"shop.htm");
    web->OnCommand(5);
    EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"/g shop.htm\r\n", u"/g news.htm\r\n"}));
    EXPECT_EQ(history.count, 3);

    // A link the connection refuses asks for nothing, so it does not join the history either.
    accepts_ = false;
    // The history grows only when the line was accepted. Otherwise back would count a page that
    // was never requested.
    ClickLink(*web->bodyView, u"shop.htm");
    EXPECT_EQ(history.count, 3);
    // Other kinds of lines never touch the history.
    accepts_ = true;
    FollowMessengerLink(GmsEchoCommand, u"leaving");
    EXPECT_EQ(history.count, 3);
    TheLinkDestinations() = {};
}

TEST_F(MessengerWindows, GmChatRequestsWithoutEndShareOneBoxThatAnswersTheLatest) {
    // HandleGmsLine takes raw bytes, so each UTF-16 unit is split with its low byte first: the
    // letter i, 0x69, becomes 0x69 and then 0x00.
    const auto deliver = [](std::u16string_view line) {
        std::vector<uint8_t> bytes;
        for (const char16_t unit : line) {
            bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
            bytes.push_back(static_cast<uint8_t>(unit >> 8));
        }
        HandleGmsLine(bytes);
    };
    for (int request = 1; request <= 500; ++request) {
        const std::string number = std::to_string(request);
        // The digits are plain ASCII, so building the wide string from the narrow iterators
        // converts them one by one.
        deliver(u"/i\r\n" + std::u16string(number.begin(), number.end()) + u" Seer");
    }
    std::vector<MessengerNoticeBox*> boxes;
    // These boxes have no owner, so they are looked for among the top-level windows. Closed ones
    // are left out, as they may still be in the list.
    for (Gump* gump = GumpList().front; gump != nullptr; gump = gump->NextSibling()) {
        if (auto* box = dynamic_cast<MessengerNoticeBox*>(gump); box != nullptr && !box->IsClosed()) {
            boxes.push_back(box);
        }
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.front()->Action(), GmChatRequestAction);
    // The one box must use the newest session id; an id fixed when the box opened would still be
    // 1.
    EXPECT_EQ(Messenger().GmChatSessionId, 500) << "the box answers the latest request";
    // Once it is answered, the next request opens a box again.
    boxes.front()->OnCommand(4);
    deliver(u"/i\r\n501 Seer");
    EXPECT_NE(dynamic_cast<MessengerNoticeBox*>(GumpList().front), nullptr);
    EXPECT_FALSE(GumpList().front->IsClosed());
}

TEST_F(MessengerWindows, TheOkCancelBoxReportsToItsOwnerOrRunsItsOwnAction) {
    bool accepted = false;
    // The box has no parent to report to, so the function given to SetAcceptAction is what OK
    // runs. Cancel must close the box without running it.
    auto* box = new MessengerNoticeBox(nullptr, 10, 10, 260, 190, GmChatRequestAction, u"Chat?", 0);
    box->SetAcceptAction([&] { accepted = true; });
    box->OnCommand(4);
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(box->IsClosed());
    // A closed box cannot be answered again, so the OK path gets a new one. The flag is captured
    // by reference and is still false at this point.
    box = new MessengerNoticeBox(nullptr, 10, 10, 260, 190, GmChatRequestAction, u"Chat?", 0);
    box->SetAcceptAction([&] { accepted = true; });
    box->OnCommand(3);
    EXPECT_TRUE(accepted);
    EXPECT_TRUE(box->IsClosed());
}

TEST_F(MessengerWindows, TheBaseKeepsItsMinimumPlacesButtonsAndClosesOnRightClick) {
    auto* window = new MessengerNoticeBox(nullptr, 0, 0, 260, 190, 1, u"", 0);
    window->SetMinimumSize(400, 300);
    // The requested 200 by 100 lies below the minimum set just before, so the window becomes 400
    // by 300. The button positions below are worked out from that size.
    window->Relayout(200, 100);
    EXPECT_EQ(window->Width(), 400);
    EXPECT_EQ(window->Height(), 300);
    window->CreateStandardControl(3, 1);
    // Number 99 belongs to no standard control and must add nothing. Together with the repeated
    // request for 3, the total stays at two buttons: OK and Cancel.
    window->CreateStandardControl(99, 1);
    int buttons = 0;
    for (Gump* child = window->FirstChild(); child != nullptr; child = child->NextSibling()) {
        buttons += gump_cast<Button>(child) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(buttons, 2);
    const MessengerFrameMetrics frame = MessengerFrameOf(0);
    const Button* ok = window->Control(3);
    const Button* cancel = window->Control(4);
    // OK stands 5 pixels inside the left corner and Cancel mirrors it on the right. The lower
    // limit of 0 keeps a button from leaving the window when its art is too large for the space.
    EXPECT_EQ(ok->Left(), frame.cornerWidth + 5);
    EXPECT_EQ(cancel->Left(), std::max(400 - cancel->Width() - frame.cornerWidth - 5, 0));
    EXPECT_EQ(ok->Top(), std::max(300 - ok->Height() - frame.cornerHeight, 0));
    window->OnRButtonUp(5, 5);
    EXPECT_TRUE(window->IsClosed());
}

} // namespace

namespace {

// The window drawn with its children into a picture of its shown size.
Image16 Composed(Gump& window) {
    // The shown size is used, so a minimised window gives a picture of its icon. The painter
    // starts at the window's own position, so a window at 100, 50 has its corner at pixel 0, 0. A
    // screen position must have the window's position subtracted before it is looked up here.
    Image16 picture(static_cast<uint16_t>(window.ShownWidth()), static_cast<uint16_t>(window.ShownHeight()));
    Painter painter(picture.View(), {window.Left(), window.Top()});
    window.Draw(painter);
    return picture;
}

// The art as drawn alone with its transparent pixels left 0.
Image16 ArtPicture(int32_t id) {
    int32_t width = 0, height = 0;
    // If the art is missing, the failure is reported with its id and the picture keeps a size of 0
    // by 0.
    EXPECT_TRUE(GetGumpArtSize(id, &width, &height)) << id;
    Image16 picture(static_cast<uint16_t>(width), static_cast<uint16_t>(height));
    Painter painter(picture.View());
    DrawGumpArt(painter, Blit_CopyKeyed, id, 0, 0);
    return picture;
}

// Pixels of the area at (x, y) of the picture that differ from the art, in its first columns only
// when given.
int DifferingPixels(const Image16& picture, int32_t x, int32_t y, const Image16& art, int32_t columns = -1) {
    // A negative count means the full width; a larger count than the art has is cut to the art.
    // Transparent art pixels are compared too, so anything painted where the art is 0 counts as a
    // difference.
    const int32_t width = columns >= 0 ? std::min<int32_t>(columns, art.width) : art.width;
    int differing = 0;
    for (int32_t row = 0; row < art.height; ++row) {
        for (int32_t column = 0; column < width; ++column) {
            differing += picture.PixelAt(x + column, y + row) != art.PixelAt(column, row) ? 1 : 0;
        }
    }
    return differing;
}

using MessengerPictures = MessengerWindows;

// The suite name is an alias of the window fixture, so these tests start with the same hooks,
// names and list state.
TEST_F(MessengerPictures, TheInboxShowsItsFrameButtonsListAndStatusLine) {
    MessengerInboxGump* inbox = OpenInbox();
    const Image16 screen = Composed(*inbox);
    ASSERT_EQ(screen.width, 480);
    // The frame's corners, the list's frame and the enabled buttons are their art, pixel for pixel. The
    // window lays itself out by the top-right corner: where the top-left one is wider, the title
    // is written over the rest of it.
    EXPECT_EQ(DifferingPixels(screen, 0, 0, ArtPicture(2600), MessengerFrameOf(0).cornerWidth), 0);
    const Image16 bottomLeft = ArtPicture(2606);
    // The corner art is aligned with the bottom edge, so its top row is the picture's height less
    // the art's height.
    EXPECT_EQ(DifferingPixels(screen, 0, screen.height - bottomLeft.height, bottomLeft), 0);
    MessageListControl* list = inbox->List();
    EXPECT_EQ(DifferingPixels(screen, list->Left(), list->Top(), ArtPicture(3500)), 0);
    // Each pair is a control number and the art expected for it. These controls work without a
    // selected message, so they are drawn in their normal state.
    for (const auto& [number, art] : {std::pair{12, 4011}, {13, 4008}, {2, 2708}, {1, 2710}, {0, 2703}}) {
        const Button* button = inbox->Control(number);
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->IsDisabled()) << number;
        EXPECT_EQ(DifferingPixels(screen, button->Left(), button->Top(), ArtPicture(art)), 0) << number;
    }
    // Without a selection the reply button is drawn greyed, not as its art.
    const Button* reply = inbox->Control(7);
    EXPECT_TRUE(reply->IsDisabled());
    EXPECT_GT(DifferingPixels(screen, reply->Left(), reply->Top(), ArtPicture(4014)), 0);
    // The status text sits on the header line inside the list.
    const Rect header{list->Left() + list->Inner().left, list->Top() + list->Inner().top,
                      list->Left() + list->Inner().right,
                      list->Top() + list->Inner().top + MessengerRowHeight};
    int text = 0;
    for (int32_t y = header.top; y < header.bottom; ++y) {
        for (int32_t x = header.left; x < header.right; ++x) {
            text += screen.PixelAt(x, y) == 1 ? 1 : 0;
        }
    }
    EXPECT_EQ(list->HeaderText(), u"You have no messages.");
    EXPECT_GT(text, 20);
    // The title is drawn into the window's own picture at y 16, in the frame's top row.
    const Image16* own = inbox->LayerPicture(0);
    ASSERT_NE(own, nullptr);
    int title = 0;
    for (int32_t y = 16; y < 36; ++y) {
        for (int32_t x = 0; x < 120; ++x) {
            title += own->PixelAt(x, y) == 1 ? 1 : 0;
        }
    }
    EXPECT_GT(title, 10);
}

// A row is only the place of its cells: above and beside the names the list's paper shows, with no
// mark of the row's own.
TEST_F(MessengerPictures, TheAddressRowsLeaveTheListsPaperAroundTheirNames) {
    TheAddressStore().Insert(Address(u"Ann", u"Guild Leader"));
    TheAddressStore().Insert(Address(u"Cy", u""));
    OpenInbox()->OnCommand(12);
    MessengerComposeGump* compose = ComposeWindow();
    ASSERT_NE(compose, nullptr);
    compose->OnCommand(PickRecipientAction);
    MessengerAddressPickerGump* picker = AddressPickerWindow();
    ASSERT_NE(picker, nullptr);
    const Image16 screen = Composed(*picker);
    const std::vector<MessengerRow*> rows = picker->List()->Rows();
    ASSERT_EQ(rows.size(), 2u);
    for (const MessengerRow* row : rows) {
        // ScreenRect gives screen positions, while the picture starts at the picker's corner,
        // hence the subtraction in the loop. A value of 0 there would be a pixel that nothing
        // painted.
        const Rect place = row->ScreenRect();
        int unpainted = 0;
        for (int32_t x = place.left; x < place.right; ++x) {
            unpainted += screen.PixelAt(x - picker->Left(), place.top - picker->Top()) == 0 ? 1 : 0;
        }
        EXPECT_EQ(unpainted, 0) << "row " << row->Index() << ": its top line is the list's paper";
    }
}

// The title is written at y 16 in the frame's top row and the header rows begin below that row: the
// title's left part and the TO row share no line of pixels.
TEST_F(MessengerPictures, TheTitleStandsAboveTheHeaderRows) {
    TheAddressStore().Insert(Address(u"Cy", u"Friend"));
    OpenInbox()->OnCommand(12);
    MessengerComposeGump* compose = ComposeWindow();
    ASSERT_NE(compose, nullptr);
    ASSERT_EQ(compose->Title(), u"Send Message");
    const Image16 screen = Composed(*compose);
    const MessengerFrameMetrics frame = MessengerFrameOf(0);
    // Counts text-coloured pixels from just right of the frame's corner to x 80, between the two
    // heights. The frame itself is left out because its art could hold the same colour.
    const auto ink = [&](int32_t top, int32_t bottom) {
        int count = 0;
        for (int32_t y = top; y < bottom; ++y) {
            for (int32_t x = frame.cornerWidth + 2; x < 80; ++x) {
                count += screen.PixelAt(x, y) == MessengerGump::TextColour ? 1 : 0;
            }
        }
        return count;
    };
    const int32_t firstRow = frame.cornerHeight + 5;
    EXPECT_GT(ink(16, firstRow), 10) << "the title";
    // The first check proves there is title text in the band above, so this zero cannot come from
    // a title that was not drawn.
    EXPECT_EQ(ink(firstRow, firstRow + 23), 0) << "the TO row holds no part of the title";
}

// The reply's check box sits on the bottom row, which reaches into the body view: its label shows
// beside it all the same, over the body's frame.
TEST_F(MessengerPictures, TheIncludeOriginalLabelShowsBesideItsBoxOverTheBody) {
    TheAddressStore().Insert(Address(u"Cy", u"Friend"));
    TheMessageStore().Insert(Message(u"Bob", u"Cy", u"Plans", 5, false, true));
    MessengerInboxGump* inbox = OpenInbox();
    inbox->List()->Select(0, 0);
    inbox->OnCommand(7);
    MessengerComposeGump* reply = ComposeWindow();
    ASSERT_NE(reply, nullptr);
    const Button* box = reply->Control(14);
    ASSERT_NE(box, nullptr);
    const HtmlView& body = *reply->bodyView;
    const int32_t bodyBottom = body.Top() + body.Height();
    // If the two did not overlap, the loop below would have no lines to look at and the test would
    // say nothing about the label being covered.
    ASSERT_LT(box->Top(), bodyBottom) << "the box's row reaches into the body view";
    const Image16 screen = Composed(*reply);
    // The label begins 5 pixels to the right of the box. Counting stops at the body's bottom edge,
    // so just the part lying over the body view is measured.
    const int32_t labelLeft = box->Left() + box->Width() + 5;
    int ink = 0;
    for (int32_t y = box->Top(); y < bodyBottom; ++y) {
        for (int32_t x = labelLeft; x < labelLeft + 120; ++x) {
            ink += screen.PixelAt(x, y) == MessengerGump::TextColour ? 1 : 0;
        }
    }
    EXPECT_GT(ink, 20) << "the upper part of \"Include Original Message\" shows";
}

// The command buttons draw no caption, so each must tell its command by its picture alone: a mark on
// its face, and a picture of its own wherever two commands use different art.
TEST_F(MessengerPictures, EveryCommandButtonCarriesAMarkOfItsOwn) {
    struct Command {
        int32_t number;
        int32_t art;
    };
    // Commands 5 and 7 share art 4014, as back and reply use the same arrow.
    const std::vector<Command> commands{{5, 4014},  {6, 4029},  {7, 4014},  {8, 4017}, {9, 4002},
                                        {10, 4005}, {11, 4026}, {12, 4011}, {13, 4008}};
    std::vector<Image16> pictures;
    for (const Command& command : commands) {
        pictures.push_back(ArtPicture(command.art));
        std::vector<uint16_t> colours(pictures.back().pixels.begin(), pictures.back().pixels.end());
        // unique() removes neighbouring repeats, so the colours are sorted first. What remains is
        // the number of different values in the art, the transparent 0 included.
        std::sort(colours.begin(), colours.end());
        colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
        EXPECT_GE(colours.size(), 3u) << "command " << command.number << " is a bare plate";
    }
    for (size_t a = 0; a < commands.size(); ++a) {
        // Starting at a + 1 compares each pair once. Nine commands make 36 pairs, and the one pair
        // with shared art is skipped.
        for (size_t b = a + 1; b < commands.size(); ++b) {
            if (commands[a].art != commands[b].art) {
                EXPECT_NE(pictures[a].pixels, pictures[b].pixels)
                    << "commands " << commands[a].number << " and " << commands[b].number << " look alike";
            }
        }
    }
}

TEST_F(MessengerPictures, AMinimisedWindowShowsWhetherMailWaitsAndADoubleClickRestoresIt) {
    MessengerInboxGump* inbox = OpenInbox();
    inbox->Minimize();
    EXPECT_EQ(DifferingPixels(Composed(*inbox), 0, 0, ArtPicture(MessengerGump::IconArt)), 0);
    // The minimised window is not told about the new message; drawing it again is enough to change
    // its icon.
    TheMessageStore().Insert(Message(u"Bob", u"Cy", u"s", 1, false, false));
    EXPECT_EQ(DifferingPixels(Composed(*inbox), 0, 0, ArtPicture(MessengerGump::UnreadIconArt)), 0);
    // One press and release leaves the window minimised. The second at the same place completes
    // the double click, and the window returns at its former width of 480.
    inbox->OnLButtonDown(20, 14);
    inbox->OnLButtonUp(20, 14);
    EXPECT_TRUE(inbox->IsMinimised());
    inbox->OnLButtonDown(20, 14);
    inbox->OnLButtonUp(20, 14);
    EXPECT_FALSE(inbox->IsMinimised());
    EXPECT_EQ(Composed(*inbox).width, 480);
}

} // namespace
