#pragma once

#include "ui/gump.h"

#include <cstdint>

class InputControl;

// The dialog a double click on a skill group's header opens: the group's name to change, and the
// rename, delete and cancel buttons.
class EditGroupGump : public Gump {
  public:
    static constexpr int32_t DialogWidth = 200;
    static constexpr int32_t DialogHeight = 120;
    static constexpr int32_t MaxNameLength = 12;

    explicit EditGroupGump(int32_t group);

    int32_t Group() const { return group_; }
    InputControl* NameEntry() const { return entry_; }
    // The entry's text becomes the group's name (an empty text keeps it); the dialog closes.
    void Rename();
    // The group goes, its skills to the first group; the dialog closes.
    void Delete();

    void OnEnter() override;
    void OnEscape() override;
    void OnKey(int key) override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;

  private:
    int32_t group_;
    InputControl* entry_ = nullptr;
    Point press_{};
};
