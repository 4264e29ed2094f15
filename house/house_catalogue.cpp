/*
 * Turns the house rule lists into designer pages: page counts, cell graphics, tooltips and feature
 * masks, and also searches back from a graphic to its entry. Walls, misc and roofs are looked up
 * by category and id, where category -1 asks for an overview of the categories; the other kinds
 * are looked up by id alone. The cell getters write into arrays the caller owns and return the
 * size of the page, not the number of cells that hold something. The lists themselves are only
 * read here.
 */
#include "house/house_designer_services.h"
#include "house/house_rule_lists.h"

#include <algorithm>

namespace {

using Cells = HouseDesigner::Cells;
constexpr int32_t Overview = -1;
constexpr size_t CellsPerPage = 16;
// The overview shows each category by its entry's fifth graphic.
constexpr size_t OverviewGraphicSlot = 4;

const std::vector<std::unique_ptr<HouseRuleEntry>>& EntriesOf(HouseRuleKind kind) {
    return TheHouseRuleLists().Of(kind).Entries();
}

// The first match in list order wins, so a later entry with the same category and id is not
// reached. The pointer refers to an entry the list still owns.
const HouseRuleEntry* FindEntry(HouseRuleKind kind, int32_t category, int32_t id) {
    for (const auto& entry : EntriesOf(kind)) {
        if (entry->category == category && entry->id == id) {
            return entry.get();
        }
    }
    return nullptr;
}

// Ignores the category, so it suits only the kinds whose pages are told apart by id alone.
const HouseRuleEntry* FindEntryById(HouseRuleKind kind, int32_t id) {
    for (const auto& entry : EntriesOf(kind)) {
        if (entry->id == id) {
            return entry.get();
        }
    }
    return nullptr;
}

// Overview pages come in groups of 16 entries that stand for a category. Entries of category -1
// add a page each as well (walls always, misc and roof only without a tooltip), as the files were
// never meant to hold them.
int32_t CountPages(HouseRuleKind kind, int32_t category) {
    int32_t pages = 0;
    int32_t overviewEntries = 0;
    for (const auto& entry : EntriesOf(kind)) {
        if (category == Overview && entry->tooltip != 0) {
            // A page starts at entries 0, 16, 32 and so on: 16 entries with a tooltip give one
            // page, 17 give two.
            if (overviewEntries % CellsPerPage == 0) {
                ++pages;
            }
            ++overviewEntries;
            if (kind != HouseRuleKind::Walls) {
                continue;
            }
        }
        // Within a real category each entry is a page of its own, so three entries make three
        // pages.
        if (entry->category == category) {
            ++pages;
        }
    }
    return pages;
}

int32_t FillOverview(HouseRuleKind kind, int32_t page, Cells& graphics, Cells* tooltips) {
    // A page outside the range shows the first one instead, which also keeps the cast below from
    // seeing a negative number.
    if (page < 0 || page >= CountPages(kind, Overview)) {
        page = 0;
    }
    // Page 2 skips 32 entries. Only entries with a tooltip are counted off, the same ones
    // CountPages groups by 16.
    size_t toSkip = static_cast<size_t>(page) * CellsPerPage;
    size_t cell = 0;
    for (const auto& entry : EntriesOf(kind)) {
        if (entry->tooltip == 0) {
            continue;
        }
        if (toSkip > 0) {
            --toSkip;
            continue;
        }
        if (cell == CellsPerPage) {
            break;
        }
        graphics[cell] = entry->graphics[OverviewGraphicSlot];
        if (tooltips != nullptr) {
            (*tooltips)[cell] = entry->tooltip;
        }
        ++cell;
    }
    // The full page size even when the last page is short. Cells after the last entry are not
    // written and keep what the caller had in them.
    return static_cast<int32_t>(CellsPerPage);
}

int32_t FillEntry(const HouseRuleEntry* entry, size_t count, Cells& graphics, int32_t& featureMask) {
    // A missing entry gives a blank page instead of an error: zero graphics and no feature bits.
    // Cells from count onwards keep their old values.
    for (size_t cell = 0; cell < count; ++cell) {
        graphics[cell] = entry != nullptr ? entry->graphics[cell] : 0;
    }
    featureMask = entry != nullptr ? entry->featureMask : 0;
    return static_cast<int32_t>(count);
}

void ApplyWallAlternates(const HouseRuleEntry& entry, Cells& graphics) {
    const auto& a = entry.alternates;
    auto replace = [&graphics](size_t cell, int32_t alternate) {
        if (alternate != 0) {
            graphics[cell] = alternate;
        }
    };
    // The first alternate decides the layout. Alternates 10, 11, 12, 13, 14, 15 put 10, 11, 14 in
    // cells 0 to 2 and 12, 13, 15 in cells 4 to 6. With a first alternate of 0, only cells 1 and 5
    // can change. A zero alternate keeps the normal graphic, and cells 3 and 7 are never replaced.
    if (a[0] != 0) {
        replace(0, a[0]);
        replace(1, a[1]);
        replace(2, a[4]);
        replace(4, a[2]);
        replace(5, a[3]);
        replace(6, a[5]);
    } else {
        replace(1, a[1]);
        replace(5, a[2]);
    }
}

// Both ends are included: cells 6 to 7 from 1070680 get 1070680 and 1070681.
void SetRange(Cells& tooltips, size_t first, size_t last, int32_t firstNumber) {
    for (size_t cell = first; cell <= last; ++cell) {
        tooltips[cell] = firstNumber + static_cast<int32_t>(cell - first);
    }
}

// How many graphic slots of an entry of the kind a piece may be found in.
size_t SearchedSlots(HouseRuleKind kind) {
    // These match the counts given to FillEntry for each kind, so the two should change together.
    return kind == HouseRuleKind::Walls || kind == HouseRuleKind::Doors || kind == HouseRuleKind::Misc ? 8
                                                                                                       : 16;
}

bool HoldsGraphic(const HouseRuleEntry& entry, size_t slots, int32_t graphic) {
    return std::find(entry.graphics.begin(), entry.graphics.begin() + static_cast<ptrdiff_t>(slots),
                     graphic) != entry.graphics.begin() + static_cast<ptrdiff_t>(slots);
}

bool HasCategory(HouseRuleKind kind) {
    return kind == HouseRuleKind::Walls || kind == HouseRuleKind::Misc || kind == HouseRuleKind::Roof;
}

} // namespace

