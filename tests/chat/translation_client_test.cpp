/*
 * Runs the translation client against a loopback peer owned by the fixture, covering language
 * choice, request bytes, reassembly of answers, the read limit per poll, loss of the peer and
 * refusal of a remote server. A test asks through the client, lets the peer write raw answer
 * bytes, then polls; the callbacks append to one list that the checks read. The client's state
 * belongs to the process, not to an object, so the fixture resets it before and after each test.
 */
#include "chat/translation_client.h"
#include "core/hook_tables.h"
#include "platform/display.h"
#include "platform/headless/headless_display.h"
#include "resources/language.h"
#include "testkit/translation_connection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Owns its strings because the callback receives only views, while the checks read the answers
// after the callback has returned.
struct Answer {
    std::optional<std::u16string> prefix;
    std::u16string text;
};

// A client started against the loopback peer, speaking "enu".
class TranslationClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetProcessState();
        auto display = std::make_unique<platform::HeadlessDisplay>();
        // The plain pointer is taken before the move, which leaves the local pointer null. The
        // installed display keeps ownership.
        display_ = display.get();
        platform::InstallDisplay(std::move(display));
        ASSERT_TRUE(testkit::ConnectTranslationTo(peer_, "enu"));
    }
    void TearDown() override { ResetProcessState(); }

    TranslationCallback Collect() {
        return [this](std::optional<std::u16string_view> prefix, std::u16string_view text) {
            answers_.push_back(
                {prefix ? std::optional<std::u16string>(*prefix) : std::nullopt, std::u16string(text)});
        };
    }
    // Polls until the answers reach count or a second has passed.
    void PollFor(size_t count) {
        // At most 100 rounds of 10 ms. A count that is never reached costs the full second, which
        // is how a test shows that no further answer comes.
        for (int i = 0; i < 100 && answers_.size() < count; ++i) {
            PollTranslationClient();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // Sets the source language first, since a request depends on it, and returns the request's id.
    // The prefix is "Ann" in each request made here.
    int32_t Ask(std::u16string_view text, const char* language = "deu") {
        EXPECT_TRUE(SetTranslationSourceLanguage(language));
        return RequestTranslation(u"Ann", text, Collect());
    }

    platform::HeadlessDisplay* display_ = nullptr;
    testkit::TranslationPeer peer_;
    std::vector<Answer> answers_;
};

TEST_F(TranslationClientTest, SourceLanguageNeedsADifferentLanguage) {
    struct Case {
        const char* code;
        bool offered;
    };
    // The user speaks "enu". Case is ignored and "ENG" counts as the same language, so neither is
    // offered; a lone "e" still counts as a different one.
    const Case cases[] = {{"ENG", false}, {"enu", false},   {"deu", true},
                          {"", false},    {nullptr, false}, {"e", true}};
    for (const Case& c : cases) {
        EXPECT_EQ(SetTranslationSourceLanguage(c.code), c.offered) << (c.code != nullptr ? c.code : "null");
    }
}

TEST_F(TranslationClientTest, RequestsTravelWithNumberedIdsAndLanguageWords) {
    EXPECT_EQ(Ask(u"hallo"), 1);
    EXPECT_EQ(Ask(u"welt"), 2);
    const auto first = peer_.ReadRequest();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->bytes, EncodeTranslationRequest(1, "deu", "enu", u"hallo"));
    EXPECT_EQ(first->text, u"hallo");
    // The upper half of a language word holds the third letter of the code: 'u' for both "deu" and
    // "enu".
    EXPECT_EQ(first->source >> 16, static_cast<uint32_t>('u'));
    EXPECT_EQ(first->target >> 16, static_cast<uint32_t>('u'));
    EXPECT_EQ(peer_.ReadRequest()->id, 2);
    // Golden bytes of one request: id, source and target words, the text and its NUL.
    // A code the language table does not know takes the user's language id.
    const auto unknown = static_cast<uint8_t>(GetLanguageId("xyz"));
    // Numbers go low byte first, so id 7 is 7, 0, 0, 0. The word for "xyz" is the language id
    // followed by 'z', and U+00E9 becomes 0xE9, 0.
    const std::vector<uint8_t> golden = EncodeTranslationRequest(7, "xyz", "abc", u"A\u00E9");
    EXPECT_EQ(golden, (std::vector<uint8_t>{7, 0, 0, 0, unknown, 0, 'z', 0, unknown, 0, 'c', 0, 'A', 0, 0xE9,
                                            0, 0, 0}));
    // Nothing to ask without a text or for the same language.
    EXPECT_EQ(RequestTranslation(std::nullopt, u"", Collect()), -1);
    EXPECT_FALSE(SetTranslationSourceLanguage("ENU"));
}

