/*
 * Drives incoming speech in both its forms, UTF-16 packets through the packet handler and 8-bit
 * lines through ShowAsciiSpeech, and checks where a line is shown and what the journal keeps. The
 * window hooks are replaced by lambdas that write a short description into a shared list, so a
 * test compares strings instead of windows. The fixture resets the process state, installs those
 * hooks and adds one known mobile before a test body runs. The 8-bit fixture builds on it and
 * swaps in hooks that also tell kept texts, hues and fonts apart.
 */
#include "chat/chat_hooks_install.h"
#include "chat/chat_packet_handlers.h"
#include "chat/chat_services.h"
#include "chat/chat_settings.h"
#include "chat/filter_lists.h"
#include "chat/incoming_speech.h"
#include "chat/journal.h"
#include "chat/speech_windows.h"
#include "chat/translation_client.h"
#include "core/call_hook.h"
#include "core/hook_tables.h"
#include "core/wide_text.h"
#include "display/system_lines.h"
#include "net/packet_fields.h"
#include "settings/option_values.h"
#include "settings/options.h"
#include "testkit/test_mobiles.h"
#include "testkit/translation_connection.h"
#include "ui/gump.h"
#include "view/world_view_frame.h"
#include "world/kept_overhead_texts.h"
#include "world/object_lookup.h"
#include "world/overhead_text_requests.h"
#include "world/play_state.h"
#include "world/terrain_services.h"
#include "world/world_model.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// SetUp adds a mobile with the first serial. The second is well formed but belongs to no object,
// and the third has all bits set, so the tests can tell a missing object from a line that has no
// speaker.
constexpr uint32_t Speaker = 0x00000020u;
constexpr uint32_t Unknown = 0x00000999u;
constexpr uint32_t NoSpeaker = 0xFFFFFFFFu;

// What the windows were asked to show: "system <text>", "above <text>" or "window <text>".
std::vector<std::string>& Shown() {
    // The recording lambdas capture nothing, so their record has to live where they can reach it
    // without a capture. It outlasts a test, which is why SetUp clears it.
    static std::vector<std::string> shown;
    return shown;
}

// The answer the openWindowOf hook gives for whatever object it is asked about. While it is null,
// labels go above the object.
Gump*& OpenWindow() {
    static Gump* window = nullptr;
    return window;
}

// The window a text above an object is shown in; null when the windows show none.
Gump*& TextWindow() {
    static Gump* window = nullptr;
    return window;
}

// System lines write their journal lines as the bark windows do; the texts above objects leave theirs
// to chat.
void InstallRecordingWindows() {
    // Must run after ResetProcessState in SetUp, so that the reset cannot undo the hooks set here.
    SystemLines& lines = TheSystemLines();
    lines.showSystemLine = [](const char* text, uint16_t hue, uint16_t) {
        Shown().push_back(std::string("system ") + text);
        AddJournalText(text, hue);
    };
    lines.showUnicodeSystemLine = [](std::u16string_view text, uint16_t hue, uint16_t, const char*) {
        Shown().push_back("system " + NarrowedText(std::u16string(text)));
        AddJournalTextWide(text, hue);
    };
    SpeechWindows& hooks = TheSpeechWindows();
    // The returned window tells chat whether the text was shown. The request is recorded before
    // the return, so a refused text still appears in Shown() although it gets no journal line.
    hooks.showUnicodeText = [](StaticObject*, std::u16string_view text, uint16_t, uint16_t, const char*,
                               Gump* window) -> Gump* {
        Shown().push_back((window != nullptr ? "window " : "above ") + NarrowedText(std::u16string(text)));
        return TextWindow();
    };
    hooks.openWindowOf = [](const DynamicObject*) { return OpenWindow(); };
}