int32_t HouseDesigner::CountWallPages(int32_t category) {
    return CountPages(HouseRuleKind::Walls, category);
}

// pageOrId is a page number in the overview and an entry's id otherwise. The overview leaves
// featureMask as it was, and a normal page leaves the tooltips as they were.
int32_t HouseDesigner::GetWallCells(int32_t category, int32_t pageOrId, bool alternates, Cells& graphics,
                                    int32_t& featureMask, Cells* tooltips) {
    if (category == Overview) {
        return FillOverview(HouseRuleKind::Walls, pageOrId, graphics, tooltips);
    }
    const HouseRuleEntry* entry = FindEntry(HouseRuleKind::Walls, category, pageOrId);
    const int32_t count = FillEntry(entry, 8, graphics, featureMask);
    // Comes after FillEntry, because the alternates overwrite only some of the cells it has
    // filled.
    if (alternates && entry != nullptr) {
        ApplyWallAlternates(*entry, graphics);
    }
    return count;
}

int32_t HouseDesigner::CountMiscPages(int32_t category) {
    return CountPages(HouseRuleKind::Misc, category);
}

// Works as GetWallCells does, but without alternates.
int32_t HouseDesigner::GetMiscCells(int32_t category, int32_t pageOrId, Cells& graphics, int32_t& featureMask,
                                    Cells* tooltips) {
    if (category == Overview) {
        return FillOverview(HouseRuleKind::Misc, pageOrId, graphics, tooltips);
    }
    return FillEntry(FindEntry(HouseRuleKind::Misc, category, pageOrId), 8, graphics, featureMask);
}

int32_t HouseDesigner::CountRoofPages(int32_t category) {
    return CountPages(HouseRuleKind::Roof, category);
}