TEST_F(TranslationClientTest, AnswersSplitOrMergedAreEachDeliveredOnce) {
    const int32_t first = Ask(u"eins");
    const int32_t second = Ask(u"zwei");
    const int32_t third = Ask(u"drei");
    const std::vector<uint8_t> answer = testkit::TranslationPeer::Answer(first, u"one");
    // Split at every awkward place: inside the id, inside the skipped bytes, inside a unit.
    for (const auto& [from, to] : {std::pair<size_t, size_t>{0, 2}, {2, 7}, {7, 13}, {13, answer.size()}}) {
        ASSERT_TRUE(peer_.Write(std::span(answer).subspan(from, to - from)));
        PollTranslationClient();
    }
    PollFor(1);
    ASSERT_EQ(answers_.size(), 1u);
    EXPECT_EQ(answers_[0].prefix, std::u16string(u"Ann"));
    EXPECT_EQ(answers_[0].text, u"one");
    // The third answer goes ahead of the second in a single write, so answers must be matched by
    // id and not by the order of asking.
    std::vector<uint8_t> merged = testkit::TranslationPeer::Answer(third, u"three");
    const std::vector<uint8_t> more = testkit::TranslationPeer::Answer(second, u"two");
    merged.insert(merged.end(), more.begin(), more.end());
    ASSERT_TRUE(peer_.Write(merged));
    PollFor(3);
    ASSERT_EQ(answers_.size(), 3u);
    EXPECT_EQ(answers_[1].text, u"three");
    EXPECT_EQ(answers_[2].text, u"two");
    // A repeated answer finds its request gone.
    ASSERT_TRUE(peer_.Write(answer));
    PollFor(4);
    EXPECT_EQ(answers_.size(), 3u);
    EXPECT_EQ(PendingTranslationCount(), 0u);
}

TEST_F(TranslationClientTest, UnknownIdsAndOverlongAnswersAreSurvived) {
    const int32_t id = Ask(u"lang");
    // No request has this id, so the answer is dropped and the real one behind it must still be
    // read.
    ASSERT_TRUE(peer_.Write(testkit::TranslationPeer::Answer(id + 40, u"forged")));
    // An answer longer than the limit is cut there; the rest of it, through its NUL, is passed over.
    const std::vector<uint8_t> overlong = testkit::TranslationPeer::Answer(id, std::u16string(1000, u'x'));
    ASSERT_TRUE(peer_.Write(overlong));
    PollFor(1);
    ASSERT_EQ(answers_.size(), 1u);
    // The limit counts the 12 bytes before the text, and each unit takes 2 bytes, hence the
    // subtraction and the division.
    EXPECT_EQ(answers_[0].text, std::u16string((TranslationAnswerLimit - 12) / 2, u'x'));
    // This answer is read correctly only if the client found the end of the overlong one and
    // resumed exactly after its NUL.
    const int32_t next = Ask(u"kurz");
    ASSERT_TRUE(peer_.Write(testkit::TranslationPeer::Answer(next, u"short")));
    PollFor(2);
    ASSERT_EQ(answers_.size(), 2u);
    EXPECT_EQ(answers_[1].text, u"short");
}

TEST_F(TranslationClientTest, APeerThatKeepsSendingIsReadABoundedAmountPerPoll) {
    const int32_t id = Ask(u"lang");
    // Two polls' worth of answers to nothing asked, then the one awaited.
    std::vector<uint8_t> stream;
    while (stream.size() < 2 * TranslationBytesPerPoll) {
        // The text fills half the limit in bytes, so these answers are dropped for their unknown
        // id and not cut for their length.
        const std::vector<uint8_t> forged =
            testkit::TranslationPeer::Answer(id + 1000, std::u16string(TranslationAnswerLimit / 4, u'x'));
        stream.insert(stream.end(), forged.begin(), forged.end());
    }
    const std::vector<uint8_t> awaited = testkit::TranslationPeer::Answer(id, u"short");
    stream.insert(stream.end(), awaited.begin(), awaited.end());
    ASSERT_TRUE(peer_.Write(stream));
    // Gives the bytes time to arrive, so that the read limit, not a lack of data, ends the single
    // poll below.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    PollTranslationClient();
    EXPECT_TRUE(answers_.empty()) << "one poll stops short of the awaited answer";
    PollFor(1);
    ASSERT_EQ(answers_.size(), 1u);
    EXPECT_EQ(answers_[0].text, u"short");
}

TEST_F(TranslationClientTest, APeerThatGoesLeavesTheClientUntranslated) {
    Ask(u"bleib");
    peer_.Close();
    // The loss is noticed by polling, which drops the pending request without calling its
    // callback; the list therefore stays empty.
    for (int i = 0; i < 20 && PendingTranslationCount() > 0; ++i) {
        PollTranslationClient();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(PendingTranslationCount(), 0u);
    EXPECT_TRUE(SetTranslationSourceLanguage("deu"));
    EXPECT_EQ(RequestTranslation(std::nullopt, u"noch da?", Collect()), -1);
    EXPECT_TRUE(answers_.empty());
}

TEST_F(TranslationClientTest, AServerElsewhereIsRefusedOnceAndNeverReached) {
    // Drops the connection made by the fixture, so that starting again has to use the address set
    // below.
    ResetTranslationClient();
    EnableTranslation();
    SetTranslationServerAddress(10u << 24 | 1u);
    SetTranslationServerPort(peer_.Port());
    StartTranslation();
    // The second start must not add another message box; the count of one below checks this.
    StartTranslation();
    ASSERT_EQ(display_->messageBoxes.size(), 1u);
    EXPECT_EQ(display_->messageBoxes[0].text, "Translation server must be on this computer");
    SetTranslationSpeechLanguage("enu");
    // Choosing a language works without a connection; only the request itself answers -1.
    EXPECT_TRUE(SetTranslationSourceLanguage("deu"));
    EXPECT_EQ(RequestTranslation(std::nullopt, u"hallo", Collect()), -1);
}

} // namespace
