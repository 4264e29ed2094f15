#pragma once

#include "core/live_objects.h"
#include "ui/gump.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class Container;
class DynamicObject;
class Thumb;
class UnicodeInputControl;
class BulletinBoardGump;

// The one message body the boards may be waiting for. Only one request is outstanding at a time, so
// a request the server never answers must not hold the boards for ever: it lapses after a while,
// when its board window closes, and when its message leaves the world.
namespace BulletinBodyRequest {

inline constexpr uint32_t LapseMs = 10000;

bool IsPending();
// The parent serial of the message asked for (0 for a top-level message).
uint32_t ParentSerial();
// Sends the request unless one is pending; false when it was not sent.
bool Ask(uint32_t boardSerial, uint32_t messageSerial, uint32_t parentSerial);
void Answered();
void ForgetBoard(uint32_t boardSerial);
void ForgetMessage(uint32_t messageSerial);
void Reset();

} // namespace BulletinBodyRequest

// One summary line of a board: the message, its thread state and where it lies in the list.
class BulletinLineGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::BulletinLineGump;
    static constexpr int32_t RowHeight = 18;
    static constexpr int32_t NoReplies = -1;
    static constexpr int32_t Collapsed = 0;
    static constexpr int32_t Expanded = 1;

    BulletinLineGump(int32_t x, int32_t y, int32_t width, DynamicObject* message, DynamicObject* parent,
                     const std::u16string& text);
    ~BulletinLineGump() override;

    DynamicObject* Message() const { return message_.Get(); }
    uint32_t MessageSerial() const { return messageSerial_; }
    uint32_t ParentSerial() const { return parentSerial_; }
    bool IsReply() const { return parentSerial_ != 0; }
    int32_t ThreadState() const { return state_; }
    void SetThreadState(int32_t state);
    // Flips an expandable thread when the point lies on the thread icon.
    void ToggleThread(int32_t x, int32_t y);

    bool HitTest(int32_t x, int32_t y) const override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    void OnIdle() override;

  protected:
    void OnClosing() override;

  private:
    BulletinBoardGump* Board() const;
    void DrawIcon();
    void EndLine();

    Weak<DynamicObject> message_;
    uint32_t messageSerial_ = 0;
    uint32_t parentSerial_ = 0;
    int32_t state_ = NoReplies;
    bool ended_ = false;
    bool held_ = false;
    int32_t clickState_ = 0;
    uint32_t pressTime_ = 0;
    int32_t pressX_ = 0, pressY_ = 0;
    bool dragging_ = false;
};

// A board: its title and the summaries of its messages, grouped into threads.
class BulletinBoardGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::BulletinBoardGump;
    static constexpr int32_t ListLeft = 109, ListTop = 159, ListRight = 354, ListBottom = 324;

    BulletinBoardGump(Container* board, const std::string& name);
    ~BulletinBoardGump() override;

    Container* Board() const;
    uint32_t BoardSerial() const { return boardSerial_; }
    // Texts are UTF-8 from the server.
    BulletinLineGump* AddMessageLine(DynamicObject* message, DynamicObject* parent, const std::string& poster,
                                     const std::string& subject, const std::string& time);
    void RemoveMessageLine(BulletinLineGump* line);
    // The line moved its thread state: the list is laid out again.
    void OnThreadToggled();
    void ScrollUp();
    void ScrollDown();
    void Compose(uint32_t replyTo, const std::u16string& subject);

    // In display order.
    const std::vector<BulletinLineGump*>& Lines() const { return lines_; }
    BulletinLineGump* FirstLine() const { return first_; }
    bool IsDisplayable(size_t index) const;
    bool IsShown(const BulletinLineGump* line) const;
    Thumb* ScrollThumb() const { return thumb_; }

    bool HitTest(int32_t x, int32_t y) const override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    void OnScroll(int32_t position, int32_t range, Gump* child) override;

  protected:
    void OnClosing() override;

  private:
    void EndBoard();
    size_t IndexOf(const BulletinLineGump* line) const;
    std::vector<size_t> DisplayableIndexes() const;
    void Layout();

    uint32_t boardSerial_ = 0;
    std::vector<BulletinLineGump*> lines_;
    BulletinLineGump* first_ = nullptr;
    Thumb* thumb_ = nullptr;
    bool held_ = false;
    int32_t pressX_ = 0, pressY_ = 0;
    bool deleting_ = false;
};

