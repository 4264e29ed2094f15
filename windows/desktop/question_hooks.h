#pragma once

class Gump;

// The yes/no question window belongs to the login screens, a floor above the game windows that ask
// it; that floor fills this at start-up.
struct QuestionHooks {
    // Opens the question at the front of the window list; yes calls onYes with the question window.
    void (*openYesNo)(const char* question, void (*onYes)(Gump* question)) = nullptr;
};
QuestionHooks& TheQuestionHooks();
