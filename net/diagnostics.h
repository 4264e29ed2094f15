#pragma once

// A diagnostic system line of the network code (hue 33, font 3), shown only while the
// "RuntimeDebugMsg" preference is on.
void ShowDiagnosticLine(const char* text);
