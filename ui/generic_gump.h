#pragma once

#include "core/live_objects.h"
#include "gfx/geometry.h"
#include "gfx/pixel_layout.h"
#include "resources/image16.h"
#include "ui/gump.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class GenericGump;
class HtmlView;

enum class GumpElementKind : uint8_t {
    Group = 0,
    Picture = 1,
    ItemArt = 2,
    Frame = 3,
    Text = 4,
    Button = 5,
    CheckBox = 6,
    Radio = 7,
    TextEntry = 8,
    CroppedText = 9,
    Html = 10,
    CheckerTrans = 11,
    TiledPicture = 12,
};

inline constexpr uint32_t GumpButtonReplies = 1;
inline constexpr uint32_t GumpButtonSwitchesPage = 2;
// Longest text an entry reports or grows to.
inline constexpr size_t GumpEntryMaxLength = 239;

// One element of a server-described window: light, painted into the window's own picture.
class GumpElement {
  public:
    explicit GumpElement(GumpElementKind kind) : kind(kind) {}
    virtual ~GumpElement() = default;
    GumpElement(const GumpElement&) = delete;
    GumpElement& operator=(const GumpElement&) = delete;

    virtual void Draw(GenericGump& gump);
    virtual GumpElement* HitTest(int32_t x, int32_t y);
    void SetHover(int32_t x, int32_t y);
    virtual bool OnMouseDown(int32_t x, int32_t y, GenericGump& gump);
    virtual bool OnMouseUp(int32_t x, int32_t y, GenericGump& gump);
    virtual void OnHoverEnter(int32_t, int32_t) {}
    virtual void OnHoverLeave(int32_t, int32_t) {}
    virtual bool IsHtml() const { return false; }
    void OnKey(int key, GenericGump& gump);
    // Turns a button, check box or radio on or off, drawing the page again when that shows.
    void SetState(bool on, GenericGump& gump);

    bool Contains(int32_t px, int32_t py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
    bool ShowsChild(const GumpElement& child) const { return child.page == 0 || child.page == shownPage; }

    GumpElement* parent = nullptr;
    int32_t page = 0;
    int32_t shownPage = 0;
    int32_t group = 0;
    int32_t x = 0, y = 0, width = 0, height = 0;
    int32_t art = 0, secondArt = 0;
    std::vector<std::unique_ptr<GumpElement>> children;
    GumpElementKind kind;
    std::u16string text;
    uint32_t flags = 0;
    int32_t id = 0;
    int32_t value = 0;
    bool state = false;
    int32_t hue = 0;
    int32_t hoverX = -1, hoverY = -1;
    bool framed = false;
    int32_t tooltipId = NoTooltipId;
};

// The eight virtue pictures and the hues of their three levels.
struct VirtueArtRow {
    int32_t art;
    int32_t levelHues[3];
};
inline constexpr VirtueArtRow VirtueArtTable[8] = {
    {108, {1153, 2403, 2405}}, {110, {1546, 1551, 42}}, {105, {2212, 2215, 52}}, {111, {2405, 2301, 1152}},
    {112, {234, 2117, 32}},    {107, {17, 617, 317}},   {109, {2209, 2211, 66}}, {106, {1347, 1351, 97}},
};

// A picture that names its virtue on hover and answers a double click with the short reply.
class VirtueGumpItem : public GumpElement {
  public:
    VirtueGumpItem() : GumpElement(GumpElementKind::Picture) {}
    bool OnMouseDown(int32_t x, int32_t y, GenericGump& gump) override;
    bool OnMouseUp(int32_t, int32_t, GenericGump&) override { return false; }
    void OnHoverEnter(int32_t x, int32_t y) override;
    void OnHoverLeave(int32_t x, int32_t y) override;

    GenericGump* owner = nullptr;
    GumpElement* tip = nullptr;
    int64_t lastClick = -1;
};

// An element that shows an HTML view, a real child window of the gump.
class HtmlGumpElement : public GumpElement {
  public:
    HtmlGumpElement() : GumpElement(GumpElementKind::Html) {}
    GumpElement* HitTest(int32_t x, int32_t y) override;
    bool IsHtml() const override { return true; }
    void ShowView(bool shown);

    Weak<Gump> view;
};

// A window whose whole content the server describes by a layout text.
class GenericGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::GenericGump;
    // Limits that keep a hostile layout from costing more than a window is worth.
    static constexpr size_t MaxElements = 2000;
    static constexpr int32_t MaxGroupDepth = 16;
    static constexpr int32_t MaxExtent = 2048;
    // The farthest from the client area's corner the server may place the window.
    static constexpr int32_t MaxPlace = 1 << 16;
    static constexpr size_t MaxBlockLength = 1023;

    // Parses, places, builds the first page and links itself at the front of the window list.
    GenericGump(int32_t x, int32_t y, const char* layout, std::span<const std::u16string> lines,
                uint32_t serial, uint32_t typeId);

