#pragma once

#include "net/packet_handler.h"
#include "ui/gump.h"

#include <cstdint>
#include <string>
#include <string_view>

class Button;
class Thumb;

// A character's profile as the server sent it: a title and two texts. On the player's own profile
// the second text can be edited; the edit goes back to the server when the window closes.
class ProfileGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::ProfileGump;
    // Units a text keeps, its terminator included.
    static constexpr size_t TextUnits = 1024;
    // Typing stops once the edited text is this long plus one.
    static constexpr size_t MostTypedLength = 510;
    static constexpr int32_t StartHeight = 300;
    static constexpr uint16_t TextColour = 2144;

    ProfileGump(std::u16string_view title, std::u16string_view text1, std::u16string_view text2,
                bool editable, uint32_t serial);
    ~ProfileGump() override;

    uint32_t Serial() const { return serial_; }
    bool IsEditable() const { return editable_; }
    bool IsEditing() const { return editing_; }
    const std::u16string& Title() const { return title_; }
    const std::u16string& Text1() const { return text1_; }
    const std::u16string& Text2() const { return text2_; }
    int32_t Caret() const { return caret_; }
    int32_t ScrollOffset() const { return scrollOffset_; }
    int32_t ScrollRange() const { return scrollRange_; }
    Thumb* ScrollThumb() const { return thumb_; }

    void Redraw();
    // Ends editing and draws the window again.
    void RedrawIfPending();

    void Draw(Painter& painter) override;
    bool HitTest(int32_t x, int32_t y) const override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    void OnScroll(int32_t position, int32_t range, Gump* source) override;
    void Resize(int32_t width, int32_t height, int32_t flag) override;
    void OnKey(int key) override;
    void OnKeyboardFocusLost() override { RedrawIfPending(); }

  protected:
    void OnClosing() override;

  private:
    // One pass of the layout; false when the scroll offset changed and the pass must be drawn again.
    bool DrawOnce();
    std::u16string& EditText() { return editable_ ? text2_ : text1_; }
    void InsertAtCaret(char16_t unit);

    bool editable_ = false;
    uint32_t serial_ = 0;
    std::u16string title_;
    std::u16string text1_, text1Received_;
    std::u16string text2_, text2Received_;
    int32_t caret_ = 0;
    bool editing_ = false;
    int32_t scrollOffset_ = 0;
    int32_t scrollRange_ = 0;
    bool moving_ = false;
    int32_t clickState_ = 0;
    uint32_t pressTime_ = 0;
    int32_t pressX_ = 0, pressY_ = 0;
    bool updateChecked_ = false;
    Thumb* thumb_ = nullptr;
    Button* topButton_ = nullptr;
    Button* bottomButton_ = nullptr;
};

// What the server's profile reply carries, each text cut to the window's buffers.
struct ProfileReply {
    uint32_t serial = 0;
    std::u16string title;
    std::u16string text1;
    std::u16string text2;
};
// Reads a reply after its header; a field without its terminator ends at the packet's end. false
// when not even the serial is there.
bool ReadProfileReply(PacketReader& packet, ProfileReply& reply);

// The profile packet 0xB8: opens the profile window, or brings back the one of that serial.
PacketStatus OpenProfileGump(PacketReader& packet);
// Sends the request for the character's profile when the game connection is up.
void RequestProfile(uint32_t serial);
