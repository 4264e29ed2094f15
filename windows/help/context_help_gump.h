#pragma once

#include "ui/gump.h"

#include <cstdint>
#include <string>
#include <string_view>

class HtmlView;
class TextButton;
class UnicodeInputControl;

// The page links of every HTML view that begin with "?" reach the open help window.
void InstallContextHelpHooks();

// The movable help window: pages of the help index in an HTML view with back, index, topics-viewed
// and search buttons under it. One exists at a time.
class ContextHelpGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::ContextHelpGump;
    static constexpr int32_t WindowWidth = 400;
    static constexpr int32_t WindowHeight = 300;

    enum Command : int32_t { Back = 0, Index = 1, TopicsViewed = 2, Search = 3 };

    // Builds the window centred on the game area and links it at the front.
    ContextHelpGump();
    ~ContextHelpGump() override;

    // The open window, or null.
    static ContextHelpGump* Current();

    void SetPage(std::u16string_view html);
    // The HTML text the view was last given.
    const std::u16string& PageText() const { return page_; }
    void OnCommand(int32_t command) override;
    // A link of the page that begins with "?".
    void OnLinkClicked(std::u16string_view link);

    void SetMovable(bool movable) { movable_ = movable; }
    void SetPinned(bool pinned) { pinned_ = pinned; }
    HtmlView* View() const { return view_; }
    UnicodeInputControl* SearchEntry() const { return searchEntry_; }
    TextButton* NavigationButton(int32_t command) const;

    void Draw(Painter& painter) override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    void OnEnter() override;

  protected:
    void OnClosing() override;

  private:
    void ShowCurrentHelpPage();
    void ShowNavigation(bool shown);
    void DrawTitle();

    HtmlView* view_ = nullptr;
    std::u16string page_;
    bool movable_ = true;
    bool pinned_ = false;
    bool dragging_ = false;
    int32_t dragX_ = 0, dragY_ = 0;
    int32_t searchX_ = 0, searchY_ = 0;
    TextButton* back_ = nullptr;
    TextButton* index_ = nullptr;
    TextButton* topicsViewed_ = nullptr;
    TextButton* search_ = nullptr;
    UnicodeInputControl* searchEntry_ = nullptr;
};
