#pragma once

class AsciiFont {
public:
    static void LoadAll();
    static void FreeAll();
};