// One message: read as the server sent it, or composed (a new thread or a reply) and sent.
class BulletinMessageGump : public Gump {
  public:
    static constexpr GumpKind kKind = GumpKind::BulletinMessageGump;
    static constexpr int32_t AuthorUnits = 29, SubjectUnits = 79, TimeUnits = 39;
    static constexpr int32_t LineUnits = 80;
    static constexpr size_t ReadLines = 80, ComposeLines = 79;
    static constexpr int32_t SubjectEntryUnits = 60;
    static constexpr int32_t BodyLeft = 30, BodyTop = 120, BodyRight = 245;
    static constexpr int32_t WrapWidth = 213;

    // owner is the board when composing, the message when reading; serial is the reply-to serial
    // (composing) or the remembered parent serial (reading).
    BulletinMessageGump(DynamicObject* owner, uint32_t serial, const std::u16string& author,
                        const std::u16string& subject, const std::u16string& time, bool compose);
    ~BulletinMessageGump() override;

    void AddBodyLine(const std::u16string& text);
    void LayoutText();
    void Send();
    void Reply();
    void ScrollBy(int32_t lines);

    bool IsComposing() const { return compose_; }
    uint32_t Serial() const { return serial_; }
    const std::vector<std::u16string>& Body() const { return lines_; }
    int32_t LineCount() const { return static_cast<int32_t>(lines_.size()); }
    int32_t CaretLine() const { return caretLine_; }
    int32_t CaretColumn() const { return caretColumn_; }
    int32_t FirstShownLine() const { return firstShown_; }
    UnicodeInputControl* SubjectEntry() const { return subjectEntry_; }
    const std::u16string& Subject() const { return subject_; }
    int32_t BodyBottom() const { return bodyBottom_; }
    int32_t LineHeight() const { return lineHeight_; }

    void OnKey(int key) override;
    bool HitTest(int32_t x, int32_t y) const override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonUp(int32_t x, int32_t y) override;
    void OnRButtonUp(int32_t x, int32_t y) override;
    void OnMouseDrag(int32_t x, int32_t y) override;
    void OnScroll(int32_t position, int32_t range, Gump* child) override;
    // The grip's band changes the height only: the lower controls follow, the body grows or shrinks.
    void Resize(int32_t width, int32_t height, int32_t flag) override;

  private:
    void DrawBackground();
    void InsertCharacter(char16_t character);
    void Enter();
    void Backspace();
    void WrapFrom(int32_t line);
    bool WrapLine(int32_t line);
    void MoveUp();
    void MoveDown();
    void ClampColumn();
    void ScrollToCaret();
    int32_t VisibleLines() const;
    void UpdateThumb();

    Weak<DynamicObject> owner_;
    uint32_t serial_ = 0;
    bool compose_ = false;
    std::u16string author_;
    std::u16string subject_;
    std::u16string time_;
    std::vector<std::u16string> lines_;
    int32_t firstShown_ = 0;
    int32_t caretLine_ = 0;
    int32_t caretColumn_ = 0;
    int32_t bodyBottom_ = 0;
    int32_t gripHeight_ = 0;
    int32_t lineHeight_ = 18;
    int32_t textOffset_ = 0;
    bool lineLimitHit_ = false;
    UnicodeInputControl* subjectEntry_ = nullptr;
    Thumb* thumb_ = nullptr;
    bool held_ = false;
    int32_t pressX_ = 0, pressY_ = 0;
};
