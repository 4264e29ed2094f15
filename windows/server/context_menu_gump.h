#pragma once

#include "resources/image16.h"
#include "ui/gump.h"

#include <cstdint>
#include <vector>

struct ContextMenuRecord;

// The open context menu: the entries of the recorded menu as rows of text over a see-through mesh
// frame, the row under the pointer shown highlighted. The short form leaves out the secondary
// entries and offers a button that opens the full form.
class ContextMenuGump : public Gump {
  public:
    enum class Form { Short = 1, Full = 2 };
    static constexpr int32_t Margin = 12;
    static constexpr int32_t FrameArt = 2620;
    static constexpr int32_t MoreButtonArt = 5602;
    static constexpr int32_t MoreButtonPressedArt = 5606;
    static constexpr uint16_t DisabledColour = 0xCA52;
    static constexpr uint16_t TextColour = 0xFFFF;
    static constexpr uint16_t HighlightColour = 0xB18C;

    ContextMenuGump(Form form, const ContextMenuRecord& record);

    Form MenuForm() const { return form_; }
    uint32_t ObjectSerial() const { return serial_; }
    const std::vector<uint16_t>& Tags() const { return tags_; }
    int32_t RowHeight() const { return rowHeight_; }
    int32_t HighlightedRow() const { return highlightedRow_; }
    const Image16& NormalPicture() const { return normal_; }

    bool HitTest(int32_t x, int32_t y) const override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    void OnMouseHover(int32_t x, int32_t y) override;
    void OnMouseLeave() override;

  protected:
    void OnClosing() override;

  private:
    // The row of the text area under a local point; -1 outside it.
    int32_t RowAt(int32_t x, int32_t y) const;
    void ShowHighlightedRow(int32_t row);
    void ClearObjectHighlight();

    Form form_;
    uint32_t serial_ = 0;
    std::vector<uint16_t> tags_;
    int32_t textWidth_ = 0;
    int32_t textHeight_ = 0;
    int32_t rowHeight_ = 0;
    int32_t highlightedRow_ = -1;
    Image16 normal_;
    Image16 highlighted_;
};
