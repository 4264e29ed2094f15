#pragma once

// Every hook table and every context object of the program is kept here, so that one call gives a
// test a fresh process state. A table or object registers itself the first time it is asked for; one
// never asked for is still as it was made.
void RegisterHookTableReset(void (*reset)());
// Every registered table back to its empty value.
void ResetHookTables();

void RegisterContextObjectReset(void (*reset)());
// Every registered context object reset, the one first asked for last (a later object may still
// refer to an earlier one while it resets), then every hook table emptied: the hooks that delete
// what an object held are still there while it resets.
void ResetProcessState();

// The one table of its type. Each table's accessor returns this.
template <class Table> Table& HookTable() {
    static Table table;
    [[maybe_unused]] static const bool registered = (RegisterHookTableReset([] { table = Table{}; }), true);
    return table;
}

// A context object's own Reset(), or a freshly made one when it has none.
template <class Object> void ResetContextObject(Object& object) {
    if constexpr (requires { object.Reset(); }) {
        object.Reset();
    } else {
        object = Object{};
    }
}

// The one context object of its type. Each object's accessor returns this.
template <class Object> Object& ContextObject() {
    static Object object;
    [[maybe_unused]] static const bool registered =
        (RegisterContextObjectReset([] { ResetContextObject(object); }), true);
    return object;
}
