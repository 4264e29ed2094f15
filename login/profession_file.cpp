/*
 * Reads the blocks of "prof.txt" into the process-wide list and looks entries up by name, by id
 * and by skill word. LoadProfessionFile hands the file's bytes to ParseProfessionText, which cuts
 * them into lines and feeds them in order to a Parser; the Parser keeps the open block between
 * lines and moves it into the list at its End line. LinkProfessionParents has to run after that,
 * since it resolves child names against the list. The two text getters search the same list by id,
 * so before loading they know only their fixed cases.
 */
#include "login/profession_file.h"

#include "core/ascii_case.h"
#include "core/hook_tables.h"
#include "core/report.h"
#include "resources/cliloc.h"
#include "resources/data_file.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

// The position of a word is the skill index that SkillIndexFromName returns, so the order is part
// of the data: "Alchemy" is 0, "Magery" 25 and "Ninjitsu" 53. The words have to be free of blanks,
// since a Skill line is cut at blanks before the lookup.
constexpr std::array<const char*, 54> SkillWords = {"Alchemy",
                                                    "Anatomy",
                                                    "AnimalLore",
                                                    "ItemID",
                                                    "ArmsLore",
                                                    "Parrying",
                                                    "Begging",
                                                    "Blacksmith",
                                                    "Bowcraft",
                                                    "Peacemaking",
                                                    "Camping",
                                                    "Carpentry",
                                                    "Cartography",
                                                    "Cooking",
                                                    "DetectHidden",
                                                    "Enticement",
                                                    "EvaluateIntelligence",
                                                    "Healing",
                                                    "Fishing",
                                                    "ForensicEvaluation",
                                                    "Herding",
                                                    "Hiding",
                                                    "Provocation",
                                                    "Inscription",
                                                    "Lockpicking",
                                                    "Magery",
                                                    "ResistingSpells",
                                                    "Tactics",
                                                    "Snooping",
                                                    "Musicianship",
                                                    "Poisoning",
                                                    "Archery",
                                                    "SpiritSpeak",
                                                    "Stealing",
                                                    "Tailoring",
                                                    "AnimalTaming",
                                                    "TasteIdentification",
                                                    "Tinkering",
                                                    "Tracking",
                                                    "Veterinary",
                                                    "Swordsmanship",
                                                    "MaceFighting",
                                                    "Fencing",
                                                    "Wrestling",
                                                    "Lumberjacking",
                                                    "Mining",
                                                    "Meditation",
                                                    "Stealth",
                                                    "Disarm",
                                                    "Necromancy",
                                                    "Focus",
                                                    "Chivalry",
                                                    "Bushido",
                                                    "Ninjitsu"};

// Has no quote mark, unlike the two sets below: a Gump or Type value cut with it keeps its quotes
// as part of the token.
constexpr std::string_view Blanks = " \t\r\n";
constexpr std::string_view WordDelimiters = " \t\n\r\"";
// Comma and full stop separate words too, so "Mage,Warrior" gives two children.
constexpr std::string_view ListDelimiters = " ,.\t\n\r\"";

// Cuts the next token off the front of text; empty when none is left.
std::string_view NextToken(std::string_view& text, std::string_view delimiters) {
    const size_t start = text.find_first_not_of(delimiters);
    if (start == std::string_view::npos) {
        // Text made only of delimiters is used up here, so a further call returns empty as well.
        text = {};
        return {};
    }
    text.remove_prefix(start);
    // find_first_of gives npos, the largest size_t, when the token runs to the end of the text;
    // min turns that into the text's size.
    const size_t end = std::min(text.find_first_of(delimiters), text.size());
    // The token is a view into the caller's text and lives only as long as that text does.
    const std::string_view token = text.substr(0, end);
    // The delimiter that ends the token goes with it, as a tokenizer that cuts the line in place does.
    text.remove_prefix(std::min(end + 1, text.size()));
    return token;
}

// A C decimal conversion of the token's leading digits, held to the field's range.
template <class Number> Number ToNumber(std::string_view token) {
    // strtoll needs a terminating zero, which a view into the middle of a line does not have.
    const std::string copy(token);
    // Text without leading digits gives 0, and a number too large for long long stops at its
    // limit, so the clamp below still works. For int16_t, "12abc" gives 12, "abc" gives 0 and
    // "40000" gives 32767.
    const long long value = std::strtoll(copy.c_str(), nullptr, 10);
    const long long low = std::numeric_limits<Number>::min();
    const long long high = std::numeric_limits<Number>::max();
    return static_cast<Number>(value < low ? low : (value > high ? high : value));
}

// Name values and Children words go through the same cut at 127 characters, so an overlong name is
// still found by FindProfession in its shortened form.
std::string CutName(std::string_view text) {
    return std::string(text.substr(0, ProfessionEntry::MaxNameLength));
}

