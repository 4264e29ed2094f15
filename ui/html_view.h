#pragma once

#include "core/wide_string.h"
#include "gfx/geometry.h"
#include "ui/html_document.h"
#include "ui/panel.h"
#include "ui/panel_scroll_bar.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// The panel that shows one HTML document inside an optional nine-piece frame, follows its links, and
// can serve as a multi-line or single-line text editor with a caret, a selection and a clipboard of
// its own. It scrolls by its scroll bar, by the caret and by anchors.
class HtmlView : public Panel {
  public:
    // With linkNow the view links itself under the parent.
    HtmlView(Gump* parent, int32_t id, uint32_t style, bool tabToParent, bool linkNow);

    void SetRect(int32_t x, int32_t y, int32_t width, int32_t height);
    void SetText(std::u16string_view text, int32_t colour);
    void Redraw();
    void BeginEditing();
    // The text shown is the player's to edit, not a placeholder that editing empties.
    void KeepText() { placeholder_ = false; }
    void InvertRect(const Rect& rect);
    void ScrollToCaret();

    // Removes the characters between the selection ends, copying them first when asked.
    void DeleteSelection(bool copy);
    void Insert(std::u16string_view text);
    void DeleteChar();

    void Draw(Painter& painter) override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnKey(int key) override;
    void OnScrollBarMoved(int32_t position, int32_t range, Gump* sender) override;
    void OnScrollBarStep(int32_t down, Gump* sender) override;

    HtmlDocument* Document() { return document_.get(); }
    const Rect& ContentRect() const { return content_; }
    uint32_t Style() const { return style_; }
    int32_t ScrollPosition() const { return scrollPosition_; }
    int32_t ScrollRange() const { return scrollRange_; }
    int32_t SelectionStart() const { return selectionStart_; }
    int32_t SelectionEnd() const { return selectionEnd_; }
    void SetSelection(int32_t start, int32_t end);
    // The first run's text: what an editing view edits.
    std::u16string Text() const;
    // The width kept free at the right for a scroll bar (none with HtmlNoScrollBar).
    int32_t ScrollBarWidth() const;
    // The bar, a child of the view; null with HtmlNoScrollBar.
    PanelScrollBar* ScrollBar() const { return scrollBar_; }

    void SetMovable(bool movable) { movable_ = movable; }
    void SetResizable(bool resizable) { resizable_ = resizable; }
    void SetHighlighted(bool highlighted) { highlighted_ = highlighted; }

  private:
    bool IsEditable() const { return (style_ & HtmlReadOnly) == 0; }
    void ClearPlaceholder();
    void ReplaceText(std::u16string text);
    void FollowLink(int32_t x, int32_t y);
    void MoveCaretVertically(int32_t lines, bool shift);

    int32_t id_ = 0;
    bool tabToParent_ = false;
    bool highlighted_ = false;
    bool placeholder_ = true;
    bool movable_ = false, resizable_ = false;
    bool moving_ = false, resizing_ = false;
    int32_t dragX_ = 0, dragY_ = 0;
    int32_t scrollRange_ = 100;
    int32_t scrollPosition_ = 0;
    int32_t selectionStart_ = -1, selectionEnd_ = -1;
    int32_t frameArt_ = 3500;
    uint32_t style_ = 0;
    int32_t colour_ = 0;
    Rect content_;
    std::unique_ptr<HtmlDocument> document_;
    PanelScrollBar* scrollBar_ = nullptr; // owned as a child
};

// The size of the last view the user resized and the place of the last one moved, which the staff
// page window opens its next page view with.
struct HtmlViewPlacement {
    int32_t width = 300, height = 170;
    int32_t x = 10, y = 10;
};
HtmlViewPlacement& LastHtmlViewPlacement();

// The one internal clipboard of every view.
std::u16string& HtmlViewClipboard();

// The units of a text as a view (empty for a string without text).
std::u16string_view TextOf(const WideString& text);

// The size of a text laid out as an HTML document at the given width: never narrower than the width,
// wider when a word runs past it.
Size LayOutHtmlDocument(const WideString& text, int32_t width);
