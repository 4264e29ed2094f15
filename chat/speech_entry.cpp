/*
 * Keeps the line the player types in the world and sends it where its mode says: to the server as
 * speech, to the party or to a staff command, unless a pending prompt takes it as its answer. Key
 * presses go to OnKeyDown and characters to OnChar, which changes the mode or appends; Enter sends
 * the line and clears it. One shared entry holds the text, the mode and the line kept for Ctrl+Q.
 * CreateSpeechEntry resets it and lets the chat lines redraw it.
 */
#include "chat/speech_entry.h"

#include "core/call_hook.h"
#include "core/hook_tables.h"
#include "settings/option_values.h"

#include "chat/chat_services.h"
#include "chat/outgoing_speech.h"
#include "chat/shard_session_commands.h"
#include "chat/speech_services.h"
#include "chat/speech_windows.h"
#include "chat/spoken_passwords.h"
#include "display/system_lines.h"
#include "net/account_session.h"
#include "net/builders/text_builders.h"
#include "net/connection_registry.h"
#include "net/network_state.h"
#include "net/packet_fields.h"
#include "platform/display.h"
#include "platform/events.h"
#include "resources/ascii_font.h"
#include "resources/language.h"
#include "resources/unicode_font.h"
#include "settings/options.h"
#include "settings/speech_settings.h"
#include "ui/chat_lines.h"
#include "ui/gump.h"
#include "ui/gump_manager.h"
#include "ui/window_list_state.h"
#include "world/game_session.h"
#include "world/party_requests.h"
#include "world/party_roster.h"
#include "world/player_mobile.h"
#include "world/player_session.h"
#include "world/world_model.h"

#include <algorithm>

// Codes 227 to 236 stand for party members 1 to 10: HandlePartyCommand takes code - 226 as the
// member, so renumbering these entries would tell the wrong one.
const std::array<std::pair<int, const char*>, 27> PartyCommandWords{{
    {216, "con"},        {217, "sw"},     {218, "next"},    {219, "done"},    {238, "dis"},  {11, "where"},
    {201, "fullscreen"}, {199, "action"}, {202, "helpme"},  {203, "version"}, {220, "rem"},  {221, "add"},
    {222, "quit"},       {223, "accept"}, {224, "decline"}, {225, " "},       {226, "list"}, {227, "t1"},
    {228, "t2"},         {229, "t3"},     {230, "t4"},      {231, "t5"},      {232, "t6"},   {233, "t7"},
    {234, "t8"},         {235, "t9"},     {236, "t10"},
}};

namespace {

namespace vk = platform::vk;

constexpr int SystemHue = 995;
constexpr int PartyHue = 1153;
constexpr int NoticeFont = 3;
constexpr int EntryAsciiFont = 3;
constexpr uint32_t AltKeyFlag = 1u << 29;
constexpr uint32_t KeyF4 = 0x73;
constexpr uint8_t NextPageCommand = 218;
constexpr size_t MaxPromptReply = 255;
constexpr int FirstActingCode = 220;
constexpr int LastActingCode = 236;

bool IsUnicode() {
    return TheOptionValues().unicodeSpeech;
}

// Units that do not fit are dropped, not replaced, so the result can be shorter than the text.
// With dropHigh only ASCII stays and "café" becomes "caf"; without it the é is kept as 0xE9.
std::string Narrowed(std::u16string_view text, bool dropHigh) {
    std::string narrow;
    for (const char16_t unit : text) {
        if (unit < (dropHigh ? 0x80 : 0x100)) {
            narrow.push_back(static_cast<char>(unit));
        }
    }
    return narrow;
}

std::u16string Widened(std::string_view text) {
    std::u16string wide;
    for (const char c : text) {
        // Through unsigned char, or 0xE9 would widen to 0xFFE9 where char is signed.
        wide.push_back(static_cast<unsigned char>(c));
    }
    return wide;
}

void Notice(const std::string& text) {
    ShowSystemMessage(0, NoticeFont, text.c_str());
}

uint32_t PlayerSerial() {
    return ThePlayerSession().PlayerSerial;
}

// Asks for the body the player has now, so a change of body gives or takes the staff commands at
// once. False without a player.
bool IsStaffBody() {
    const PlayerMobile* player = ThePlayer();
    return player != nullptr && player->graphic == SpeechEntry::StaffBody;
}

bool InParty() {
    return PartyRoster::Contains(PlayerSerial());
}

// Member n (1 to 10) of the roster; an empty slot has serial 0 and no name.
const PartyMember& NumberedPartyMember(int member) {
    // The number is not checked here; callers pass only 1 to 10.
    return TheParty().members[static_cast<size_t>(member - 1)];
}

// "t" or "T", blanks, then a number: the number (every digit of it, capped) and where the rest begins.
struct TellNumber {
    int member = 0;
    size_t restAt = 0;
};

// Member 0 means no tell, which is also what "t0" gives, so callers test for 1 or more. "T 3 hi"
// gives member 3 and restAt 3, the blank before "hi"; "team" has no digit and gives 0.
TellNumber ReadTellNumber(std::u16string_view line) {
    TellNumber tell;
    if (line.empty() || (line[0] != u't' && line[0] != u'T')) {
        return tell;
    }
    size_t at = 1;
    while (at < line.size() && line[at] == u' ') {
        ++at;
    }
    const size_t digits = at;
    int value = 0;
    while (at < line.size() && line[at] >= u'0' && line[at] <= u'9') {
        // The cap keeps the product from overflowing however many digits are typed: "t99999" ends
        // at 1000, which is no member's number.
        value = std::min(value * 10 + (line[at] - u'0'), 1000);
        ++at;
    }
    if (at == digits) {
        return tell;
    }
    tell.member = value;
    tell.restAt = at;
    return tell;
}

} // namespace