// A small state machine over one text. Before the first Begin line held_ is null; inside a block
// current_ owns the entry and held_ points to it; after End the list owns the entry, current_ is
// empty and held_ still points to it. Line must get the lines in order, and Finish must come once
// after the last.
class Parser {
  public:
    // The list may already hold entries; new blocks go behind them, and old and new count together
    // towards MaxEntries.
    Parser(ProfessionEntries& entries, void (*report)(int32_t, const char*))
        : entries_(entries), report_(report) {}

    void Line(std::string_view line) {
        // Counts calls, not newlines: a line that ParseProfessionText cuts into two pieces raises
        // it by two.
        ++number_;
        // Begin and End are searched for anywhere in the line and with exact case, before the key
        // is looked at, while keys are compared case-blind.
        if (line.find("Begin") != std::string_view::npos) {
            if (current_ && !appended_) {
                Skip("a block without End is dropped");
            }
            // The assignment frees a block that never reached its End.
            current_ = std::make_unique<ProfessionEntry>();
            appended_ = false;
            held_ = current_.get();
            return;
        }
        if (line.find("End") != std::string_view::npos) {
            End();
            return;
        }
        // Key lines before the first Begin, or after a block dropped for the entry limit, are
        // passed over without a report.
        if (held_ == nullptr) {
            return;
        }
        // NextToken shortens the view it is given, so after the key is cut off rest holds only the
        // values.
        std::string_view rest = line;
        const std::string_view key = NextToken(rest, Blanks);
        Key(key, rest);
    }

    // Without this call a block still open at the end of the text would vanish unreported, as no
    // further Begin comes to notice it.
    void Finish() {
        if (current_ && !appended_) {
            Skip("a block without End is dropped");
        }
    }

  private:
    void Skip(const char* why) const {
        if (report_ != nullptr) {
            report_(number_, why);
        }
    }

    void End() {
        if (held_ == nullptr) {
            Skip("End outside a block is ignored");
            return;
        }
        // A second End line (or a value holding "End") leaves the block as it is in the list.
        if (appended_) {
            return;
        }
        // With 256 entries in the list the next block is dropped. Clearing held_ along with
        // current_ keeps later key lines from writing to the freed entry.
        if (entries_.size() >= ProfessionFileLimits::MaxEntries) {
            Skip("too many blocks: the block is dropped");
            current_.reset();
            held_ = nullptr;
            return;
        }
        // Only the pointer moves. The entry keeps its heap address even when the vector grows,
        // which is what keeps held_ valid.
        entries_.push_back(std::move(current_));
        appended_ = true;
    }

    // Needs held_ to be set, which Line checks. A repeated number key overwrites the earlier
    // value, while Skill and Children lines add to their lists; an unknown key does nothing.
    void Key(std::string_view key, std::string_view rest) {
        ProfessionEntry& entry = *held_;
        if (EqualsNoCase(key, "Name")) {
            if (const std::string_view value = NextToken(rest, WordDelimiters); !value.empty()) {
                entry.name = CutName(value);
            }
        } else if (EqualsNoCase(key, "TrueName")) {
            // Only the quote mark delimits here, so blanks inside the quotes stay: TrueName
            // "Master Smith" gives Master Smith, where Name would stop at Master.
            if (const std::string_view value = NextToken(rest, "\""); !value.empty()) {
                entry.trueName = CutName(value);
            }
        } else if (EqualsNoCase(key, "Desc")) {
            entry.professionId = ToNumber<int32_t>(NextToken(rest, WordDelimiters));
        } else if (EqualsNoCase(key, "NameId")) {
            entry.nameId = ToNumber<int32_t>(NextToken(rest, WordDelimiters));
        } else if (EqualsNoCase(key, "DescId")) {
            entry.descId = ToNumber<int32_t>(NextToken(rest, WordDelimiters));
        } else if (EqualsNoCase(key, "TopLevel")) {
            if (EqualsNoCase(NextToken(rest, WordDelimiters), "true")) {
                entry.topLevel = 1;
            }
        } else if (EqualsNoCase(key, "Gump")) {
            entry.gumpBase = ToNumber<int32_t>(NextToken(rest, Blanks));
        } else if (EqualsNoCase(key, "Type")) {
            // Any other word, or none, makes the entry a profession.
            entry.isCategory = EqualsNoCase(NextToken(rest, Blanks), "Category") ? 1 : 0;
        } else if (EqualsNoCase(key, "Children")) {
            for (std::string_view child = NextToken(rest, ListDelimiters); !child.empty();
                 child = NextToken(rest, ListDelimiters)) {
                // The limit covers all Children lines of the block together.
                if (entry.children.size() >= ProfessionFileLimits::MaxChildren) {
                    Skip("too many children: the rest of the line is ignored");
                    break;
                }
                entry.children.push_back(CutName(child));
            }
        } else if (EqualsNoCase(key, "Skill")) {
            const std::string_view word = NextToken(rest, ListDelimiters);
            const int32_t skill = SkillIndexFromName(word);
            if (skill < 0) {
                // Never let an unknown word reach the create request as skill 0xFF.
                Skip("unknown skill: the line is ignored");
            } else if (entry.skills.size() >= ProfessionFileLimits::MaxSkills) {
                Skip("too many skills: the line is ignored");
            } else {
                // "Skill Magery 50" is stored as {25, 50}; a line without a number gets the value
                // 0.
                entry.skills.push_back(
                    {static_cast<int16_t>(skill), ToNumber<int16_t>(NextToken(rest, ListDelimiters))});
            }
        } else if (EqualsNoCase(key, "Stat")) {
            const std::string_view stat = NextToken(rest, ListDelimiters);
            // "Stat Str 45" sets str to 45 and a missing number sets 0; an unknown stat word
            // leaves all three stats alone.
            const auto value = ToNumber<int16_t>(NextToken(rest, ListDelimiters));
            if (EqualsNoCase(stat, "Str")) {
                entry.str = value;
            } else if (EqualsNoCase(stat, "Dex")) {
                entry.dex = value;
            } else if (EqualsNoCase(stat, "Int")) {
                entry.intel = value;
            }
        }
    }

