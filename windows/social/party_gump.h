#pragma once

#include "ui/gump.h"
#include "ui/panel.h"

#include <array>
#include <cstdint>
#include <string_view>

class Button;
class PanelBorder;
class PanelScrollBar;
class TextListPanel;
class ToggleControl;

// The party manifest: ten member rows with a Tell button each, Kick buttons and Add New Member for
// the leader (or a player in no party), the message button, the loot toggle and Leave. One at most.
class PartyGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::PartyGump;
    static constexpr int32_t FrameWidth = 450;
    static constexpr int32_t WindowHeight = 480;
    static constexpr int32_t TellCommand = 10;
    static constexpr int32_t KickCommand = 20;
    static constexpr int32_t AddMemberCommand = 50;
    static constexpr int32_t MessageCommand = 60;
    static constexpr int32_t LeaveCommand = 70;
    static constexpr int32_t CloseCommand = 99;
    static constexpr uint16_t CaptionHue = 902;

    PartyGump();
    ~PartyGump() override;

    static PartyGump* Open();

    // Kick buttons for rows without one, and the Add New Member button, while the player may manage.
    void CreateKickButtons();
    void CreateAddMemberButton();
    void DestroyRowWidgets();
    void DestroyAddMemberButton();

    Button* KickButton(size_t row) const { return kick_[row]; }
    Button* AddMemberButton() const { return addMember_; }
    ToggleControl* LootToggle() const { return loot_; }
    // Paints the rows and captions into the two layers (every frame does).
    void Paint();

    void Draw(Painter& painter) override;
    bool HitTest(int32_t x, int32_t y) const override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    void OnCommand(int32_t id) override;
    void OnChildChanged(Gump* child) override;

  protected:
    void OnClosing() override;

  private:
    void DrawFrame();
    void PaintRows(Image16& picture);
    Button* AddButton(int32_t x, int32_t y, int32_t art, int32_t pressedArt, int32_t hoverArt,
                      int32_t command);

    std::array<Button*, 10> kick_{};
    Button* addMember_ = nullptr;
    ToggleControl* loot_ = nullptr;
    bool moving_ = false;
    int32_t pressX_ = 0, pressY_ = 0;
};

// The small scrolling list of the party's messages, opened only while the player is in a party.
class PartyChatGump : public Panel {
  public:
    static constexpr int32_t MaximumLines = 128;
    static constexpr int32_t MinimumWidth = 93;
    static constexpr int32_t MinimumHeight = 98;

    PartyChatGump(int32_t x, int32_t y, int32_t width, int32_t height, std::u16string_view title);
    ~PartyChatGump() override;

    void AddText(std::u16string_view text);
    TextListPanel* List() const { return list_; }

    bool HitTest(int32_t x, int32_t y) const override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    void Resize(int32_t width, int32_t height, int32_t flag) override;
    void OnScrollChanged(int32_t position, int32_t range, int32_t id) override;
    bool OnLineEntered(const WideString&, Gump*) override { return true; }
    void OnScrollBarMoved(int32_t position, int32_t range, Gump* sender) override;
    void OnScrollBarStep(int32_t down, Gump* sender) override;

  protected:
    void OnClosing() override;

  private:
    void Layout();

    PanelBorder* top_ = nullptr;
    PanelBorder* bottom_ = nullptr;
    PanelBorder* left_ = nullptr;
    PanelBorder* right_ = nullptr;
    PanelScrollBar* scrollBar_ = nullptr;
    TextListPanel* list_ = nullptr;
    Button* resize_ = nullptr;
    bool moving_ = false;
    int32_t pressX_ = 0, pressY_ = 0;
};

// The party chat window open now, or null.
PartyChatGump* OpenedPartyChat();
