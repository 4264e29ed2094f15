/*
 * Looks up a skill's name and usability by number, giving an empty name or false for numbers
 * outside the table instead of failing.
 */
#include "testkit/demo_skill_names.h"

#include <iterator>

namespace testkit {

namespace {

// The position is the skill number, so an entry inserted in the middle renumbers every skill after
// it and changes which of them are usable.
constexpr const char* Names[] = {
    "Alchemy",
    "Anatomy",
    "Animal Lore",
    "Item Identification",
    "Arms Lore",
    "Parrying",
    "Begging",
    "Blacksmithy",
    "Bowcraft",
    "Peacemaking",
    "Camping",
    "Carpentry",
    "Cartography",
    "Cooking",
    "Detecting Hidden",
    "Discordance",
    "Evaluating",
    "Healing",
    "Fishing",
    "Forensics",
    "Herding",
    "Hiding",
    "Provocation",
    "Inscription",
    "Lockpicking",
    "Magery",
    "Resisting Spells",
    "Tactics",
    "Snooping",
    "Musicianship",
    "Poisoning",
    "Archery",
    "Spirit Speak",
    "Stealing",
    "Tailoring",
    "Taming",
    "Taste",
    "Tinkering",
    "Tracking",
    "Veterinary",
    "Swordsmanship",
    "Mace Fighting",
    "Fencing",
    "Wrestling",
    "Lumberjacking",
    "Mining",
    "Meditation",
    "Stealth",
    "Remove Trap",
    "Necromancy",
    "Focus",
    "Chivalry",
    "Bushido",
    "Ninjitsu",
};

// The bounds checks below trust DemoSkillCount, so a table of another length must not compile.
static_assert(std::size(Names) == DemoSkillCount);

} // namespace

std::string_view DemoSkillName(int32_t skill) {
    return skill >= 0 && skill < DemoSkillCount ? Names[static_cast<size_t>(skill)] : "";
}

// Every third skill, from the first, can be used directly.
bool IsDemoSkillUsable(int32_t skill) {
    // Skills 0, 3 and 51 pass, while 53 does not.
    return skill >= 0 && skill < DemoSkillCount && skill % 3 == 0;
}

} // namespace testkit