// Builds a whole speech packet. The fixed part takes 48 bytes: 3 for id and length, 4 serial, 2
// for the 400, 1 type, 2 hue, 2 font, 4 language and 30 name. The text follows in 16-bit units,
// high byte first, so a terminated "hello" makes 48 + 10 + 2 = 60 bytes.
std::vector<uint8_t> SpeechPacket(uint32_t serial, uint8_t type, std::string_view name,
                                  std::u16string_view text, bool terminated = true) {
    std::vector<uint8_t> bytes = {0xAE, 0, 0};
    const auto u8 = [&](uint32_t v) { bytes.push_back(static_cast<uint8_t>(v)); };
    const auto u16 = [&](uint32_t v) { u8(v >> 8), u8(v); };
    u16(serial >> 16), u16(serial);
    u16(400), u8(type), u16(53), u16(3);
    // The explicit length 4 keeps the NUL in the view; without it the field would be three bytes
    // long and shift what follows.
    for (const char c : std::string_view("enu\0", 4)) {
        u8(static_cast<uint8_t>(c));
    }
    // Pads a short name with NULs and drops what exceeds 30 bytes. A name of exactly 30 fills the
    // field and leaves no terminator.
    for (size_t i = 0; i < 30; ++i) {
        u8(i < name.size() ? static_cast<uint8_t>(name[i]) : 0);
    }
    for (const char16_t unit : text) {
        u16(unit);
    }
    if (terminated) {
        u16(0);
    }
    // Known only once the last byte is appended, so it is patched over the two zero bytes after
    // the id. It is copied in the machine's own byte order, unlike the fields written by u16.
    const auto length = static_cast<uint16_t>(bytes.size());
    std::memcpy(&bytes[1], &length, 2);
    return bytes;
}

// Calls the handler directly, so neither the network code nor a dispatch by packet id takes part.
PacketStatus Feed(const std::vector<uint8_t>& bytes) {
    PacketReader reader(bytes);
    return HandleUnicodeSpeechPacket(reader);
}

std::string LastJournalLine() {
    const Journal& journal = TheJournal();
    if (journal.entries.empty()) {
        return "";
    }
    // An entry holds its text in one of two fields, and the flag says which. Both come back as
    // narrow text so that one comparison serves either kind.
    const JournalEntry& entry = journal.entries.back();
    return entry.unicode ? NarrowedText(entry.wideText) : entry.text;
}

class IncomingSpeech : public ::testing::Test {
  protected:
    void SetUp() override {
        // The reset comes first, as the settings and the mobile added below have to survive it.
        ResetProcessState();
        TerrainCentre() = {100, 100, 0};
        Shown().clear();
        OpenWindow() = nullptr;
        textWindow_ = std::make_unique<Gump>();
        TextWindow() = textWindow_.get();
        SetBoolOption(u"ObscenityFilter", true);
        InstallRecordingWindows();
        // A fatal failure here makes gtest skip the test body, so the tests may rely on the
        // speaker being there.
        ASSERT_NE(testkit::AddTestMobile(Speaker), nullptr);
    }
    void TearDown() override {
        // Cleared before the gump is destroyed, so the static pointer does not outlive what it
        // points to.
        TextWindow() = nullptr;
        textWindow_.reset();
        ResetProcessState();
    }

    std::unique_ptr<Gump> textWindow_;
};

