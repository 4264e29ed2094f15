#pragma once

// The painters' pixel-format constants back to their 15-bit (555) values, before Use565 is read.
void ResetPixelFormatTo555();
