#include "core/call_hook.h"
#include "core/hook_tables.h"
#include "shell/hook_installation.h"
#include "testkit/source_tree.h"
#include "ui/desktop_participant.h"
#include "view/world_view_frame.h"
#include "world/play_state.h"
#include "world/world_view_requests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

const std::filesystem::path SourceRoot = QX_SOURCE_ROOT;

// The hooks that the program's own start-up may leave empty, each with why. Everything else a floor
// declares and calls must be filled by the program, not only by a test's fixture.
const std::map<std::string, std::string> HooksLeftEmpty = {
    {"ChatLines.redrawSpeechEntry", "filled when start-up makes the speech line, a step after the hooks"},
    {"MessengerOutboxHooks", "a test's stand-in for the messaging socket: empty, the lines go to the socket"},
};

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The program's own sources: not the tests, the test kit, the fuzz targets or the benchmarks.
std::vector<std::string> ProgramSources() {
    return SourceTreeFiles(SourceRoot, [](const std::string& relative) {
        for (const char* outside : {"tests/", "testkit/", "fuzz/", "bench/"}) {
            if (relative.starts_with(outside))
                return false;
        }
        return relative.ends_with(".h") || relative.ends_with(".cpp");
    });
}

// Every hook table a program source asks HookTable<> for, with the names of its members in the
// order they are declared.
std::map<std::string, std::vector<std::string>> DeclaredHookTables() {
    std::map<std::string, std::string> texts;
    for (const auto& relative : ProgramSources())
        texts[relative] = ReadText(SourceRoot / relative);
    std::set<std::string> names;
    const std::regex asked(R"(HookTable<(\w+)>\(\))");
    for (const auto& [path, text] : texts) {
        for (auto it = std::sregex_iterator(text.begin(), text.end(), asked); it != std::sregex_iterator();
             ++it)
            names.insert((*it)[1]);
    }
    names.erase("Table");
    std::map<std::string, std::vector<std::string>> tables;
    const std::regex member(R"(\(\*\s*(\w+)\)|(\w+)\s*(?:=[^;]*)?$)");
    for (const auto& name : names) {
        for (const auto& [path, text] : texts) {
            const std::string opening = "struct " + name + " {";
            const auto start = text.find(opening);
            if (!path.ends_with(".h") || start == std::string::npos)
                continue;
            const auto end = text.find("\n};", start);
            std::string body = text.substr(start + opening.size(), end - start - opening.size());
            body = std::regex_replace(body, std::regex(R"(//[^\n]*)"), "");
            std::vector<std::string> members;
            std::stringstream declarations(body);
            for (std::string declaration; std::getline(declarations, declaration, ';');) {
                std::smatch found;
                const auto trimmed = std::regex_replace(declaration, std::regex(R"(^\s+|\s+$)"), "");
                if (!trimmed.empty() && std::regex_search(trimmed, found, member))
                    members.push_back(found[1].matched ? found[1].str() : found[2].str());
            }
            tables[name] = members;
        }
    }
    return tables;
}

// The type's own name from the compiler's spelling of it: "19Name" in the global namespace, or
// "N12_GLOBAL__N_14NameE" and the like inside a namespace, whose last part is the name.
std::string PlainTypeName(const char* spelled) {
    std::string_view rest = spelled;
    const bool nested = rest.starts_with('N');
    if (nested)
        rest.remove_prefix(1);
    std::string last;
    while (!rest.empty() && std::isdigit(static_cast<unsigned char>(rest.front()))) {
        size_t length = 0;
        while (!rest.empty() && std::isdigit(static_cast<unsigned char>(rest.front()))) {
            length = length * 10 + static_cast<size_t>(rest.front() - '0');
            rest.remove_prefix(1);
        }
        last = std::string(rest.substr(0, length));
        rest.remove_prefix(std::min(length, rest.size()));
        if (!nested)
            break;
    }
    return last;
}

