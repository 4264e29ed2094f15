#pragma once

#include "core/hook_tables.h"

#include <type_traits>
#include <utility>

// A lower floor's call up through one of its hook tables, named by the member alone: the table is
// the one HookTable<Table>() keeps. An empty hook is a floor above that is not there (a test of the
// lower floor, or a start-up that has not filled it yet), and the call answers as if nothing
// happened. The arguments take the hook's own parameter types, as in a call of a plain function: a braced
// list or a value that converts is passed as it would be to the hook itself.

// The hook's answer, or the value-initialised result (false, 0, null, an empty value) when it is
// empty.
template <class Table, class Result, class... Parameters>
Result CallHook(Result (*Table::*member)(Parameters...), std::type_identity_t<Parameters>... arguments) {
    if (auto hook = HookTable<Table>().*member) {
        return hook(std::forward<Parameters>(arguments)...);
    }
    if constexpr (!std::is_void_v<Result>) {
        return Result{};
    }
}

// The hook's answer, or `fallback` when it is empty: for hooks whose "nothing there" is not the
// zero of their type.
template <class Table, class Result, class... Parameters>
Result CallHookOr(std::type_identity_t<Result> fallback, Result (*Table::*member)(Parameters...),
                  std::type_identity_t<Parameters>... arguments) {
    if (auto hook = HookTable<Table>().*member) {
        return hook(std::forward<Parameters>(arguments)...);
    }
    return fallback;
}
