#include "ui/gump_openers.h"

#include "core/hook_tables.h"

#include <unordered_map>

namespace {

struct OpenerTable {
    std::unordered_map<int32_t, GumpOpener> byId;
    GumpOpener container = nullptr;
};

// Filled at start-up by the floors that own the windows, like a hook table, and emptied with them.
OpenerTable& Openers() {
    return HookTable<OpenerTable>();
}

} // namespace

void RegisterGumpOpener(int32_t gumpId, GumpOpener opener) {
    Openers().byId[gumpId] = opener;
}

void RegisterContainerGumpOpener(GumpOpener opener) {
    Openers().container = opener;
}

GumpOpener FindGumpOpener(int32_t gumpId) {
    const auto found = Openers().byId.find(gumpId);
    return found != Openers().byId.end() ? found->second : nullptr;
}

GumpOpener FindContainerGumpOpener() {
    return Openers().container;
}

void ClearGumpOpeners() {
    Openers() = OpenerTable{};
}