TEST_F(IncomingSpeech, EveryTypeGoesWhereItBelongsAndIntoTheJournal) {
    struct Case {
        uint32_t serial;
        uint8_t type;
        std::string shown;
        std::string journal;
    };
    // Type 6 is journalled as something seen instead of under the speaker's name. A serial without
    // an object turns the line into a system line without a name, whose journal entry comes from
    // the recording hook. The types with empty strings are still reported as handled.
    const Case cases[] = {
        {Speaker, 0, "above hello", "Guard: hello"},
        {Speaker, 2, "above hello", "Guard: hello"},
        {Speaker, 3, "above hello", "Guard: hello"},
        {Speaker, 4, "above hello", "Guard: hello"},
        {Speaker, 8, "above hello", "Guard: hello"},
        {Speaker, 9, "above hello", "Guard: hello"},
        {Speaker, 6, "above hello", "You see: hello"},
        {Speaker, 7, "above hello", "Guard: hello"},
        {Unknown, 0, "system hello", "hello"},
        {NoSpeaker, 6, "system hello", "hello"},
        {Unknown, 7, "system hello", "hello"},
        {Speaker, 1, "", ""},
        {Speaker, 5, "", ""},
        {Speaker, 10, "", ""},
        {Unknown, 11, "", ""},
    };
    for (const Case& c : cases) {
        // A fresh journal for each case lets the size check below prove that the line was written
        // once, and not by both chat and the windows.
        InitJournal();
        Shown().clear();
        EXPECT_EQ(Feed(SpeechPacket(c.serial, c.type, "Guard", u"hello")), PacketStatus::Handled);
        EXPECT_EQ(Shown().empty() ? "" : Shown().back(), c.shown) << int(c.type);
        EXPECT_EQ(LastJournalLine(), c.journal) << int(c.type);
        EXPECT_EQ(TheJournal().entries.size(), c.journal.empty() ? 0u : 1u) << int(c.type) << ": once";
        if (!c.journal.empty()) {
            // 53 is the hue SpeechPacket writes, so this shows that the colour survives the way
            // into the journal.
            EXPECT_EQ(TheJournal().entries.back().hue, 53) << int(c.type);
        }
    }
}

TEST_F(IncomingSpeech, SpeechTheWindowsDidNotShowLeavesNoJournalLine) {
    // The hook now returns null, as it would when no window took the text.
    TextWindow() = nullptr;
    for (const uint8_t type : {0, 6, 7}) {
        Feed(SpeechPacket(Speaker, type, "Guard", u"unseen"));
    }
    // Three requests were made, one per type, so the empty journal is due to the refused texts and
    // not to lines dropped earlier.
    EXPECT_EQ(Shown().size(), 3u);
    EXPECT_TRUE(TheJournal().entries.empty());
}

TEST_F(IncomingSpeech, LabelsGoOnTheOpenWindowAndIgnoredSpeakersStayQuiet) {
    Gump window;
    OpenWindow() = &window;
    // Type 6 for an object whose window is open: the hook receives that window, hence "window" in
    // place of "above".
    Feed(SpeechPacket(Speaker, 6, "Box", u"a box"));
    EXPECT_EQ(Shown().back(), "window a box");
    EXPECT_EQ(LastJournalLine(), "You see: a box");

    Shown().clear();
    // The same three types that are shown for this speaker in the table test, so silence here
    // comes from the ignore list.
    IgnoreList().push_back({"Guard", Speaker});
    for (const uint8_t type : {0, 6, 7}) {
        Feed(SpeechPacket(Speaker, type, "Guard", u"psst"));
    }
    EXPECT_TRUE(Shown().empty());
    IgnoreList().push_back({"Nobody", Unknown});
    Feed(SpeechPacket(Unknown, 6, "", u"label"));
    EXPECT_EQ(Shown().back(), "system label") << "an unknown object's label is shown though ignored";
}