    void AddGumpPic(int32_t x, int32_t y, int32_t art, int32_t hue, bool virtue, int32_t page, int32_t group);
    void AddTilePic(int32_t x, int32_t y, int32_t art, int32_t hue, int32_t page, int32_t group);
    void AddResizePic(int32_t x, int32_t y, int32_t art, int32_t width, int32_t height, int32_t page,
                      int32_t group);
    void AddHtml(int32_t x, int32_t y, int32_t width, int32_t height, std::u16string_view text,
                 bool background, bool scrollBar, int32_t colour, int32_t page, int32_t group);
    void AddCheckerTrans(int32_t x, int32_t y, int32_t width, int32_t height, int32_t page, int32_t group);
    void AddText(int32_t x, int32_t y, int32_t hue, std::u16string_view text, int32_t page, int32_t group);
    void AddCroppedText(int32_t x, int32_t y, int32_t width, int32_t height, int32_t hue,
                        std::u16string_view text, int32_t page, int32_t group);
    void AddTextEntry(int32_t x, int32_t y, int32_t width, int32_t height, int32_t hue, int32_t entryId,
                      std::u16string_view text, int32_t page, int32_t group);
    void AddButton(int32_t x, int32_t y, int32_t normalArt, int32_t pressedArt, int32_t type, int32_t param,
                   int32_t buttonId, int32_t page, int32_t group);
    void AddCheckbox(int32_t x, int32_t y, int32_t offArt, int32_t onArt, bool on, int32_t switchId,
                     int32_t page, int32_t group);
    void AddRadio(int32_t x, int32_t y, int32_t offArt, int32_t onArt, bool on, int32_t switchId,
                  int32_t page, int32_t group);
    void AddTiledPic(int32_t x, int32_t y, int32_t width, int32_t height, int32_t art, int32_t page,
                     int32_t group);
    // The hover tip of a virtue picture, at the top level.
    GumpElement* AddVirtueTip();

    void SendReply(int32_t buttonId);
    // Sends the reply with the button id and closes itself when its type id is the one given.
    void CloseIfType(uint32_t typeId, int32_t buttonId);
    // Called when something the page shows changed: the page is drawn again before it is next shown.
    void RebuildPage();
    // The picture of the current page, drawn first when something it shows changed.
    const Image16* PagePicture();
    void EndTextEntry();

    // Draws a child of an element or a top-level element, showing or hiding HTML views as it goes.
    void DrawElement(GumpElement& element);
    // A cleared picture of the size asked for, where an element is drawn before it goes onto the
    // page. One picture serves every element in turn: its memory is kept from draw to draw.
    Image16& ScratchPicture(int32_t width, int32_t height, PixelLayout layout);

    uint32_t Serial() const { return serial_; }
    uint32_t TypeId() const { return typeId_; }
    int32_t CurrentPage() const { return currentPage_; }
    void SetCurrentPage(int32_t page) { currentPage_ = page; }
    bool IsMovable() const { return movable_; }
    bool IsClosable() const { return closable_; }
    const std::vector<std::unique_ptr<GumpElement>>& Elements() const { return elements_; }
    GumpElement* PressedElement() const { return pressed_; }
    void SetPressedElement(GumpElement* element) { pressed_ = element; }
    GumpElement* ActiveEntry() const { return activeEntry_; }
    void SetActiveEntry(GumpElement* element) { activeEntry_ = element; }
    // Whether a top-level element takes part on the current page.
    bool TakesPart(const GumpElement& element) const {
        return element.page == 0 || element.page == currentPage_;
    }

    bool IsClosedByCloseAll() const override { return disposable_; }
    bool HitTest(int32_t x, int32_t y) const override;
    Gump* ChildAtPoint(int32_t x, int32_t y, Gump* excluded) override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    void OnMouseHover(int32_t x, int32_t y) override;
    void OnKey(int key) override;
    void OnKeyboardFocusLost() override { EndTextEntry(); }
    WideString GetTooltipText(int32_t x, int32_t y) override;
    uint16_t* GetPixels() override;
    void Draw(Painter& painter) override;

  private:
    friend class GenericGumpLayoutReader;

    void Parse(const char* layout, std::span<const std::u16string> lines);
    void RunBlock(std::string_view block, std::span<const std::u16string> lines);
    // Adds the element under the current group, or drops it; true when it was added.
    bool Append(std::unique_ptr<GumpElement> element, int32_t group);
    // Whether another element may be created on the page.
    bool MayAdd(int32_t page) const;
    // The size that holds everything the current page shows.
    Size PageExtent() const;
    void ShowPageViews();
    void DrawPage();

    int32_t currentPage_ = 1;
    bool leftPressed_ = false;
    int32_t pressX_ = 0, pressY_ = 0;
    bool movable_ = true;
    bool disposable_ = true;
    bool closable_ = true;
    uint32_t serial_ = 0;
    uint32_t typeId_ = 0;
    std::vector<std::unique_ptr<GumpElement>> elements_;
    GumpElement* pressed_ = nullptr;
    GumpElement* activeEntry_ = nullptr;

    // What the parser carries from block to block.
    int32_t parsePage_ = 0;
    int32_t parseGroup_ = 0;
    GumpElement* lastCreated_ = nullptr;
    size_t elementCount_ = 0;
    bool focusTaken_ = false;

    bool pageDrawn_ = false;
    Image16 scratch_;
};
