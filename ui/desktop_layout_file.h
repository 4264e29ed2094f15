#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The tags of the desktop layout file's records, one per kind of saved window.
enum class DesktopRecordTag : uint8_t {
    OwnPaperdoll = 0,
    OwnStatus = 1,
    Journal = 2,
    Container = 3,
    Skills = 4,
    Spellbook = 5,
    Options = 6,
    FightingStyle = 7,
    OldSpellIcon = 8,
    ObjectHelp = 9,
    Chat = 10,
    OldGameWindow = 11,
    StaffChat = 12,
    MessengerWebView = 13,
    MessengerInbox = 14,
    Radar = 15,
    GameWindow = 16,
    SizedContainer = 17,
    End = 18,
    Obsolete = 19,
    SkillIcon = 20,
    AbilityIcon = 21,
    CombatBook = 22,
    ItemProps = 23,
    SpellIcon = 24,
};

// One record as read or to be written. Each tag uses the fields its payload has; the rest stay 0.
// Spell icons of the older form already hold the spell number (the stored byte plus one).
struct DesktopRecord {
    DesktopRecordTag tag = DesktopRecordTag::End;
    int32_t x = 0, y = 0;
    bool minimised = false;
    int32_t width = 0, height = 0;
    uint32_t serial = 0;
    int32_t page = 0;
    // The spell, skill or ability of an icon; 1 for the large radar.
    int32_t value = 0;
    // The chat window's dividers.
    int32_t firstDivider = 0, secondDivider = 0;
    // Whether the chat, staff chat or messenger window was open.
    bool open = false;
    // The game window: the game area's offset, the main window at (x, y) with the client size in
    // width and height.
    int32_t offsetX = 0, offsetY = 0;
    bool maximised = false;

    friend bool operator==(const DesktopRecord&, const DesktopRecord&) = default;
};

struct DesktopFile {
    uint32_t serial = 0;
    std::vector<DesktopRecord> records;
    // A record was cut short; the records before it are whole.
    bool truncated = false;
};

// Positions are kept within this many pixels of the origin, sizes within 0 and MaxWindowSize, so a
// damaged or edited file cannot ask for a window far off screen or a picture of gigabytes.
constexpr int32_t MaxWindowOffset = 32767;
constexpr int32_t MaxWindowSize = 4096;

// Reads records until tag 18, a tag above 24, the end or a record cut short. Nothing when the file
// is too short to hold the serial.
std::optional<DesktopFile> ParseDesktopFile(std::span<const uint8_t> bytes);
// The file for the serial with the records in order; a tag that is only ever read writes nothing.
std::string SerializeDesktopFile(uint32_t serial, std::span<const DesktopRecord> records);
