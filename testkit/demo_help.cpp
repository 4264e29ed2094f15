/*
 * Supplies the help topics in two halves that meet only through string numbers: one function puts
 * the texts into the string table, the other writes the index that refers to them. Both compute
 * the numbers with the same formula, so a new topic needs an entry in the table and a line in the
 * index.
 */
#include "testkit/demo_help.h"

#include "testkit/file_bytes.h"
#include "testkit/help_index_writer.h"

namespace testkit {

namespace {

// The house designer's help button opens this topic.
constexpr int32_t HouseDesignTopic = 143;

struct DemoTopic {
    int32_t id;
    const char* title;
    const char* keywords;
    const char* body;
};

constexpr DemoTopic Topics[] = {
    {1, "Getting Started", "begin start new",
     "Walk with the mouse, speak by typing and press Enter. "
     "The menu bar at the top opens your windows."},
    {2, "Spells", "magic cast book reagents",
     "Open your spellbook from your backpack. Double-click a "
     "spell to cast it; drag one out to make an icon."},
    {3, "Weapon Abilities", "combat special weapon",
     "Every weapon has two abilities. Click an "
     "ability icon to make it ready; click it again to stop."},
    {4, "Shopping", "vendor buy sell gold",
     "Say buy near a vendor. Double-click goods to put them on "
     "the bill, then sign it."},
    {5, "Tips", "tip notice", "Tips arrive when you log in. Tick the box to stop them."},
    {HouseDesignTopic, "Designing Your House", "house design build wall floor roof stairs",
     "Choose a piece in the designer's gallery and click where it goes. The buttons on the right "
     "choose the floor you build on; Commit, on the commands page, makes the design your house's own."},
};

constexpr uint32_t FirstString = 1078000;

// Each topic owns three numbers in a row: title, keywords, body. Topic 1 has 1078003 to 1078005
// and topic 143 starts at 1078000 + 429 = 1078429, so distinct ids cannot collide.
uint32_t StringOf(int32_t topic, uint32_t part) {
    return FirstString + static_cast<uint32_t>(topic) * 3 + part;
}

} // namespace

void AddDemoHelpStrings(std::map<int32_t, std::string>& strings) {
    for (const DemoTopic& topic : Topics) {
        strings[static_cast<int32_t>(StringOf(topic.id, 0))] = topic.title;
        strings[static_cast<int32_t>(StringOf(topic.id, 1))] = topic.keywords;
        strings[static_cast<int32_t>(StringOf(topic.id, 2))] = topic.body;
    }
    // These two have fixed numbers outside the topics' range.
    strings[3010007] = "Related Topics";
    strings[3010011] = "No topics match your search.";
}

void WriteDemoHelpIndex(const std::filesystem::path& folder) {
    // The related ids are not checked against the table. Topic 5 is the one left unlisted, though
    // it still has its strings and its own related topic.
    const auto line = [](int32_t id, bool listed, std::vector<int32_t> related) {
        return HelpIndexLine{id,     StringOf(id, 0),   StringOf(id, 1), StringOf(id, 2),
                             listed, std::move(related)};
    };
    WriteText(folder / "helpindx.dat",
              EncodeHelpIndex({line(1, true, {2, 3, 4}), line(2, true, {3}), line(3, true, {2}),
                               line(4, true, {}), line(5, false, {1}), line(HouseDesignTopic, true, {1})}));
}

} // namespace testkit
