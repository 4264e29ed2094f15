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

// A context object's own Reset(), or a freshly made one when it has none.
template <class Object> void ResetContextObject(Object& object) {
    if constexpr (requires { object.Reset(); }) {
        object.Reset();
    } else {
        object = Object{};
    }
}

// One value of its type, made at first use and registered with the reset that returns it to its
// first state. Made and registered under one guard, so that the accessor, which hot loops call,
// checks a single flag.
template <class Value, void (*Register)(void (*)()), void (*ResetValue)(Value&)> struct RegisteredValue {
    RegisteredValue() {
        Register([] { ResetValue(Instance().value); });
    }
    static RegisteredValue& Instance() {
        static RegisteredValue holder;
        return holder;
    }
    Value value;
};

template <class Table> void EmptyHookTable(Table& table) {
    table = Table{};
}

// The one table of its type. Each table's accessor returns this.
template <class Table> Table& HookTable() {
    return RegisteredValue<Table, RegisterHookTableReset, EmptyHookTable<Table>>::Instance().value;
}

// The one context object of its type. Each object's accessor returns this.
template <class Object> Object& ContextObject() {
    return RegisteredValue<Object, RegisterContextObjectReset, ResetContextObject<Object>>::Instance().value;
}
