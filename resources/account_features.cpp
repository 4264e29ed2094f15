#include "resources/account_features.h"

namespace {

constexpr int32_t KindWithoutFeatureBit = 3;

} // namespace

AccountFeatureHooks& TheAccountFeatureHooks() {
    static AccountFeatureHooks hooks;
    return hooks;
}

bool AccountFeatures::IsEnabled(int32_t kind) {
    if (auto hook = TheAccountFeatureHooks().isEnabled) {
        return hook(kind);
    }
    return kind == KindWithoutFeatureBit;
}

uint32_t AccountFeatures::CharacterListFlags() {
    if (auto hook = TheAccountFeatureHooks().characterListFlags) {
        return hook();
    }
    return 0;
}
