#pragma once

// Rewrites a character name in place so that it can serve as a folder name.
void MakeSafeFileName(char* name);