TEST_F(IncomingSpeech, FilterDeathFadeAndTranslationComeFirst) {
    ObscenityWords() = {u"ab"};
    // The journal gets the filtered text with its length unchanged: x and y stay, and the four
    // matched letters turn into symbols. The name in front is not affected.
    Feed(SpeechPacket(Speaker, 0, "Guard", u"xAByab"));
    EXPECT_EQ(LastJournalLine(), "Guard: x#$y*!");
    SetBoolOption(u"ObscenityFilter", false);
    Feed(SpeechPacket(Speaker, 0, "Guard", u"xAByab"));
    EXPECT_EQ(LastJournalLine(), "Guard: xAByab");

    // Any line let through would replace the last journal entry, so finding the previous one still
    // there shows that the fade dropped "unseen".
    TheWorldViewFrame().DeathFadeCounter = 3;
    Feed(SpeechPacket(Speaker, 0, "Guard", u"unseen"));
    EXPECT_EQ(LastJournalLine(), "Guard: xAByab");
    TheWorldViewFrame().DeathFadeCounter = 0;

    // A translation server takes the line in automatic mode: the speech is in another language.
    testkit::TranslationPeer peer;
    // Clears the client's earlier state before automatic mode is set and the connection to the
    // local peer is made.
    ResetTranslationClient();
    TheOptionValues().translationServerAutomatic = true;
    ASSERT_TRUE(testkit::ConnectTranslationTo(peer, "deu"));
    Shown().clear();
    Feed(SpeechPacket(Speaker, 0, "Guard", u"later"));
    EXPECT_TRUE(Shown().empty()) << "the translation shows it once translated";
    EXPECT_EQ(LastJournalLine(), "Guard: xAByab") << "and journals it then";
    EXPECT_TRUE(peer.ReadRequest()) << "the line went to the translation server";
    // Done while the peer still exists, so the client is not left connected to an object that has
    // gone out of scope.
    ResetTranslationClient();
}

TEST_F(IncomingSpeech, PacketsThatEndEarlyAreReadToTheirEndOnly) {
    EXPECT_EQ(Feed(SpeechPacket(Speaker, 0, "Guard", u"no end", false)), PacketStatus::Handled);
    EXPECT_EQ(LastJournalLine(), "Guard: no end");

    // Three units and one stray byte after the 48-byte header make 55 bytes. The length field was
    // written before the extra byte was added, so it has to be patched again.
    std::vector<uint8_t> odd = SpeechPacket(Speaker, 0, "Guard", u"odd", false);
    odd.push_back('!');
    const auto length = static_cast<uint16_t>(odd.size());
    std::memcpy(&odd[1], &length, 2);
    Feed(odd);
    EXPECT_EQ(LastJournalLine(), "Guard: odd") << "half a unit is not a character";

    std::vector<uint8_t> shortHeader = SpeechPacket(Speaker, 0, "Guard", u"");
    // Forty bytes end inside the name field, which runs from byte 18 to byte 47. Such a packet is
    // refused, whereas a text without its terminator is accepted.
    shortHeader.resize(40);
    const auto shortLength = static_cast<uint16_t>(shortHeader.size());
    std::memcpy(&shortHeader[1], &shortLength, 2);
    EXPECT_EQ(Feed(shortHeader), PacketStatus::Malformed);

    // Both limits are exceeded at once: 30 name bytes without a NUL and 3000 units. The journal
    // line is then 29 + 2 + 2048 = 2079 characters long.
    const std::u16string longText(3000, u'z');
    Feed(SpeechPacket(Speaker, 0, std::string(30, 'N'), longText));
    // The name is cut to 29 characters, the text to 2048.
    std::string expected(29, 'N');
    expected += ": ";
    expected.append(2048, 'z');
    EXPECT_EQ(LastJournalLine(), expected);
}

// The 8-bit speech puts its texts over the speaker itself: "above <text>", with " kept" after a kept
// one; its system lines read "system <hue> <font> <text>", its framed broadcast "framed <hue> <font>".
class AsciiSpeech : public IncomingSpeech {
  protected:
    void SetUp() override {
        // The base must go first: it resets the state and installs its own recording hooks, one of
        // which is replaced below by a version that does not write to the journal.
        IncomingSpeech::SetUp();
        TheSystemLines().showSystemMessage = [](int hue, int font, const char* text) {
            Shown().push_back("system " + std::to_string(hue) + " " + std::to_string(font) + " " + text);
        };
        TheSystemLines().showUnicodeSystemLine = [](std::u16string_view, uint16_t hue, uint16_t font,
                                                    const char*) {
            Shown().push_back("framed " + std::to_string(hue) + " " + std::to_string(font));
        };
        // These hooks create and delete real gumps, so a speaker's list of overhead texts grows
        // and shrinks here and can be counted.
        OverheadTextRequests& texts = TheOverheadTextRequests();
        // As the bark windows do, a text journals itself unless told not to.
        texts.createOverheadText = [](StaticObject*, const char16_t* text, uint16_t hue, uint16_t, uint32_t,
                                      bool keep, JournalLine journal) {
            Shown().push_back("above " + NarrowedText(text) + (keep ? " kept" : ""));
            // Follows the request chat makes. If chat wrote its own line and still asked for this
            // one, the entry counts in the tests would come out as two.
            if (journal == JournalLine::Written) {
                AddJournalText(NarrowedText(text), hue);
            }
            return Weak<Gump>(new Gump());
        };
        texts.overheadTextValue = [](const Gump*) { return 0u; };
        texts.deleteOverheadText = [](Gump* text) { delete text; };
    }

