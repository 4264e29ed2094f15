/*
 * Gives callers the translation client's hooks through the hook table.
 */
#include "resources/translation_client_control.h"

#include "core/hook_tables.h"

TranslationClientControl& TheTranslationClientControl() {
    return HookTable<TranslationClientControl>();
}