// "Table.member" for each pointer-sized slot of the table that holds nothing.
std::vector<std::string> EmptySlots(const HookTableBytes& table, const std::string& name,
                                    const std::vector<std::string>& members) {
    std::vector<std::string> empty;
    const std::size_t slots = table.size / sizeof(void*);
    for (std::size_t slot = 0; slot < slots; ++slot) {
        bool filled = false;
        for (std::size_t byte = 0; byte < sizeof(void*); ++byte)
            filled = filled || table.bytes[slot * sizeof(void*) + byte] != std::byte{0};
        if (filled)
            continue;
        const bool named = members.size() == slots;
        empty.push_back(name + "." + (named ? members[slot] : "#" + std::to_string(slot)));
    }
    return empty;
}

TEST(HookInstallation, TheProgramsOwnStartUpFillsEveryHookItCalls) {
    ResetProcessState();
    InstallHooks();

    const auto declared = DeclaredHookTables();
    ASSERT_GT(declared.size(), 20u) << "the scan of the sources found too few hook tables to be right";
    std::set<std::string> askedFor;
    std::vector<std::string> empty;
    for (const auto& table : RecordedHookTables()) {
        const std::string name = PlainTypeName(table.typeName);
        const auto found = declared.find(name);
        if (found == declared.end())
            continue;
        askedFor.insert(name);
        // Events and tables holding more than plain hooks are joined where they are used.
        if (table.bytes == nullptr)
            continue;
        for (auto& slot : EmptySlots(table, name, found->second))
            empty.push_back(slot);
    }
    // A table that nobody asked for yet is empty as a whole.
    for (const auto& [name, members] : declared) {
        if (!askedFor.contains(name))
            empty.push_back(name);
    }

    std::vector<std::string> unexplained;
    for (const auto& slot : empty) {
        if (!HooksLeftEmpty.contains(slot))
            unexplained.push_back(slot);
    }
    std::string listed;
    for (const auto& slot : unexplained)
        listed += "\n    " + slot;
    EXPECT_TRUE(unexplained.empty()) << unexplained.size()
                                     << " hooks the program calls and leaves empty:" << listed;

    for (const auto& [slot, reason] : HooksLeftEmpty) {
        EXPECT_FALSE(reason.empty()) << slot;
        const bool stillEmpty = std::find(empty.begin(), empty.end(), slot) != empty.end();
        EXPECT_TRUE(stillEmpty || !declared.contains(slot.substr(0, slot.find('.'))))
            << slot << " is filled now: take it off the list of hooks left empty";
    }
    ResetProcessState();
}

// Every window family and floor that keeps something with the desktop layout joins it at start-up.
TEST(HookInstallation, TheProgramsOwnStartUpJoinsEveryDesktopParticipant) {
    ResetProcessState();
    InstallHooks();
    std::set<std::string_view> joined;
    for (const DesktopParticipant* participant : DesktopParticipants())
        joined.insert(participant->Name());
    EXPECT_EQ(joined,
              (std::set<std::string_view>{"chat", "game windows", "house designs", "macros", "messenger"}));
    EXPECT_EQ(DesktopParticipants().size(), joined.size()) << "each joins once";
    ResetProcessState();
}

// The player's walk holds still from the death packet through the last pass of the fade.
TEST(HookInstallation, TheWalkWaitsWhileTheDeathFadeRuns) {
    ResetProcessState();
    InstallHooks();
    struct Case {
        const char* when;
        bool requested;
        int32_t pass;
        bool frozen;
    };
    for (const Case& test : {Case{"no fade", false, 0, false}, Case{"the death packet came", true, 0, true},
                             Case{"the fade's fifth pass", false, 5, true}}) {
        ThePlayState().DeathFadeActive = test.requested;
        TheWorldViewFrame().DeathFadeCounter = test.pass;
        EXPECT_EQ(CallHook(&WorldViewRequests::isViewFrozen), test.frozen) << test.when;
    }
    ResetProcessState();
}

} // namespace