    static size_t TextsAboveSpeaker() { return FindObjectBySerial(Speaker)->OverheadTextCount(); }
};

TEST_F(AsciiSpeech, EveryTypeGoesWhereItBelongs) {
    struct Case {
        uint8_t type;
        uint32_t serial;
        std::string shown;
        size_t textsAbove;   // one unkept text stands there before the line
        std::string journal; // the stand-in system lines write none
    };
    // With one text already there, a count of 2 means the line was added. A count of 1 means that
    // nothing went above the speaker or, for type 7, that the old text was replaced; the shown
    // string tells these apart.
    const Case cases[] = {
        {0, Speaker, "above Hail", 2, "Guard: Hail"},
        {0, Unknown, "system 52 3 Hail", 1, ""},
        {1, NoSpeaker, "framed 52 3", 1, ""},
        {1, Speaker, "system 52 3 Guard: Hail", 1, ""}, // a broadcast names its speaker
        {2, Speaker, "above Hail", 2, "Guard: Hail"},
        {5, Speaker, "", 1, ""},
        {6, Speaker, "above Hail", 2, "You see: Hail"},
        {6, NoSpeaker, "system 52 3 Hail", 1, ""},
        {6, Unknown, "system 52 3 Hail", 1, ""},
        {7, Speaker, "above Hail", 1, "Guard: Hail"}, // replaces the text standing there
        {7, Unknown, "system 52 3 Hail", 1, ""},
        {9, Speaker, "above Hail", 2, "Guard: Hail"},
        {10, Speaker, "above Hail kept", 2, "Guard: Hail"}, // the UTF-16 speech drops type 10
        {11, Speaker, "", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " serial " + std::to_string(c.serial));
        DynamicObject* speaker = FindObjectBySerial(Speaker);
        // Puts the speaker back to exactly one unkept text. The record and the journal are emptied
        // after this step, so that traces of the text "before" cannot be taken for the result.
        speaker->ClearOverheadTexts();
        speaker->AddOverheadText(u"before", 0, 3, 0, false);
        Shown().clear();
        InitJournal();
        ShowAsciiSpeech(c.serial, 400, c.type, 52, 3, "Guard", "Hail");
        EXPECT_EQ(Shown().empty() ? "" : Shown().back(), c.shown);
        EXPECT_EQ(TextsAboveSpeaker(), c.textsAbove);
        EXPECT_EQ(LastJournalLine(), c.journal);
        EXPECT_EQ(TheJournal().entries.size(), c.journal.empty() ? 0u : 1u) << "once, by chat";
    }
}

