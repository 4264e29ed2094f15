/*
 * Forwards a yes/no question to the hook that opens it; while the hook is null, nothing happens.
 */
#include "windows/question_hooks.h"

#include "core/hook_tables.h"
#include "windows/window_openers.h"

QuestionHooks& TheQuestionHooks() {
    return HookTable<QuestionHooks>();
}

void OpenYesNoQuestion(const char* question, void (*onYes)(Gump* question)) {
    if (TheQuestionHooks().openYesNo != nullptr) {
        TheQuestionHooks().openYesNo(question, onYes);
    }
}
