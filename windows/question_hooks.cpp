#include "windows/question_hooks.h"

#include "windows/window_openers.h"

QuestionHooks& TheQuestionHooks() {
    static QuestionHooks hooks;
    return hooks;
}

void OpenYesNoQuestion(const char* question, void (*onYes)(Gump* question)) {
    if (TheQuestionHooks().openYesNo != nullptr) {
        TheQuestionHooks().openYesNo(question, onYes);
    }
}
