#include "settings/session_facts.h"

namespace {

constinit SessionFactsSource source;

const char* TextOf(const char* (*read)()) {
    const char* text = read != nullptr ? read() : nullptr;
    return text != nullptr ? text : "";
}

} // namespace

SessionFactsSource SetSessionFactsSource(const SessionFactsSource& facts) {
    const SessionFactsSource previous = source;
    source = facts;
    return previous;
}

const char* SessionAccountName() {
    return TextOf(source.accountName);
}

const char* SessionShardName() {
    return TextOf(source.shardName);
}

const char* SessionCharacterName() {
    return TextOf(source.characterName);
}

int32_t SessionCharacterSlot() {
    return source.characterSlot != nullptr ? source.characterSlot() : 0;
}

char* SessionAccountPassword() {
    return source.accountPassword != nullptr ? source.accountPassword() : nullptr;
}

bool SessionInWorld() {
    return source.inWorld != nullptr && source.inWorld();
}