TEST_F(AsciiSpeech, ASaidLineIsJournalledOnceWithItsSpeakerAndARestoredTextNotAgain) {
    // Connects chat's own display hooks on top of the recording ones, which the restored texts and
    // the object name below depend on.
    InstallSpeechDisplayHooks();
    ShowAsciiSpeech(Speaker, 400, 0, 52, 3, "Guard", "Hail");
    Feed(SpeechPacket(Speaker, 0, "Guard", u"hello"));
    // One entry per line although two forms of speech were used. The hues 52 and 53 show which
    // call wrote which entry.
    ASSERT_EQ(TheJournal().entries.size(), 2u);
    EXPECT_EQ(TheJournal().entries[0].text, "Guard: Hail");
    EXPECT_EQ(TheJournal().entries[0].hue, 52);
    EXPECT_EQ(NarrowedText(TheJournal().entries[1].wideText), "Guard: hello");
    EXPECT_EQ(TheJournal().entries[1].hue, 53);

    // The speaker went away and came back: both its texts are shown again, and journalled no more.
    KeptOverheadText narrow;
    narrow.serial = Speaker;
    narrow.content.text = "Hail";
    KeptOverheadText wide;
    wide.serial = Speaker;
    wide.content.unicode = true;
    wide.content.unicodeText = u"hello";
    // One narrow and one wide text, because the two kinds are kept in different fields and must
    // both be shown again without a new journal line.
    TheWorldModel().keptOverheadTexts = {narrow, wide};
    Shown().clear();
    RestoreKeptOverheadTexts(FindObjectBySerial(Speaker));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"above Hail", "above hello"}));
    EXPECT_EQ(TheJournal().entries.size(), 2u);

    // An object's name the world shows is seen.
    CallHook(&OverheadTextRequests::showUnicodeOverheadText, FindObjectBySerial(Speaker), u"a guard", 995, 3,
             "enu", WorldTextKind::ObjectName);
    // The kind ObjectName gives the line the "You see: " prefix, just as a type 6 label gets it.
    EXPECT_EQ(LastJournalLine(), "You see: a guard");
    EXPECT_EQ(TheJournal().entries.size(), 3u);
}

TEST_F(AsciiSpeech, DeathFadeIgnoreListAndMissingTextsHoldItBack) {
    // From the death packet's request through every pass of the fade, as for the Unicode line.
    ThePlayState().DeathFadeActive = true;
    // Unknown is used because its line would otherwise appear as "system 52 3 Hail", so an empty
    // record proves it was held back. The flag and the counter are tried one at a time, as either
    // must be enough.
    ShowAsciiSpeech(Unknown, 400, 0, 52, 3, "Guard", "Hail");
    ThePlayState().DeathFadeActive = false;
    TheWorldViewFrame().DeathFadeCounter = 3;
    ShowAsciiSpeech(Unknown, 400, 0, 52, 3, "Guard", "Hail");
    TheWorldViewFrame().DeathFadeCounter = 0;
    EXPECT_TRUE(Shown().empty());

    ShowAsciiSpeech(Unknown, 400, 0, 52, 3, nullptr, "Hail");
    ShowAsciiSpeech(Unknown, 400, 0, 52, 3, "Guard", nullptr);
    EXPECT_TRUE(Shown().empty()) << "a line without a name or a text shows nothing";

    // The entry's name is empty while the line says "Guard", so the match has to come from the
    // serial.
    IgnoreList().push_back({"", Speaker});
    for (const uint8_t type : {0, 6, 7, 10}) {
        ShowAsciiSpeech(Speaker, 400, type, 52, 3, "Guard", "Hail");
    }
    EXPECT_TRUE(Shown().empty());
    // No text was placed beforehand in this test, so zero means that none of the four types, the
    // kept type 10 included, left one behind.
    EXPECT_EQ(TextsAboveSpeaker(), 0u);
}

TEST_F(AsciiSpeech, TheFilterWorksOnTheNarrowText) {
    ObscenityWords() = {u"ab"};
    // An unknown serial sends the text to the system line, where the recorded string shows the
    // filter's result directly. With the option off, the same call shows the words untouched.
    ShowAsciiSpeech(Unknown, 400, 0, 52, 3, "Guard", "xAByab");
    EXPECT_EQ(Shown().back(), "system 52 3 x#$y*!");
    SetBoolOption(u"ObscenityFilter", false);
    ShowAsciiSpeech(Unknown, 400, 0, 52, 3, "Guard", "xAByab");
    EXPECT_EQ(Shown().back(), "system 52 3 xAByab");
}

} // namespace
