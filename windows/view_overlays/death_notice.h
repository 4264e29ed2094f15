#pragma once

// "You are dead." over the middle of the view, halfway through the death fade.
void ShowDeathNotice();
