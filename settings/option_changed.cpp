/*
 * Tells subscribers that an option has a new value, through one event per row and one event shared
 * by the whole table. The caller takes ValueBefore, stores the new value and then calls
 * TellOptionChanged, which compares the kept value with the current one. The overloads for member
 * pointers find the row of the live variable and end in the overload that takes a row.
 */
#include "settings/option_changed.h"

#include "core/ascii_case.h"
#include "core/hook_tables.h"
#include "settings/option_rows.h"

#include <vector>

namespace {

struct OptionRowChanged : Event<const OptionChangedNote&> {};

// One event per option row, in the order of the rows; made whole at first use, so that no event
// moves while it is told.
struct OptionRowEvents {
    std::vector<OptionRowChanged> rows = std::vector<OptionRowChanged>(OptionRows().size());
};

OptionRowChanged& EventOfRow(const OptionRow& row) {
    // The distance from the first row is the index, so row has to be an element of OptionRows()
    // itself; a copy would give a meaningless index.
    return HookTable<OptionRowEvents>().rows[static_cast<size_t>(&row - OptionRows().data())];
}

bool Differs(const OptionRow& row, const OptionValueBefore& before) {
    if (row.text != nullptr) {
        return !EqualsNoCase((TheOptionValues().*row.text).data(), before.text.data());
    }
    if (row.type == OptionType::Bool || row.type == OptionType::NextStartBool) {
        // EffectiveValue takes a next-start choice into account, so a new choice counts as a
        // difference even while the flag stays the same.
        return EffectiveValue(row) != before.flag;
    }
    return NumberOf(row) != before.number;
}

} // namespace

OptionChangedEvent& OptionChanged() {
    return HookTable<OptionChangedEvent>();
}

void OnOptionChanged(const OptionRow& row, OptionChangedHandler handler) {
    EventOfRow(row).Subscribe(std::move(handler));
}

void OnOptionChanged(bool OptionValues::*option, OptionChangedHandler handler) {
    OnOptionChanged(OptionRowOf(TheOptionValues().*option), std::move(handler));
}

void OnOptionChanged(int32_t OptionValues::*option, OptionChangedHandler handler) {
    OnOptionChanged(OptionRowOf(TheOptionValues().*option), std::move(handler));
}

void OnOptionChanged(std::array<char, 512> OptionValues::*option, OptionChangedHandler handler) {
    OnOptionChanged(OptionRowOf(TheOptionValues().*option), std::move(handler));
}

OptionValueBefore ValueBefore(const OptionRow& row) {
    OptionValueBefore before;
    // Fills the one field that Differs reads for this kind of row; the branches of the two
    // functions must stay alike.
    if (row.text != nullptr) {
        before.text = TheOptionValues().*row.text;
    } else if (row.type == OptionType::Bool || row.type == OptionType::NextStartBool) {
        before.flag = EffectiveValue(row);
    } else {
        before.number = NumberOf(row);
    }
    return before;
}

void TellOptionChanged(const OptionRow& row, OptionSource source, const OptionValueBefore& before) {
    // Subscribers are told even when nothing differs. The comparison is made before the first
    // handler runs, so a handler that sets the option again does not alter this note.
    EventOfRow(row).Emit({.source = source, .valueDiffers = Differs(row, before)});
    OptionChanged().Emit(row, source);
}