SpeechEntry& TheSpeechEntry() {
    return ContextObject<SpeechEntry>();
}

// The word is a copy, but the rest is a view into the caller's text and must not outlive it. "
// CON Alpha 2" gives "con" and "Alpha 2"; a text of one word gives an empty rest.
std::pair<std::string, std::string_view> ReadLowerCaseWord(std::string_view text) {
    size_t at = 0;
    while (at < text.size() && text[at] == ' ') {
        ++at;
    }
    std::string word;
    for (; at < text.size() && text[at] != ' '; ++at) {
        const char c = text[at];
        word.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    if (at < text.size()) {
        ++at;
    }
    return {word, text.substr(at)};
}

// Also forgets the line kept for Ctrl+Q, which Clear leaves alone, and does not redraw.
void SpeechEntry::Reset() {
    text_.clear();
    mode_ = ModeNormal;
    saved_.clear();
    savedMode_ = ModeNormal;
    swallowNextChar_ = false;
}

bool SpeechEntry::IsIdle() const {
    return TheGameSession().Active() && !TheWindowList().ModalGump && text_.empty();
}

void SpeechEntry::Clear() {
    text_.clear();
    mode_ = ModeNormal;
    Redraw();
}

// While the entry is not idle, keys are reported as taken, apart from Alt+F4 and Alt+Tab, which
// are let through before that test.
bool SpeechEntry::OnKeyDown(uint32_t virtualKey, uint32_t keyFlags) {
    const platform::Display& display = platform::TheDisplay();
    const bool alt = (keyFlags & AltKeyFlag) != 0 || display.IsKeyDown(vk::Menu);
    if (alt && (virtualKey == KeyF4 || virtualKey == vk::Tab)) {
        return false;
    }
    if (!IsIdle()) {
        return true;
    }
    // Reached only with an empty line, so recalling never overwrites typed text.
    if (virtualKey == 'Q' && display.IsKeyDown(vk::Control)) {
        text_ = saved_;
        mode_ = savedMode_;
        Redraw();
        // Ctrl+Q also produces a character message; the flag makes OnChar drop it.
        swallowNextChar_ = true;
        return true;
    }
    return virtualKey == 'Q' || virtualKey == 'V';
}

bool SpeechEntry::Append(char16_t character) {
    const bool unicode = IsUnicode();
    if (text_.size() >= (mode_ == ModeParty ? MaxPartyLength : MaxLength)) {
        return false;
    }
    if (unicode ? !UnicodeFontHasGlyph(character)
                : character > 0xFF || !AsciiFont::HasGlyph(EntryAsciiFont, character)) {
        return false;
    }
    int32_t width = 0;
    if (unicode) {
        width = UnicodeTextWidth(text_.c_str());
    } else {
        const std::string narrow = Narrowed(text_, false);
        width = AsciiFont::TextWidth(EntryAsciiFont, static_cast<int32_t>(narrow.size()), narrow.c_str());
    }
    // The width is that of the line before the new character: at 599 one more is still taken, and
    // the line may then pass 600.
    if (width >= MaxWidth) {
        return false;
    }
    text_.push_back(character);
    Redraw();
    return true;
}

void SpeechEntry::OnChar(char16_t character) {
    if (!TheGameSession().Active()) {
        return;
    }
    // What is typed while a password entry has the keys is that entry's: never a letter of a line.
    if (const Gump* focus = KeyboardFocusGump(); focus != nullptr && focus->KeepsTypingSecret()) {
        return;
    }
    // One character is dropped for a recall. Reset and SetLine lower the flag too, so that it does
    // not eat a later character.
    if (swallowNextChar_) {
        swallowNextChar_ = false;
        return;
    }
    switch (character) {
    case u'\b':
        if (!text_.empty()) {
            text_.pop_back();
            // Emptying the line ends a special mode, but party mode stays until one more backspace
            // on the empty line.
            if (text_.empty() && mode_ != ModeParty) {
                mode_ = ModeNormal;
            }
            Redraw();
        } else if (mode_ == ModeParty) {
            mode_ = ModeNormal;
            Redraw();
        }
        return;
    case u' ':
        // A blank after a lone mark turns the two into a mode: "!" and a blank start a yell, and
        // neither is kept in the text. After another first character the blank is appended.
        if (text_.size() == 1) {
            static constexpr std::array<std::pair<char16_t, int>, 4> Shortcuts{{
                {u'!', ModeYell},
                {u':', ModeEmote},
                {u';', ModeWhisper},
                {u'\'', ModeNormal},
            }};
            for (const auto& [shortcut, mode] : Shortcuts) {
                if (text_[0] == shortcut) {
                    text_.clear();
                    mode_ = mode;
                    Redraw();
                    return;
                }
            }
        }
        Append(character);
        return;
    case u'/':
        if (text_.empty()) {
            mode_ = ModeParty;
            Redraw();
            return;
        }
        Append(character);
        return;
    case u'.':
    case u'=':
        // The mark itself is not stored, which is why Enter puts "=" in front when it sends the
        // command.
        if (text_.empty() && IsStaffBody()) {
            mode_ = ModeStaffCommand;
            return;
        }
        Append(character);
        return;
    case u'\r':
    case u'\n':
        Enter();
        return;
    default:
        Append(character);
        return;
    }
}

// The order matters: the password test comes before the line is saved, and a pending prompt takes
// the line before its mode is looked at, so even a party or staff line answers the prompt.
void SpeechEntry::Enter() {
    if (text_.empty()) {
        Clear();
        return;
    }
    if (LineHoldsAPassword(text_)) {
        // Nor kept for Ctrl+Q to bring back.
        Notice("Not said: the line holds one of your passwords.");
        Clear();
        return;
    }
    saved_ = text_;
    savedMode_ = mode_;
    const bool unicode = IsUnicode();
    if (TheNetworkState().PromptState.pending) {
        if (unicode) {
            SendPromptReplyWide(1, text_);
        } else {
            SendPromptReply(1, Narrowed(text_, false));
        }
        return;
    }
    const std::u16string line = text_;
    if (mode_ == ModeStaffCommand) {
        // The body is asked for again, since it may have changed after the mark was typed; without
        // it the line is dropped. Words that HandleGmCommand does not know go to the server as
        // normal speech: ".where" leaves as "=where".
        if (IsStaffBody() && !HandleGmCommand()) {
            const std::u16string command = u"=" + line;
            if (unicode) {
                SendUnicodeSpeech(command.c_str(), static_cast<int>(command.size()), ModeNormal);
            } else {
                const std::string narrow = Narrowed(command, false);
                SendSpeechChecked(narrow.c_str(), static_cast<int>(narrow.size()), ModeNormal);
            }
        }
    } else if (mode_ == ModeParty) {
        HandlePartyCommand();
    } else if (unicode) {
        SendUnicodeSpeech(line.c_str(), static_cast<int>(line.size()), mode_);
    } else {
        const std::string narrow = Narrowed(line, false);
        SendSpeechChecked(narrow.c_str(), static_cast<int>(narrow.size()), mode_);
    }
    Clear();
}

std::u16string SpeechEntry::ShownText() const {
    switch (mode_) {
    case ModeBroadcast:
        return u"Broadcast: " + text_;
    case ModeEmote:
        return u"Emote: " + text_;
    case ModeStaffCommand:
        return u"C: " + text_;
    case ModeWhisper:
        return u"Whisper: " + text_;
    case ModeYell:
        return u"Yell: " + text_;
    case ModeParty: {
        // "t3hi" shows as "Tell [", the third member's name and "]: hi"; numbers outside 1 to 10
        // keep the "Party: " heading.
        const TellNumber tell = ReadTellNumber(text_);
        if (tell.member >= 1 && tell.member <= 10) {
            const std::string name(NumberedPartyMember(tell.member).Name());
            return u"Tell [" + Widened(name) + u"]: " + text_.substr(tell.restAt);
        }
        return u"Party: " + text_;
    }
    default:
        return text_;
    }
}

std::u16string SpeechEntry::ShownLine() const {
    std::u16string shown = ShownText();
    if (KeyboardFocusGump() == nullptr) {
        shown.push_back(u'_');
    }
    return shown;
}

void SpeechEntry::Redraw() {
    const std::u16string shown = ShownLine();
    int hue = TheSpeechSettings().SpeechHue;
    int font = TheSpeechSettings().SpeechFont;
    if (mode_ == ModeBroadcast || mode_ == ModeStaffCommand) {
        hue = SystemHue;
    } else if (mode_ == ModeEmote) {
        hue = TheSpeechSettings().EmoteHue;
        font = TheSpeechSettings().EmoteFont;
    } else if (mode_ == ModeParty) {
        hue = PartyHue;
    }
    CallHook(&SpeechWindows::showLine, shown, static_cast<uint16_t>(hue), static_cast<uint16_t>(font),
             IsUnicode() || mode_ == ModeParty);
}

// After each drawn frame while the frame counter is on: the line is drawn again in its 8-bit form,
// the one that carries the frame rate in front.
void RefreshSpeechLineText(uint16_t hue, uint16_t font) {
    CallHook(&SpeechWindows::showLine, TheSpeechEntry().ShownLine(), hue, font, false);
}

void SpeechEntry::SetLine(std::u16string_view text, int mode) {
    // The text does not pass through Append: it is cut at MaxLength, but glyphs and width are not
    // tested.
    text_ = text.substr(0, std::min(text.size(), MaxLength));
    mode_ = mode;
    swallowNextChar_ = false;
    Redraw();
}

// A Unicode prompt gets the reply widened and cut at 255 characters, a text prompt gets it as it
// is. Lowering pending afterwards lets the next Enter speak again.
void SpeechEntry::SendPromptReply(uint32_t replyType, std::string_view text) {
    PromptStateRecord& prompt = TheNetworkState().PromptState;
    PacketWriter packet;
    if (prompt.unicode) {
        const std::u16string wide = Widened(text.substr(0, std::min(text.size(), MaxPromptReply)));
        BuildUnicodePromptReplyPacket(packet, prompt.serial, prompt.promptId, replyType, GetLanguageCode(),
                                      wide);
        prompt.unicode = false;
    } else {
        BuildTextPromptReplyPacket(packet, prompt.serial, prompt.promptId, replyType, text);
    }
    SendPacket(packet);
    prompt.pending = false;
    Clear();
}

// The text may be a view of text_ itself, as Enter passes it, so Clear must stay behind the
// building of the packet. A text prompt gets only the ASCII part of the reply.
void SpeechEntry::SendPromptReplyWide(uint32_t replyType, std::u16string_view text) {
    PromptStateRecord& prompt = TheNetworkState().PromptState;
    PacketWriter packet;
    if (prompt.unicode) {
        BuildUnicodePromptReplyPacket(packet, prompt.serial, prompt.promptId, replyType, GetLanguageCode(),
                                      text);
        prompt.unicode = false;
    } else {
        BuildTextPromptReplyPacket(packet, prompt.serial, prompt.promptId, replyType, Narrowed(text, true));
    }
    SendPacket(packet);
    prompt.pending = false;
    Clear();
}

// A line that begins with no command word goes to the whole party, or comes back as a note to self
// when the player is in none.
void SpeechEntry::HandlePartyCommand() {
    const std::string narrow = Narrowed(text_, false);
    std::string word = ReadLowerCaseWord(narrow).first;
    // A number after "t" names members 1 to 9 ("t 3", "t03"); the tenth is reached only as the word
    // "t10", so "t 10 hello" is a line for the whole party.
    const TellNumber tell = ReadTellNumber(text_);
    // The number replaces the word, so "t3hi", whose first word is all of it, still counts as
    // "t3".
    if (tell.member >= 1 && tell.member <= 9) {
        word = "t" + std::to_string(tell.member);
    }
    const std::u16string line = IsUnicode() ? text_ : Widened(narrow);
    bool command = false;
    for (const auto& [code, name] : PartyCommandWords) {
        if (code < FirstActingCode || code > LastActingCode || word != name) {
            continue;
        }
        command = true;
        const bool inParty = InParty();
        const bool invited = TheParty().invitationPending;
        switch (code) {
        case 220:
            if (!inParty) {
                Notice("You are not in a party.");
            } else {
                SendPartyRemoveMember(0);
            }
            break;
        case 221:
            if (!ThePlayerSession().TargetingActive) {
                SendPartyAddMember(0);
            }
            break;
        case 222:
            SendPartyRemoveMember(PlayerSerial());
            break;
        case 223:
            if (invited) {
                SendPartyAcceptInvitation();
            } else {
                Notice(inParty ? "You have already joined the party."
                               : "No one has invited you to be in a party.");
            }
            TheParty().invitationPending = false;
            break;
        case 224:
            if (invited) {
                SendPartyDeclineInvitation();
            } else {
                Notice(inParty ? "Too late to decline, you are already in the party. Try /quit."
                               : "No one has invited you to be in a party.");
            }
            TheParty().invitationPending = false;
            break;
        case 225:
        case 226:
            break;
        default: {
            const int member = code - 226;
            // restAt counts in text_, but line may be shorter in its 8-bit form; the min keeps
            // substr from throwing.
            const std::u16string message = line.substr(std::min(tell.restAt, line.size()));
            const uint32_t serial = NumberedPartyMember(member).serial;
            // In a party, a number whose slot is empty sends and shows nothing; the player's own
            // number, or a tell outside a party, gives a note to self.
            if (inParty && serial != 0 && serial != PlayerSerial()) {
                SendPartyPrivateMessage(message, serial);
            } else if (!inParty || serial == PlayerSerial()) {
                Notice("Note to self: " + Narrowed(message, false));
            }
            break;
        }
        }
    }
    if (command) {
        return;
    }
    if (InParty()) {
        SendPartyPublicMessage(line);
    } else {
        Notice("Note to self: " + narrow);
    }
}

// False hands the line back to Enter, which then sends it to the server as speech; true means that
// it was dealt with here.
bool SpeechEntry::HandleGmCommand() {
    const std::string narrow = Narrowed(text_, false);
    const auto [word, rest] = ReadLowerCaseWord(narrow);
    if (word == "next") {
        PacketWriter packet;
        BuildCommandTextPacket(packet, NextPageCommand, rest);
        SendPacket(packet);
    } else if (word == "con") {
        // The rest is a view without a terminator of its own, so it is copied to get one.
        CallHook(&ShardSessionCommands::connectToShard, std::string(rest).c_str());
    } else if (word == "dis") {
        CallHook(&ShardSessionCommands::closeShardSession);
    } else if (word == "sw") {
        // What follows "sw" is not used; the hook gets -1 in either case.
        CallHook(&ShardSessionCommands::switchShard, -1);
    } else {
        return false;
    }
    return true;
}

void CreateSpeechEntry() {
    TheSpeechEntry().Reset();
    TheChatLines().redrawSpeechEntry = [] { TheSpeechEntry().Redraw(); };
}

// Only empties the entry; the redraw callback stays set.
void DeleteSpeechEntry() {
    TheSpeechEntry().Reset();
}

bool SpeechEntryOnKeyDown(uint32_t virtualKey, uint32_t keyFlags) {
    return TheSpeechEntry().OnKeyDown(virtualKey, keyFlags);
}

bool IsSpeechEntryIdle() {
    return TheSpeechEntry().IsIdle();
}

void SpeechEntryOnChar(int code) {
    // Without the range test the cast would wrap a larger code: 0x10041 would arrive as "A".
    if (code >= 0 && code <= 0xFFFF) {
        TheSpeechEntry().OnChar(static_cast<char16_t>(code));
    }
}

void SetSpeechEntryText(std::u16string_view text, int mode) {
    TheSpeechEntry().SetLine(text, mode);
}

bool IsPromptPending() {
    return TheNetworkState().PromptState.pending;
}

// Answers with reply type 0 and no text, and through SendPromptReply also clears what was typed.
// It does not ask whether a prompt is pending; IsPromptPending tells that.
void CancelPendingPrompt() {
    TheSpeechEntry().SendPromptReply(0, "");
}

void SendHelpRequest() {
    PacketWriter packet;
    BuildHelpRequestPacket(packet, 0, "");
    SendPacket(packet);
}
