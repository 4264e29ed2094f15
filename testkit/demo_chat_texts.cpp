/*
 * Builds the numbered chat texts and writes them as a string table. DemoChatTexts first fills a
 * run of slots with generated texts and then lays the named ones over them, so a slot's position
 * in the vector is its text number. WriteDemoChatTable encodes that vector and saves it as
 * chat.enu in the given folder.
 */
#include "testkit/demo_chat_texts.h"

#include "testkit/file_bytes.h"
#include "testkit/string_table_writer.h"

#include <map>

namespace testkit {

std::vector<std::u16string> DemoChatTexts() {
    // Keys are positions in the table; gaps are allowed, and a gap outside 21 to 61, such as 8,
    // ends up as an empty text.
    const std::map<int, std::u16string> named = {
        {0, u"New Conference"},
        {1, u"Conferences"},
        {2, u"Commands"},
        {3, u"Private message"},
        {4, u"Toggle private messages"},
        {5, u"Show my name"},
        {6, u"Hide my name"},
        {7, u"Leave chat"},
        {9, u"Ignore someone"},
        {10, u"Stop ignoring"},
        {11, u"Give voice"},
        {12, u"Take voice"},
        {14, u"Who is"},
        {16, u"Chat Name"},
        {17, u"Your chat name:"},
        {18, u"Create a conference"},
        {19, u"Name:"},
        {20, u"Password:"},
        {23, u"%1 has left the conference."},
        {25, u"%1 is ignoring you."},
        {26, u"You are now ignoring %1."},
        {27, u"You are no longer ignoring %1."},
        {30, u"%1 created the conference %2."},
        {57, u"%1: %2"},
        {58, u"%1 (whisper): %2"},
        {59, u"%1 tells you: %2"},
        {65, u"/join "},
        {66, u"/create "},
        {67, u"/password "},
        {68, u"/msg "},
        {69, u"/allowpm "},
        {70, u"/denypm "},
        {71, u"/togglepm$"},
        {72, u"/ignore "},
        {73, u"/unignore "},
        {74, u"/kick "},
        {75, u"/voice "},
        {76, u"/unvoice "},
        {77, u"/op "},
        {78, u"/deop "},
        {79, u"/moderate "},
        {80, u"/leave$"},
        {81, u"/rename "},
        {82, u"/who "},
        {83, u"/hidename$"},
        {84, u"/showname$"},
        {85, u"/whois "},
        {86, u"/ban "},
        {87, u"/unban "},
        {88, u"/list$"},
        {89, u"/me "},
        {90, u"/emote "},
        {92, u"/action "},
        {93, u"/do "},
        {94, u"Welcome to the conference chat."},
        {95, u"You joined the conference %1."},
        {96, u"Send a private message to:"},
        {97, u"Ignore whom?"},
        {98, u"Stop ignoring whom?"},
        {99, u"Give voice to whom?"},
        {100, u"Take voice from whom?"},
        {101, u"Who is that?"},
    };
    // One more than the highest key, 101: a larger key needs a larger vector, as the slots below
    // are written without a bounds check.
    std::vector<std::u16string> texts(102);
    for (int n = 21; n <= 61; ++n) {
        // The two digits come from n / 10 and n % 10, which works only below 100: 37 becomes "[37]
        // %1 %2".
        texts[static_cast<size_t>(n)] = u"[" + std::u16string(1, static_cast<char16_t>(u'0' + n / 10)) +
                                        std::u16string(1, static_cast<char16_t>(u'0' + n % 10)) + u"] %1 %2";
    }
    // Must run after the loop above, or the generated texts would replace named ones such as 23
    // and 57.
    for (const auto& [n, text] : named) {
        texts[static_cast<size_t>(n)] = text;
    }
    return texts;
}

void WriteDemoChatTable(const std::filesystem::path& folder) {
    StringTableSpec table;
    table.languageCode = "enu";
    table.internalName = "chat";
    table.strings = DemoChatTexts();
    WriteBytes(folder / "chat.enu", EncodeStringTable(table));
}

} // namespace testkit
