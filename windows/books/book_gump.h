#pragma once

#include "core/live_objects.h"
#include "ui/gump.h"
#include "windows/desktop/window_slots.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

class DynamicObject;
class UnicodeInputControl;

// One page of a book: at most MaxLines lines of at most MaxLineUnits units each.
struct BookPage {
    static constexpr size_t MaxLines = 20;
    static constexpr size_t MaxLineUnits = 79;
    std::vector<std::u16string> lines;
    bool changed = false;
};

// A book item shown as an open two-page spread; a book the server marks writable and editable can be
// edited. Also the base of the spellbook and the combat ability book, which replace the page content.
class BookGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::BookGump;
    static constexpr int32_t PageSound = 85;
    static constexpr int32_t TextColour = 0xC8C6;
    static constexpr int32_t NumberColour = 0xA106;
    static constexpr int32_t CaretColour = 0x9821;
    static constexpr int32_t LineWidth = 156;
    static constexpr int32_t PageHeight = 178;
    static constexpr int32_t TitleUnits = 60;
    static constexpr int32_t AuthorUnits = 30;

    // headerForm 1 answers with 0x93, 2 with 0xD4.
    BookGump(int32_t x, int32_t y, int32_t art, DynamicObject* book, const std::string& title,
             const std::string& author, uint16_t pageCount, bool writable, bool editable, int32_t headerForm);
    ~BookGump() override;

    // Page text from the server; lines are cut to what the page can show. Pages outside 1 to the
    // count, or not held, are ignored.
    void SetPage(uint16_t page, std::span<const std::u16string> lines);
    // A second header for the open book: the title and author only.
    void SetHeader(const std::string& title, const std::string& author);
    // Sends the changed header and pages of a writable book.
    void SendChanges();

    virtual void RenderPage();
    virtual void NextPage();
    virtual void PrevPage();
    virtual void OnPageClick(int32_t x, int32_t y);
    virtual void OnPageDoubleClick(int32_t x, int32_t y);

    void Draw(Painter& painter) override;
    bool HitTest(int32_t x, int32_t y) const override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    void OnIdle() override;
    void OnKey(int key) override;
    void OnChildChanged(Gump* child) override;

    uint16_t LeftPage() const { return leftPage_; }
    uint16_t PageCount() const { return pageCount_; }
    bool IsWritable() const { return writable_; }
    // The page's lines when held, else null.
    const BookPage* HeldPage(int32_t page) const;
    const std::u16string& Title() const { return title_; }
    const std::u16string& Author() const { return author_; }
    UnicodeInputControl* TitleEntry() const { return titleEntry_; }
    UnicodeInputControl* AuthorEntry() const { return authorEntry_; }
    // The caret: page number, line and column.
    int32_t CaretPage() const { return caretPage_; }
    int32_t CaretLine() const { return caretLine_; }
    int32_t CaretColumn() const { return caretColumn_; }
    // Lines a page can hold.
    int32_t LinesPerPage() const { return linesPerPage_; }
    int32_t LineHeight() const { return lineHeight_; }

  protected:
    // The base set-up that the spellbook and ability book share: picture art, no page text.
    BookGump(int32_t x, int32_t y, int32_t width, int32_t height, DynamicObject* book);
    void OnClosing() override;
    void SetLeftPage(uint16_t page) { leftPage_ = page; }
    void SetPageCount(uint16_t count) { pageCount_ = count; }
    GumpClickState& Click() { return click_; }
    // Drops the press being followed, when something else takes it over.
    void ForgetPress() {
        click_ = {};
        clickCount_ = 0;
    }
    DynamicObject* Book() const { return book_.Get(); }
    // Whether the shown picture has a pixel at the point.
    bool HitTestPixels(int32_t x, int32_t y) const;
    bool ClickAtCorner(int32_t art, int32_t cornerX, int32_t cornerY, int32_t x, int32_t y) const;

  private:
    BookPage* PageAt(int32_t page);
    void ShowSpread(bool request);
    void TurnTo(uint16_t leftPage);
    void PlaceCaret(int32_t x, int32_t y);
    bool LineFits(const std::u16string& line) const;
    size_t CutPoint(const std::u16string& line) const;
    void WrapLine(int32_t page, int32_t line);
    void PushLastLine(int32_t page);
    void RemoveLine(int32_t page, int32_t line);
    void InsertCharacter(char16_t character);
    void Backspace();
    void Enter();
    void MoveUp();
    void MoveDown();
    void MoveRight();
    void MoveLeft();
    void PageUpKey();
    void PageDownKey();
    void ClampColumn();
    void CaretToPage(int32_t page, int32_t line, int32_t column);
    int32_t LineCount(int32_t page);
    std::u16string& LineAt(int32_t page, int32_t line);
    void MarkChanged(int32_t page);
    void DrawPageText(Painter& painter, const BookPage* page, int32_t left, int32_t top);

    Weak<DynamicObject> book_;
    int32_t art_ = 510;
    std::u16string title_;
    std::u16string author_;
    uint16_t leftPage_ = 0;
    uint16_t pageCount_ = 0;
    bool writable_ = false;
    bool editable_ = false;
    bool headerChanged_ = false;
    // Writable books hold every page; others only the two of the spread. Pages are made when first
    // touched, so a page count from the server sizes nothing.
    std::map<int32_t, BookPage> pages_;
    UnicodeInputControl* titleEntry_ = nullptr;
    UnicodeInputControl* authorEntry_ = nullptr;
    int32_t caretPage_ = 0;
    int32_t caretLine_ = 0;
    int32_t caretColumn_ = 0;
    GumpClickState click_;
    int32_t clickCount_ = 0;
    int32_t headerForm_ = 1;
    // The close effects ran: Close() and the destructor both lead here.
    bool closingDone_ = false;
    int32_t lineHeight_ = 18;
    int32_t linesPerPage_ = 9;
};

// The book window of an item.
BookGump* FindBookWindow(const DynamicObject* book);
