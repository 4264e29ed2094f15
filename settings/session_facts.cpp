/*
 * Answers settings' questions about the session by calling function pointers that other code
 * registers. Nothing is cached, so each getter reflects the owner's present value, and an unset
 * pointer gives "", 0, null or false.
 */
#include "settings/session_facts.h"

#include <utility>

namespace {

struct Sources {
    SessionFactsSource facts;
    InWorldSource inWorld = nullptr;
};

// Initialised at compile time, so a source set during another file's static initialization is not
// overwritten later.
constinit Sources source;

// A null from the source also becomes "", so callers may read the first character unchecked.
const char* TextOf(const char* (*read)()) {
    const char* text = read != nullptr ? read() : nullptr;
    return text != nullptr ? text : "";
}

} // namespace

SessionFactsSource SetSessionFactsSource(const SessionFactsSource& facts) {
    return std::exchange(source.facts, facts);
}

const char* SessionAccountName() {
    return TextOf(source.facts.accountName);
}

const char* SessionShardName() {
    return TextOf(source.facts.shardName);
}

const char* SessionCharacterName() {
    return TextOf(source.facts.characterName);
}

int32_t SessionCharacterSlot() {
    return source.facts.characterSlot != nullptr ? source.facts.characterSlot() : 0;
}

char* SessionAccountPassword() {
    return source.facts.accountPassword != nullptr ? source.facts.accountPassword() : nullptr;
}

InWorldSource SetInWorldSource(InWorldSource inWorld) {
    return std::exchange(source.inWorld, inWorld);
}

bool SessionInWorld() {
    return source.inWorld != nullptr && source.inWorld();
}
