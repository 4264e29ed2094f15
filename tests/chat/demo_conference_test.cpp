/*
 * Plays whole conversations between the client and the demo world. What the client sends is read
 * with Sent(), the testkit's demo functions turn it into answer packets, and Answer hands those to
 * the client's own handlers, after which the chat window or the page record is checked. Each step
 * must read Sent() once and pass the answers on before the next, since the window's state builds
 * up from one exchange to the next.
 */
#include "chat/chat_gump.h"
#include "chat/chat_packet_handlers.h"
#include "chat/chat_requests.h"
#include "chat/gm_page.h"
#include "net/packet_fields.h"
#include "testkit/chat_install_fixture.h"
#include "testkit/demo_chat.h"
#include "ui/text_list_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

class DemoConference : public ChatInstallFixture {
  protected:
    // The demo world's answers to what the client sent, handled as the dispatcher would.
    static void Answer(const std::vector<std::vector<uint8_t>>& answers) {
        // The packets are handled in the order the demo gives them, because the later ones build
        // on the earlier: the window has to be open before users and lines can enter it.
        for (const std::vector<uint8_t>& packet : answers) {
            PacketReader reader(packet);
            switch (packet[0]) {
            case 0xB2:
                EXPECT_EQ(HandleChatPacket(reader), PacketStatus::Handled);
                break;
            case 0xB3:
                EXPECT_EQ(HandleChatTextPacket(reader), PacketStatus::Handled);
                break;
            case 0xCB:
                EXPECT_EQ(HandleGmQueueCount(reader), PacketStatus::Handled);
                break;
            case 0xC3:
                EXPECT_EQ(HandleGmPageDetails(reader), PacketStatus::Handled);
                break;
            default:
                // The cast to int prints the packet's number; a bare uint8_t would come out as a
                // character.
                ADD_FAILURE() << "unexpected packet " << int{packet[0]};
            }
        }
    }
};

TEST_F(DemoConference, OpeningTheChatMeetsTwoSpeakersWhoAnswer) {
    // The name is left empty, and the window ends up with "Hero", the name given to the demo.
    SendOpenChatPacket(u"");
    Answer(testkit::DemoChatAnswers(Sent(), "Hero"));
    ChatGump* chat = TheChatGump();
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->ChatName(), u"Hero");
    ASSERT_EQ(chat->UserList()->LineCount(), 3);
    EXPECT_EQ(chat->UserList()->Lines()[0].text, u"Mira");
    EXPECT_EQ(chat->UserList()->Lines()[1].text, u"Tobin");
    EXPECT_EQ(chat->Conferences().size(), 3u);
    EXPECT_EQ(chat->ChatText()->Lines().back().text, u"Tobin: Hello there, traveller.");

    SendTypedChatLine(u"good day");
    Answer(testkit::DemoChatAnswers(Sent(), "Hero"));
    // A reference to the window's own list, so the checks below see lines added later. It holds as
    // long as the window stays open.
    const auto& lines = chat->ChatText()->Lines();
    EXPECT_EQ(lines[lines.size() - 2].text, u"Hero: good day");
    EXPECT_EQ(lines.back().text, u"Tobin: Well said, Hero.");

    // A private line comes back to its sender as what was told; one without words says nothing.
    SendTypedChatLine(u"/msg Tobin psst, over here");
    Answer(testkit::DemoChatAnswers(Sent(), "Hero"));
    EXPECT_EQ(lines.back().text, u"You tell Tobin: psst, over here");
    // The count is kept because the last line alone could not show that nothing was added.
    const size_t told = lines.size();
    SendTypedChatLine(u"/msg Tobin");
    Answer(testkit::DemoChatAnswers(Sent(), "Hero"));
    EXPECT_EQ(lines.size(), told);

    SendTypedChatLine(u"/join \"Tavern\"");
    Answer(testkit::DemoChatAnswers(Sent(), "Hero"));
    EXPECT_EQ(chat->ConferenceLabel()->Lines().back().text, u"Tavern");

    // A new conference with a password: the demo opens it, names it in the menu as one that asks a
    // password to join, and never says the password back.
    SendCreateConference(u"Den", u"hush1");
    // The answers are kept in a variable since they are needed twice, and a second Sent() would no
    // longer return the request.
    const std::vector<std::vector<uint8_t>> answers = testkit::DemoChatAnswers(Sent(), "Hero");
    const std::vector<uint8_t> password = {0,   'h', 0,   'u', 0,
                                           's', 0,   'h', 0,   '1'}; // as the packets carry text
    for (const std::vector<uint8_t>& packet : answers) {
        // std::search returns the end of the packet when the password does not occur in it.
        EXPECT_EQ(std::search(packet.begin(), packet.end(), password.begin(), password.end()), packet.end());
    }
    Answer(answers);
    EXPECT_EQ(chat->ConferenceLabel()->Lines().back().text, u"Den");
    ASSERT_EQ(chat->Conferences().size(), 4u);
    EXPECT_EQ(chat->Conferences().back().name, u"Den");
    EXPECT_EQ(chat->Conferences().back().joinText.back(), u' ') << "joining waits for the password";
}

TEST_F(DemoConference, AHelpRequestBringsAPageToAnswer) {
    Answer(testkit::DemoStaffPageAnswers({0x9B}));
    EXPECT_EQ(TheGmPageRecord().customerName, "Wanderer");
    // A value below zero shows that the height is read as a signed number.
    EXPECT_EQ(TheGmPageRecord().z, -2);
    EXPECT_EQ(PagedPlayerSerial(), testkit::DemoPagingPlayerSerial);
    // The page record is shared by the whole process, so it is cleared before other tests run.
    ResetGmPages();
}

} // namespace
