#pragma once

#include <cstdint>

class Gump;

// A dialog moves with the pointer while the left button holds it, kept on the screen.
class DialogDrag {
  public:
    void Press(Gump& dialog, int32_t x, int32_t y);
    void Drag(Gump& dialog, int32_t x, int32_t y) const;
    // The release ends the move and lets go of the pointer, so that the next press goes wherever it
    // lands.
    void Release(Gump& dialog);

  private:
    bool held_ = false;
    int32_t pressX_ = 0, pressY_ = 0;
};
