#pragma once

// Redraws the speech entry line (its caret shows or hides with the keyboard focus).
void RedrawSpeechEntry();
