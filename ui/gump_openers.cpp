#include "ui/gump_openers.h"

#include <unordered_map>

namespace {

struct OpenerTable {
    std::unordered_map<int32_t, GumpOpener> byId;
    GumpOpener container = nullptr;
};

OpenerTable& Openers() {
    static OpenerTable table;
    return table;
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
