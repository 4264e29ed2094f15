#pragma once

#include "windows/view_overlays/bark_gump.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class DynamicObject;

// The older description of an object the server sends without property lists: two outlined lines
// over the object (or over the window that shows where it is held), its name in hue 1153 and a
// white line of crafter and attributes. An object carries one at a time.
class ObjectInfoBarkGump : public BarkGump {
  public:
    static constexpr GumpKind kKind = GumpKind::ObjectInfoBarkGump;
    static constexpr uint16_t NameHue = 1153;
    static constexpr size_t MaxAttributes = 10;
    static constexpr uint16_t NoValue = 0xFFFF;
    static constexpr int32_t RowHeight = 18;

    // Null when the object is held and the holder's window is not open: the label has nowhere to
    // float.
    static ObjectInfoBarkGump* Create(uint32_t nameTextId, Gump* holderWindow, DynamicObject* object);

    void SetCrafterName(std::string_view name) { crafter_ = std::string(name); }
    // An eleventh attribute and later ones are dropped.
    void AddAttribute(uint32_t textId, uint16_t value);
    void SetIdentified(bool identified) { identified_ = identified; }
    // Composes the lines, journals them and shows the label.
    void Layout();

    const std::u16string& NameLine() const { return name_; }
    const std::u16string& DetailLine() const { return detail_; }

  protected:
    void RenderText(uint16_t hue) override;

  private:
    ObjectInfoBarkGump();
    std::u16string ComposeDetailLine() const;

    std::u16string name_;
    std::u16string detail_;
    std::string crafter_;
    std::vector<std::pair<uint32_t, uint16_t>> attributes_;
    bool identified_ = true;
};
