/*
 * Declares setters that each hand over one value, except EnableTranslation, which takes none and
 * is called when a preferences file sets the translation server option.
 */
#pragma once

#include <cstdint>

// Chat settings the preferences reader passes on.
void SetJournalLogFile(const char* fileName);
void EnableTranslation();
void SetTranslationServerAddress(uint32_t address);
void SetTranslationServerPort(uint16_t port);
void SetTranslatorName(const char* name);
void SetTranslationNfwMarker(const char* marker);
void SetTranslationGlossaries(const char* glossaries);
void SetTranslationDocumentType(const char* documentType);
