#pragma once

// Every hook table of the program is kept here, so that one call puts them all back to empty (a
// test's fresh start). A table registers itself the first time it is asked for; one never asked for
// is still empty.
void RegisterHookTableReset(void (*reset)());
// Every registered table back to its empty value.
void ResetHookTables();

// The one table of its type. Each table's accessor returns this.
template <class Table> Table& HookTable() {
    static Table table;
    [[maybe_unused]] static const bool registered = (RegisterHookTableReset([] { table = Table{}; }), true);
    return table;
}