int32_t HouseDesigner::GetRoofCells(int32_t category, int32_t pageOrId, Cells& graphics, int32_t& featureMask,
                                    Cells& tooltips) {
    if (category == Overview) {
        return FillOverview(HouseRuleKind::Roof, pageOrId, graphics, &tooltips);
    }
    // Roofs have tooltips on normal pages too, so the array is required here, while walls and misc
    // accept a null pointer.
    GetRoofTooltips(category, pageOrId, tooltips);
    return FillEntry(FindEntry(HouseRuleKind::Roof, category, pageOrId), 16, graphics, featureMask);
}

// Writes only the cells that have a text. The rest, and the whole array for an unknown category or
// id, keep their old values.
void HouseDesigner::GetRoofTooltips(int32_t category, int32_t id, Cells& tooltips) {
    const bool steep = category == 6 || category == 7;
    const bool tiled = category >= 8 && category <= 13;
    // Categories 14 and 15 share the first page of this group, but have a second page of their
    // own, handled in the last branch.
    const bool flat = (category >= 0 && category <= 5) || category == 14 || category == 15;
    if (steep && id == 0) {
        // Two ranges are needed because 1070651 is left out: cell 10 gets 1070650 and cell 11 gets
        // 1070652.
        SetRange(tooltips, 0, 10, 1070640);
        SetRange(tooltips, 11, 15, 1070652);
    } else if (steep && id == 1) {
        SetRange(tooltips, 0, 2, 1070657);
    } else if (tiled && id == 0) {
        SetRange(tooltips, 0, 5, 1070660);
        SetRange(tooltips, 6, 7, 1070680);
        SetRange(tooltips, 8, 15, 1070666);
    } else if (tiled && id == 1) {
        SetRange(tooltips, 2, 4, 1070674);
        SetRange(tooltips, 10, 12, 1070677);
    } else if (flat && id == 0) {
        SetRange(tooltips, 0, 14, 1070640);
    } else if ((category == 14 || category == 15) && id == 1) {
        SetRange(tooltips, 1, 4, 1070656);
        SetRange(tooltips, 5, 6, 1070682);
        SetRange(tooltips, 9, 13, 1070684);
        // Carries on the range above, which ends with 1070688 in cell 13.
        if (category == 15) {
            tooltips[14] = 1070689;
        }
    }
}

int32_t HouseDesigner::CountStairEntries() {
    return static_cast<int32_t>(EntriesOf(HouseRuleKind::Stairs).size());
}

int32_t HouseDesigner::GetStairCells(int32_t id, Cells& values, int32_t mode, int32_t& featureMask) {
    // Cleared first, since neither mode fills every cell.
    values.fill(0);
    const HouseRuleEntry* entry = FindEntryById(HouseRuleKind::Stairs, id);
    featureMask = entry != nullptr ? entry->featureMask : 0;
    // The feature mask is already set here, so an unknown mode gives blank cells together with the
    // entry's own mask.
    if (entry == nullptr || mode > 1 || mode < 0) {
        return static_cast<int32_t>(CellsPerPage);
    }
    if (mode == 0) {
        // Graphics 0 to 3 go to cells 4 to 7, and graphics 4 to 7 to cells 10 to 13. Direction 2,
        // for example, fills cells 6 and 12. Cells 0 to 3, 8 and 9 stay empty.
        for (size_t direction = 0; direction < 4; ++direction) {
            values[4 + direction] = entry->graphics[direction];
            values[10 + direction] = entry->graphics[4 + direction];
        }
        values[14] = entry->graphics[HouseRuleEntry::StairBlockSlot];
        // Shows the first graphic a second time; it is also in cell 4.
        values[15] = entry->graphics[0];
    } else {
        // The multis take the same cells as the first four graphics of mode 0, so a cell number
        // from that page also finds its multi.
        for (size_t block = 0; block < 4; ++block) {
            values[4 + block] = entry->stairMultis[block];
        }
    }
    return static_cast<int32_t>(CellsPerPage);
}

// Cell 5 gives the entry's second multi. A cell outside 4 to 7 or an unknown id gives 0.
int32_t HouseDesigner::GetStairMulti(int32_t cell, int32_t id) {
    if (cell < 0 || cell >= static_cast<int32_t>(CellsPerPage)) {
        return 0;
    }
    Cells multis{};
    int32_t featureMask = 0;
    GetStairCells(id, multis, 1, featureMask);
    return multis[static_cast<size_t>(cell)];
}