    ProfessionEntries& entries_;
    void (*report_)(int32_t, const char*);
    int32_t number_ = 0;
    // The block being read until its End hands it to the list; held_ stays on it after that, so
    // that key lines before the next Begin still change it.
    std::unique_ptr<ProfessionEntry> current_;
    ProfessionEntry* held_ = nullptr;
    bool appended_ = false;
};

void ReportSkippedLine(int32_t line, const char* why) {
    ReportMessage("prof.txt line %d: %s", line, why);
}

} // namespace

ProfessionEntries& ProfessionList() {
    return ContextObject<ProfessionEntries>();
}

void ParseProfessionText(std::string_view text, ProfessionEntries& entries,
                         void (*report)(int32_t line, const char* why)) {
    Parser parser(entries, report);
    while (!text.empty()) {
        const size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        // remove_prefix must not go past the end, so a last line without a newline removes exactly
        // what is left.
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        // A longer line goes on as a further line.
        while (line.size() > ProfessionFileLimits::MaxLineLength) {
            // A line of 600 characters arrives as pieces of 254, 254 and 92, and the first token
            // of each piece is taken as its key.
            parser.Line(line.substr(0, ProfessionFileLimits::MaxLineLength));
            line.remove_prefix(ProfessionFileLimits::MaxLineLength);
        }
        parser.Line(line);
    }
    parser.Finish();
}

void LoadProfessionFile() {
    ProfessionEntries& list = ProfessionList();
    // A filled list is kept as it is, so entry pointers taken from it earlier are not invalidated
    // by a second load.
    if (!list.empty()) {
        return;
    }
    std::vector<uint8_t> bytes;
    // A result of 0 leaves the list empty, so the next call tries the file again.
    if (DataFile::ReadWhole("prof.txt", bytes, ProfessionFileLimits::MaxFileSize) == 0) {
        return;
    }
    ParseProfessionText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), list,
                        ReportSkippedLine);
}

// Compares name, not trueName. The list keeps ownership; the entry comes back changeable although
// the list is const, since constness does not reach through unique_ptr.
ProfessionEntry* FindProfession(const ProfessionEntries& entries, std::string_view name) {
    for (const auto& entry : entries) {
        if (EqualsNoCase(entry->name, name)) {
            return entry.get();
        }
    }
    return nullptr;
}

// A child name without an entry is skipped. Running this again over an unchanged list sets the
// same parents, so each new page can call it.
void LinkProfessionParents(ProfessionEntries& entries) {
    for (const auto& entry : entries) {
        for (const std::string& child : entry->children) {
            if (ProfessionEntry* found = FindProfession(entries, child)) {
                found->parent = entry.get();
            }
        }
    }
}

int32_t SkillIndexFromName(std::string_view word) {
    for (size_t i = 0; i < SkillWords.size(); ++i) {
        if (EqualsNoCase(word, SkillWords[i])) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

namespace {

// An entry without a Desc line has id 0, and of several entries with one id the first in file
// order is returned.
const ProfessionEntry* FindById(int32_t professionId) {
    for (const auto& entry : ProfessionList()) {
        if (entry->professionId == professionId) {
            return entry.get();
        }
    }
    return nullptr;
}

WideString Localised(int32_t id) {
    WideString text;
    GetCliloc(text, id, 1);
    return text;
}

} // namespace

WideString GetProfessionNameText(int32_t professionId) {
    if (professionId == -1) {
        return WideString(u"");
    }
    const ProfessionEntry* entry = FindById(professionId);
    return entry != nullptr ? Localised(entry->nameId) : WideString(u"");
}

// The texts for -1 and 0 are fixed and chosen before the list is searched, so an entry with id 0
// does not show its own descId. The button without an entry passes 0.
WideString GetProfessionDescriptionText(int32_t professionId) {
    if (professionId == -1) {
        return Localised(1061225);
    }
    if (professionId == 0) {
        return Localised(1061226);
    }
    const ProfessionEntry* entry = FindById(professionId);
    return entry != nullptr ? Localised(entry->descId) : WideString(u"");
}
