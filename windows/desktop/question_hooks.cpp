/*
 * Passes a yes/no question and its callback through a shared hook table to whatever function fills
 * it.
 */
#include "windows/desktop/question_hooks.h"

#include "core/call_hook.h"
#include "core/hook_tables.h"
#include "windows/desktop/window_openers.h"

QuestionHooks& TheQuestionHooks() {
    return HookTable<QuestionHooks>();
}

void OpenYesNoQuestion(const char* question, void (*onYes)(Gump* question)) {
    CallHook(&QuestionHooks::openYesNo, question, onYes);
}
