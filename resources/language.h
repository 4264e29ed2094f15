#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A language of "langcode.iff": three lower-case letters, its id, name and country.
struct LanguageInfo {
    char code[4] = {};
    uint8_t id = 0;
    std::string name;
    std::string country;
};

// The list newest first; the default language {"enu", 101, "English", "United States"} stays last.
const std::vector<LanguageInfo>& Languages();
const LanguageInfo& DefaultLanguage();
// Reads "language/langcode.iff", else "langcode.iff", into the list after the default language.
void ReadLanguageCodes();
// Adds the CODE chunks of a "langcode.iff" image to the list.
void ReadLanguageCodesFrom(std::span<const uint8_t> bytes);
// Sets the user code (its first three characters).
void SetUserLanguageCode(const char* code);
// Picks the user language from the user code (or the system's, or the default's), falling back to "enu".
void ChooseUserLanguage();
// Back to only the default language and no user language.
void ResetLanguages();

// The chosen language, or null before one is chosen.
const LanguageInfo* GetUserLanguage();
// The user language's three-letter code ("enu" before one is chosen).
const char* GetLanguageCode();
const char* GetLanguageName();
// The id of a listed code (any case); the default language's for an unlisted one; the user
// language's for null (0 without one).
int32_t GetLanguageId(const char* code);
