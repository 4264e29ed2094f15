#pragma once

#include <cstdio>

// Reads one line of an 8-bit text file ended by CR, LF, CR LF or LF CR (LF LF ends two lines). The line
// lives in a static buffer, valid until the next call, and holds at most 254 characters; longer lines are
// cut and their rest is skipped. At the end of the file the line is empty.
const char* ReadTextLine(std::FILE* file);
