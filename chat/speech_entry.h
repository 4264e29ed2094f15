#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

// The one line the player types at the bottom of the game area while no window holds the keyboard
// focus. Its mode is also the speech type the line goes out with.
enum SpeechMode : int {
    ModeNormal = 0,
    ModeBroadcast = 1,
    ModeEmote = 2,
    ModeStaffCommand = 5,
    ModeWhisper = 8,
    ModeYell = 9,
    ModeParty = 11,
};

// The command words of a party line; only codes 220 to 236 act.
extern const std::array<std::pair<int, const char*>, 27> PartyCommandWords;

class SpeechEntry {
  public:
    static constexpr size_t MaxLength = 128;
    static constexpr size_t MaxPartyLength = 116;
    static constexpr int32_t MaxWidth = 600;
    // The body of the staff's characters, whose "." and "=" begin a staff command.
    static constexpr uint16_t StaffBody = 987;

    // Nonzero when the key was taken.
    bool OnKeyDown(uint32_t virtualKey, uint32_t keyFlags);
    // In the world, with no modal window and nothing typed: the keys the line has no use for are
    // free to walk.
    bool IsIdle() const;
    void OnChar(char16_t character);
    void Redraw();
    void SetMode(int mode) { mode_ = mode; }
    // The line set from outside (the party window), shown at once.
    void SetLine(std::u16string_view text, int mode);
    void SendPromptReply(uint32_t replyType, std::string_view text);
    void SendPromptReplyWide(uint32_t replyType, std::u16string_view text);
    void HandlePartyCommand();
    // False when the first word is no staff command.
    bool HandleGmCommand();

    const std::u16string& Text() const { return text_; }
    int Mode() const { return mode_; }
    // What Redraw shows before the caret.
    std::u16string ShownText() const;
    // What Redraw shows: the text, and the caret while no window has the keyboard.
    std::u16string ShownLine() const;
    void Reset();

  private:
    bool Append(char16_t character);
    void Enter();
    void Clear();

    std::u16string text_;
    int mode_ = ModeNormal;
    std::u16string saved_;
    int savedMode_ = ModeNormal;
    bool swallowNextChar_ = false;
};

SpeechEntry& TheSpeechEntry();

// Skips blanks, gives the next blank-delimited word with A to Z lower-cased and the rest after one
// following blank.
std::pair<std::string, std::string_view> ReadLowerCaseWord(std::string_view text);