int32_t HouseDesigner::GetEntryCells(int32_t id, int32_t kind, Cells& graphics, int32_t& featureMask) {
    switch (static_cast<HouseRuleKind>(kind)) {
    case HouseRuleKind::Floors:
    case HouseRuleKind::Stairs:
    case HouseRuleKind::Teleporters:
        // Graphics are copied in slot order, so stairs come out in a different arrangement from
        // that of GetStairCells.
        return FillEntry(FindEntryById(static_cast<HouseRuleKind>(kind), id), 16, graphics, featureMask);
    case HouseRuleKind::Doors:
        return FillEntry(FindEntryById(HouseRuleKind::Doors, id), 8, graphics, featureMask);
    // Walls, misc and roofs cannot be found by id alone, so they give eight blank cells here, as
    // does an unknown number.
    default:
        return FillEntry(nullptr, 8, graphics, featureMask);
    }
}

int32_t HouseDesigner::CountEntries(int32_t kind) {
    switch (static_cast<HouseRuleKind>(kind)) {
    case HouseRuleKind::Floors:
    case HouseRuleKind::Doors:
    case HouseRuleKind::Stairs:
    case HouseRuleKind::Teleporters:
        return static_cast<int32_t>(EntriesOf(static_cast<HouseRuleKind>(kind)).size());
    // Kinds with categories have their own count functions, which take the category.
    default:
        return 0;
    }
}

// Page 16 passes both this test and the next one.
bool HouseDesigner::IsDoorPage16To18(int32_t page) {
    return page >= 16 && page <= 18;
}

bool HouseDesigner::IsDoorPage15Or16(int32_t page) {
    return page == 15 || page == 16;
}

// The first match wins, by kind number and then by list order. When nothing is found, none of the
// outputs is written.
bool HouseDesigner::FindRuleEntryOfGraphic(int32_t graphic, int32_t& kind, int32_t& category, int32_t& id,
                                           bool& alternate) {
    for (int32_t number = 1; number <= 7; ++number) {
        const auto ruleKind = static_cast<HouseRuleKind>(number);
        for (const auto& entry : EntriesOf(ruleKind)) {
            bool found = HoldsGraphic(*entry, SearchedSlots(ruleKind), graphic);
            bool viaAlternate = false;
            // Alternates are tried after the entry's own graphics but before the next entry, so an
            // earlier wall's alternate wins over a later wall's own graphic.
            if (!found && ruleKind == HouseRuleKind::Walls) {
                viaAlternate = std::find(entry->alternates.begin(), entry->alternates.end(), graphic) !=
                               entry->alternates.end();
                found = viaAlternate;
            }
            if (!found) {
                continue;
            }
            kind = number;
            id = entry->id;
            // For the other kinds category keeps the value the caller passed in.
            if (HasCategory(ruleKind)) {
                category = entry->category;
            }
            alternate = viaAlternate;
            return true;
        }
    }
    return false;
}

bool HouseDesigner::IsDoorOrTeleporter(int32_t graphic) {
    for (const auto& entry : EntriesOf(HouseRuleKind::Doors)) {
        // The 8 here and the 16 below repeat what SearchedSlots gives for these two kinds.
        if (HoldsGraphic(*entry, 8, graphic)) {
            return true;
        }
    }
    for (const auto& entry : EntriesOf(HouseRuleKind::Teleporters)) {
        if (HoldsGraphic(*entry, 16, graphic)) {
            return true;
        }
    }
    return false;
}

// Returns 0 for the block, the slot number plus one for a direction (slot 2 gives 3), and -1 when
// no entry matches. Graphics 4 to 7, which GetStairCells also shows, are not tested as directions.
int32_t HouseDesigner::GetStairDirection(int32_t graphic) {
    for (const auto& entry : EntriesOf(HouseRuleKind::Stairs)) {
        // Tested before the directions, so a graphic in both places of one entry counts as the
        // block.
        if (entry->graphics[HouseRuleEntry::StairBlockSlot] == graphic) {
            return 0;
        }
        for (size_t direction = 0; direction < 4; ++direction) {
            if (entry->graphics[direction] == graphic) {
                return static_cast<int32_t>(direction) + 1;
            }
        }
    }
    return -1;
}
