#pragma once

#include <cstddef>
#include <type_traits>
#include <typeinfo>
#include <vector>

// Every hook table and every context object of the program is kept here, so that one call gives a
// test a fresh process state. A table or object registers itself the first time it is asked for; one
// never asked for is still as it was made.
void RegisterHookTableReset(void (*reset)());

// A hook table as start-up left it: its type's name as the compiler spells it and, for a table of
// plain hooks (function pointers), its bytes, where an empty hook is a null pointer; null for any
// other table. Kept so that a test can ask which hooks the program's own start-up left empty.
struct HookTableBytes {
    const char* typeName;
    const std::byte* bytes;
    std::size_t size;
};
void RecordHookTableBytes(HookTableBytes table);
// Every hook table asked for so far.
std::vector<HookTableBytes> RecordedHookTables();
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

// A hook table made at first use and recorded with the reset that empties it.
template <class Table> struct RegisteredHookTable {
    RegisteredHookTable() {
        RegisterHookTableReset([] { EmptyHookTable(Instance().table); });
        if constexpr (std::is_trivially_copyable_v<Table>) {
            RecordHookTableBytes(
                {typeid(Table).name(), reinterpret_cast<const std::byte*>(&table), sizeof(Table)});
        } else {
            RecordHookTableBytes({typeid(Table).name(), nullptr, 0});
        }
    }
    static RegisteredHookTable& Instance() {
        static RegisteredHookTable holder;
        return holder;
    }
    Table table;
};

// The one table of its type. Each table's accessor returns this.
template <class Table> Table& HookTable() {
    return RegisteredHookTable<Table>::Instance().table;
}

// The one context object of its type. Each object's accessor returns this.
template <class Object> Object& ContextObject() {
    return RegisteredValue<Object, RegisterContextObjectReset, ResetContextObject<Object>>::Instance().value;
}
