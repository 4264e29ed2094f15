#pragma once

// Plain message boxes without owner and with an OK button; with exitAfter the process then ends
// with code 1.
void ShowMessageBox(const char* text, const char* caption, bool exitAfter);
void ShowMessageBoxW(const char16_t* text, const char16_t* caption, bool exitAfter);
