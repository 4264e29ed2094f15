/*
 * Shows a bulletin board with a threaded list of message lines, and a message window that either
 * displays a message or composes one. A double click on a line asks the server for the body
 * through BulletinBodyRequest, which lets one request wait at a time; OpenBulletinMessage takes
 * the answer and builds the reading window. Reply and the board's own button lead to Compose, and
 * Send posts the text. The board keeps one flat list, with replies placed after their top-level
 * line, and Layout derives rows and visibility from it, so changes to the list must end in Layout.
 */
#include "windows/social/bulletin_board_gump.h"

#include "core/hook_tables.h"
#include "core/ticks.h"
#include "display/display_geometry.h"
#include "gfx/pixel_layout.h"
#include "gfx/span_painters.h"
#include "net/account_session.h"
#include "net/builders/trade_builders.h"
#include "net/connection_registry.h"
#include "net/packet_fields.h"
#include "platform/display.h"
#include "platform/utf_text.h"
#include "resources/gump_art.h"
#include "resources/text_drawing.h"
#include "resources/unicode_font.h"
#include "resources/unicode_font_scope.h"
#include "ui/button.h"
#include "ui/gump_manager.h"
#include "ui/gump_strip.h"
#include "ui/input_control.h"
#include "ui/key_codes.h"
#include "ui/mouse_capture.h"
#include "ui/resize_gump.h"
#include "ui/thumb.h"
#include "windows/server/server_requested_windows.h"
#include "world/container.h"
#include "world/dynamic_object.h"
#include "world/object_lookup.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr int32_t BoardArt = 2170;
constexpr int32_t LineArt = 5411;
constexpr int32_t IconAreaArt = 5401;
constexpr int32_t CollapsedArt = 55;
constexpr int32_t ExpandedArt = 56;
constexpr int32_t ThumbArt = 2088;
constexpr int32_t MessageArt = 2080;
constexpr int32_t ComposeMarkArt = 2179;
constexpr int32_t HeaderRuleArt = 2091;
constexpr int32_t BodyRuleArt = 2101;
constexpr int32_t GripArt = 2094;
constexpr int32_t GripHoverArt = 2095;
constexpr int32_t UpArrowArt = 2084;
constexpr int32_t DownArrowArt = 2085;
constexpr int32_t SendArt = 2182;
constexpr int32_t ReplyArt = 2180;
constexpr int32_t TextFont = 1;
constexpr int32_t TextColour = 0x8842;
constexpr int32_t MessageHeight = 300;
constexpr int32_t MessageMinimumHeight = 260;
// These limits count UTF-16 units, not pixels or bytes; Wide applies them after converting from
// UTF-8.
constexpr size_t NameUnits = 30;
constexpr size_t PosterUnits = 28, SummaryUnits = 78;

// Unicode font 1 for the scope; the previous font comes back afterwards.
uint16_t ScreenColour(const Image16& picture) {
    // The colour constant is a 555 value, so it is converted only when the picture stores 565
    // pixels.
    const auto value = static_cast<uint16_t>(TextColour);
    return picture.layout == PixelLayout::Rgb565 ? Convert555To565(value) : value;
}

std::u16string Wide(const std::string& text, size_t units) {
    std::u16string wide = platform::Utf8ToUtf16(text);
    wide.resize(std::min(wide.size(), units));
    return wide;
}

int32_t ArtWidth(int32_t art) {
    int32_t width = 0, height = 0;
    GetGumpArtSize(art, &width, &height);
    return width;
}

int32_t ArtHeight(int32_t art) {
    int32_t width = 0, height = 0;
    GetGumpArtSize(art, &width, &height);
    return height;
}

// One record serves request after request. Clearing pending leaves the serials in place, and
// OpenBulletinMessage relies on that: it compares the message serial after Answered has already
// released the request.
struct RequestState {
    bool pending = false;
    uint32_t board = 0;
    uint32_t message = 0;
    uint32_t parent = 0;
    uint32_t sentTick = 0;
};

RequestState& Request() {
    return ContextObject<RequestState>();
}

// The button callbacks receive a plain Gump, so a null or different parent yields null here and
// the press does nothing.
template <class Window> Window* ParentAs(Gump* child) {
    return child != nullptr ? dynamic_cast<Window*>(child) : nullptr;
}

void NewMessagePressed(Gump* parent) {
    if (auto* board = ParentAs<BulletinBoardGump>(parent)) {
        // Reply serial 0 marks a new topic rather than an answer.
        board->Compose(0, {});
    }
}

void BoardUpPressed(Gump* parent) {
    if (auto* board = ParentAs<BulletinBoardGump>(parent)) {
        board->ScrollUp();
    }
}

void BoardDownPressed(Gump* parent) {
    if (auto* board = ParentAs<BulletinBoardGump>(parent)) {
        board->ScrollDown();
    }
}

void SendPressed(Gump* parent) {
    if (auto* message = ParentAs<BulletinMessageGump>(parent)) {
        message->Send();
    }
}

void ReplyPressed(Gump* parent) {
    if (auto* message = ParentAs<BulletinMessageGump>(parent)) {
        message->Reply();
    }
}

void MessageUpPressed(Gump* parent) {
    if (auto* message = ParentAs<BulletinMessageGump>(parent)) {
        message->ScrollBy(-1);
    }
}

void MessageDownPressed(Gump* parent) {
    if (auto* message = ParentAs<BulletinMessageGump>(parent)) {
        message->ScrollBy(1);
    }
}

// Only the height changes: the band keeps the width and stops 20 pixels above the game area's bottom.
void BeginMessageResize(Gump* parent) {
    auto* message = ParentAs<BulletinMessageGump>(parent);
    if (message == nullptr) {
        return;
    }
    const int32_t width = message->Width();
    // With a game area 600 high, a window at top 100 can grow to 480. At top 400 the room would be
    // only 180, so the minimum of 260 wins and the range never turns upside down.
    const int32_t maximum =
        std::max(MessageMinimumHeight, TheDisplayGeometry().GameAreaSize.height - message->Top() - 20);
    (new ResizeGump(message->Left(), message->Top(), width, message->Height(), width, MessageMinimumHeight,
                    width, maximum, message, 0, width, message->Height()))
        ->Link(nullptr);
}

} // namespace

namespace BulletinBodyRequest {

bool IsPending() {
    RequestState& state = Request();
    // Asking also cleans up: a request that has waited LapseMs, or whose message object no longer
    // exists, is dropped here, so a lost answer cannot block later requests for good.
    if (state.pending && (ElapsedTicks(CurrentTick(), state.sentTick) >= LapseMs ||
                          FindObjectBySerial(state.message) == nullptr)) {
        state.pending = false;
    }
    return state.pending;
}

uint32_t ParentSerial() {
    return Request().parent;
}

bool Ask(uint32_t boardSerial, uint32_t messageSerial, uint32_t parentSerial) {
    // A second request is refused rather than queued, because the single record could not hold
    // both serials.
    if (IsPending()) {
        return false;
    }
    // The parent is remembered here because OpenBulletinMessage is handed only the message and
    // needs to know which thread it belongs to.
    Request() = {true, boardSerial, messageSerial, parentSerial, CurrentTick()};
    PacketWriter packet;
    BuildBulletinRequestPacket(packet, 3, boardSerial, messageSerial);
    SendPacket(packet);
    return true;
}

void Answered() {
    Request().pending = false;
}

void ForgetBoard(uint32_t boardSerial) {
    // Only a request for this very board is dropped; one made from another board keeps waiting.
    if (Request().board == boardSerial) {
        Request().pending = false;
    }
}

void ForgetMessage(uint32_t messageSerial) {
    if (Request().message == messageSerial) {
        Request().pending = false;
    }
}

void Reset() {
    Request() = {};
}

} // namespace BulletinBodyRequest

// Either object may be null and then counts as serial 0. The serials are stored in the line so
// that later matching does not depend on the objects.
BulletinLineGump::BulletinLineGump(int32_t x, int32_t y, int32_t width, DynamicObject* message,
                                   DynamicObject* parent, const std::u16string& text)
    : Gump(x, y, nullptr, 1, width, RowHeight), message_(message),
      messageSerial_(message != nullptr ? message->Serial() : 0),
      parentSerial_(parent != nullptr ? parent->Serial() : 0) {
    AddKind(GumpKind::BulletinLineGump);
    SetTypeName("bbline gump");
    SetRowStride(width);
    if (message != nullptr) {
        // AddBulletinMessageLine follows this link to find the line that a repeated summary
        // replaces.
        message->attachedWindow = this;
    }
    if (Image16* picture = CreateLayerPicture(0)) {
        Painter painter(picture->View());
        // The art starts at 18, leaving the left end to the thread icon that DrawIcon paints into
        // the same picture.
        DrawGumpArt(painter, Blit_CopyKeyed, LineArt, 18, 0);
        const UnicodeFontScope font(TextFont);
        DrawUnicodeTextEllipsis(painter, text.c_str(), ArtWidth(LineArt) + 24, 0, ScreenColour(*picture));
    }
}

BulletinLineGump::~BulletinLineGump() {
    EndLine();
}

void BulletinLineGump::OnClosing() {
    EndLine();
}

// Reached from both OnClosing and the destructor, so ended_ lets the work happen once. It drops a
// body request still waiting for this message and takes the line out of its board's list.
void BulletinLineGump::EndLine() {
    if (ended_) {
        return;
    }
    ended_ = true;
    BulletinBodyRequest::ForgetMessage(messageSerial_);
    if (BulletinBoardGump* board = Board()) {
        board->RemoveMessageLine(this);
    }
}

// Null when the line has no board as its parent, so callers test the result before using it.
BulletinBoardGump* BulletinLineGump::Board() const {
    return dynamic_cast<BulletinBoardGump*>(Parent());
}

void BulletinLineGump::SetThreadState(int32_t state) {
    state_ = state;
    DrawIcon();
}

void BulletinLineGump::DrawIcon() {
    Image16* picture = LayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    // The icon area is cut to the picture's size, which keeps the pixel writes below inside the
    // buffer.
    const int32_t width = std::min(ArtWidth(IconAreaArt), static_cast<int32_t>(picture->width));
    const int32_t height = std::min(ArtHeight(IconAreaArt), static_cast<int32_t>(picture->height));
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // The old icon is wiped first, because keyed drawing would leave its pixels showing
            // around the new one. With NoReplies the area simply stays empty.
            picture->pixels[static_cast<size_t>(y) * picture->width + static_cast<size_t>(x)] = 0;
        }
    }
    if (state_ != NoReplies) {
        Painter painter(picture->View());
        DrawGumpArt(painter, Blit_CopyKeyed, state_ == Expanded ? ExpandedArt : CollapsedArt, 0, 0);
    }
}

// Takes a point in the line's own coordinates and acts only inside the icon area of a line that
// has replies. The board lays itself out again afterwards, since the replies appear or vanish.
void BulletinLineGump::ToggleThread(int32_t x, int32_t y) {
    if (state_ == NoReplies || x < 0 || y < 0 || x >= ArtWidth(IconAreaArt) || y >= ArtHeight(IconAreaArt)) {
        return;
    }
    SetThreadState(state_ == Expanded ? Collapsed : Expanded);
    if (BulletinBoardGump* board = Board()) {
        board->OnThreadToggled();
    }
}

bool BulletinLineGump::HitTest(int32_t x, int32_t y) const {
    return IsVisible() && x >= 0 && y >= 0 && x < Width() && y < Height();
}

void BulletinLineGump::OnLButtonDown(int32_t x, int32_t y) {
    if (BulletinBoardGump* board = Board()) {
        board->BringToFront(false);
    }
    pressX_ = x;
    pressY_ = y;
    held_ = true;
    // clickState_ is 0 when idle, 1 after a first press and 2 after a second. The time is taken at
    // the first press only, so OnIdle measures the double-click span from there.
    if (clickState_ == 1) {
        clickState_ = 2;
    } else {
        clickState_ = 1;
        pressTime_ = CurrentTick();
    }
}

void BulletinLineGump::OnLButtonUp(int32_t x, int32_t y) {
    held_ = false;
    ReleaseMouseCapture(this);
    // A press that OnIdle turned into a drag ends here without counting as a click.
    if (dragging_) {
        dragging_ = false;
        clickState_ = 0;
        return;
    }
    // The second release asks for the body. If another request is still waiting, Ask returns false
    // and this double click has no effect.
    if (clickState_ == 2) {
        clickState_ = 0;
        if (const BulletinBoardGump* board = Board()) {
            BulletinBodyRequest::Ask(board->BoardSerial(), messageSerial_, parentSerial_);
        }
    } else if (clickState_ == 1 && x < 22) {
        // A click at the left end acts at once and resets the state, so two quick clicks there
        // toggle twice instead of requesting the body. Elsewhere the state stays 1, waiting for a
        // second press or for OnIdle.
        clickState_ = 0;
        ToggleThread(x, y);
    }
}

// Settles a first press once the double-click time has passed without a second. If the button is
// still down, it becomes a drag; otherwise it was a single click, judged at the point where it was
// pressed.
void BulletinLineGump::OnIdle() {
    if (clickState_ != 1 ||
        ElapsedTicks(CurrentTick(), pressTime_) <= platform::TheDisplay().DoubleClickTimeMs()) {
        return;
    }
    clickState_ = 0;
    if (held_) {
        dragging_ = true;
    } else {
        ToggleThread(pressX_, pressY_);
    }
}

void BulletinLineGump::OnMouseDrag(int32_t x, int32_t y) {
    if (held_) {
        if (BulletinBoardGump* board = Board()) {
            // Dragging a line moves the whole board, by the distance from the point where the line
            // was pressed.
            board->MoveBy(x - pressX_, y - pressY_, true);
        }
    }
}

void BulletinLineGump::OnRButtonUp(int32_t x, int32_t y) {
    if (BulletinBoardGump* board = Board()) {
        // The point is shifted from line to board coordinates, and the board then closes itself.
        board->OnRButtonUp(x + Left(), y + Top());
    }
}

BulletinBoardGump::BulletinBoardGump(Container* board, const std::string& name)
    : Gump(0, 0, board, 1, 0, 0), boardSerial_(board != nullptr ? board->Serial() : 0) {
    AddKind(GumpKind::BulletinBoardGump);
    SetTypeName("bulletinboard gump");
    if (board != nullptr) {
        // Reply reaches the open board window through this link on the container.
        board->window = this;
    }
    int32_t width = 0, height = 0;
    GetGumpArtSize(BoardArt, &width, &height);
    // Half of the leftover space goes to each side, which centres the board: art 400 wide in an
    // area 800 wide starts at 200.
    SetBounds((TheDisplayGeometry().GameAreaSize.width - width) / 2,
              (TheDisplayGeometry().GameAreaSize.height - height) / 2, width, height);
    SetRowStride(width);
    if (Image16* picture = CreateLayerPicture(0)) {
        Painter painter(picture->View());
        DrawGumpArt(painter, Blit_CopyKeyed, BoardArt, 0, 0);
        const UnicodeFontScope font(TextFont);
        const std::u16string title = Wide(name, NameUnits);
        // Half the title's width is taken off 240, so names of different length stay centred on
        // the same column.
        DrawUnicodeText(painter, title.c_str(), 240 - UnicodeTextWidth(title.c_str()) / 2, 38,
                        ScreenColour(*picture));
    }
    // The scroll bar and the three areas that follow lie over the board's own picture; those
    // buttons are given rectangles and no art numbers.
    thumb_ = new Thumb(356, 162, true, 316, this, ThumbArt);
    thumb_->SetPosition(0, 1);
    (new Button(21, 171, 92, 250, ButtonType::Push, 0, NewMessagePressed, 0))->Link(this);
    (new Button(356, 144, 374, 156, ButtonType::AutoRepeat, 0, BoardUpPressed, 0))->Link(this);
    (new Button(356, 320, 374, 334, ButtonType::AutoRepeat, 0, BoardDownPressed, 0))->Link(this);
}

BulletinBoardGump::~BulletinBoardGump() {
    EndBoard();
}

void BulletinBoardGump::OnClosing() {
    EndBoard();
}

// Reached from both OnClosing and the destructor. deleting_ is set first, so a line that ends
// during the teardown gets an immediate return from RemoveMessageLine and does not touch the
// cleared list.
void BulletinBoardGump::EndBoard() {
    if (deleting_) {
        return;
    }
    deleting_ = true;
    lines_.clear();
    first_ = nullptr;
    BulletinBodyRequest::ForgetBoard(boardSerial_);
    // The messages go from the world model so that the server sends them again on the next opening.
    if (Container* board = Board()) {
        Container::ReleaseAllChildren(board);
    }
}

Container* BulletinBoardGump::Board() const {
    return AsContainer(OwnerObject());
}

// A line that is not in the list, or a null one, yields lines_.size(); callers treat that value as
// not found.
size_t BulletinBoardGump::IndexOf(const BulletinLineGump* line) const {
    return static_cast<size_t>(std::find(lines_.begin(), lines_.end(), line) - lines_.begin());
}

bool BulletinBoardGump::IsDisplayable(size_t index) const {
    const BulletinLineGump* line = lines_[index];
    if (!line->IsReply()) {
        return true;
    }
    // A reply shows under its own thread only: the nearest top-level line above must be its parent.
    for (size_t i = index; i-- > 0;) {
        // In a list A, a1, a2, B, the check for a2 passes over a1 and stops at A. The reply shows
        // only if A is its parent and is expanded.
        if (!lines_[i]->IsReply()) {
            return lines_[i]->MessageSerial() == line->ParentSerial() &&
                   lines_[i]->ThreadState() == BulletinLineGump::Expanded;
        }
    }
    return false;
}

// Returns positions in lines_, in list order. They hold only until lines_ or a thread state
// changes, so callers fetch them afresh each time.
std::vector<size_t> BulletinBoardGump::DisplayableIndexes() const {
    std::vector<size_t> indexes;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (IsDisplayable(i)) {
            indexes.push_back(i);
        }
    }
    return indexes;
}

bool BulletinBoardGump::IsShown(const BulletinLineGump* line) const {
    return line->IsVisible();
}

// First makes sure first_ is a line that may be shown, then counts rows from it. A displayable
// line's y is ListTop plus RowHeight times the difference between its rank and the rank of first_.
void BulletinBoardGump::Layout() {
    const std::vector<size_t> displayable = DisplayableIndexes();
    size_t firstIndex = first_ != nullptr ? IndexOf(first_) : lines_.size();
    if (firstIndex < lines_.size() && !IsDisplayable(firstIndex)) {
        // A collapsed thread took the first line away: its nearest displayable line above takes over.
        auto above = std::find_if(displayable.rbegin(), displayable.rend(),
                                  [&](size_t index) { return index < firstIndex; });
        firstIndex = above != displayable.rend() ? *above : lines_.size();
    }
    // With no displayable line above, or no first line yet, the list starts at its first
    // displayable line. If there is none at all, first_ becomes null.
    if (firstIndex >= lines_.size()) {
        firstIndex = displayable.empty() ? lines_.size() : displayable.front();
    }
    first_ = firstIndex < lines_.size() ? lines_[firstIndex] : nullptr;
    const auto firstRank = static_cast<int32_t>(
        std::find(displayable.begin(), displayable.end(), firstIndex) - displayable.begin());
    int32_t rank = 0;
    int32_t y = ListTop - BulletinLineGump::RowHeight * (firstRank + 1);
    for (size_t i = 0; i < lines_.size(); ++i) {
        BulletinLineGump* line = lines_[i];
        const bool shownInList =
            rank < static_cast<int32_t>(displayable.size()) && displayable[static_cast<size_t>(rank)] == i;
        if (shownInList) {
            y = ListTop + BulletinLineGump::RowHeight * (rank - firstRank);
            ++rank;
        } else {
            y += BulletinLineGump::RowHeight;
        }
        // Replies are indented by 20. AddMessageLine makes them 20 narrower, so both kinds end at
        // the same right edge, 355.
        line->SetBounds(line->IsReply() ? 129 : 109, y, line->Width(), line->Height());
        // A row must fit completely between ListTop and ListBottom; one that would be cut off is
        // hidden.
        line->SetVisible(shownInList && y >= ListTop && y + BulletinLineGump::RowHeight <= ListBottom);
    }
    if (thumb_ != nullptr) {
        const auto count = static_cast<int32_t>(displayable.size());
        // Five displayable lines give positions 0 to 4 in a range of 4. An empty or one-line list
        // gives position 0 in a range of 1, so the range is never 0.
        thumb_->SetPosition(std::min(firstRank, std::max(count - 1, 0)), std::max(count - 1, 1));
    }
}

// Builds the line's text as poster, subject and time, places the line in the list and lays the
// board out. A top-level message goes to the end; a reply goes behind the replies its parent
// already has.
BulletinLineGump* BulletinBoardGump::AddMessageLine(DynamicObject* message, DynamicObject* parent,
                                                    const std::string& poster, const std::string& subject,
                                                    const std::string& time) {
    const std::u16string text = Wide(poster, PosterUnits) + u" - " + Wide(subject, SummaryUnits) + u" [" +
                                Wide(time, SummaryUnits) + u"]";
    const bool reply = parent != nullptr;
    auto* line = new BulletinLineGump(reply ? 129 : 109, ListTop, reply ? 226 : 246, message, parent, text);
    line->Link(this);
    size_t at = lines_.size();
    if (reply) {
        const auto parentLine =
            std::find_if(lines_.begin(), lines_.end(), [&](const BulletinLineGump* other) {
                return !other->IsReply() && other->MessageSerial() == line->ParentSerial();
            });
        if (parentLine != lines_.end()) {
            // The first reply gives the parent a collapsed icon, so a new thread starts closed. A
            // thread that is already open or closed keeps its state.
            if ((*parentLine)->ThreadState() == BulletinLineGump::NoReplies) {
                (*parentLine)->SetThreadState(BulletinLineGump::Collapsed);
            }
            // For a parent at index 0 with replies at 1 and 2, the new reply goes to index 3,
            // which keeps replies in order of arrival.
            at = static_cast<size_t>(parentLine - lines_.begin()) + 1;
            while (at < lines_.size() && lines_[at]->IsReply()) {
                ++at;
            }
        }
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), line);
    Layout();
    return line;
}

void BulletinBoardGump::RemoveMessageLine(BulletinLineGump* line) {
    if (deleting_) {
        return;
    }
    const size_t index = IndexOf(line);
    if (index >= lines_.size()) {
        return;
    }
    // A replacement is chosen before the erase, while the displayable indexes still match lines_.
    // The nearest line below is preferred, then the nearest above; Layout corrects the choice if
    // it was a reply to the removed line.
    if (first_ == line) {
        const std::vector<size_t> displayable = DisplayableIndexes();
        auto after =
            std::find_if(displayable.begin(), displayable.end(), [&](size_t i) { return i > index; });
        auto before =
            std::find_if(displayable.rbegin(), displayable.rend(), [&](size_t i) { return i < index; });
        first_ = after != displayable.end()     ? lines_[*after]
                 : before != displayable.rend() ? lines_[*before]
                                                : nullptr;
    }
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(index));
    if (line->IsReply()) {
        // Walks up to the nearest top-level line and clears its icon if the last reply has gone.
        // After A, a1 loses a1, nothing follows A, so A becomes NoReplies.
        for (size_t i = index; i-- > 0;) {
            if (!lines_[i]->IsReply()) {
                const bool repliesLeft = i + 1 < lines_.size() && lines_[i + 1]->IsReply();
                if (lines_[i]->MessageSerial() == line->ParentSerial() && !repliesLeft) {
                    lines_[i]->SetThreadState(BulletinLineGump::NoReplies);
                }
                break;
            }
        }
    }
    Layout();
}

void BulletinBoardGump::OnThreadToggled() {
    Layout();
}

// Steps over displayable lines, so replies in closed threads are skipped. At the top, or with no
// first line, nothing happens.
void BulletinBoardGump::ScrollUp() {
    const std::vector<size_t> displayable = DisplayableIndexes();
    const auto at = std::find(displayable.begin(), displayable.end(), IndexOf(first_));
    if (first_ != nullptr && at != displayable.end() && at != displayable.begin()) {
        first_ = lines_[*(at - 1)];
        Layout();
    }
}

void BulletinBoardGump::ScrollDown() {
    const std::vector<size_t> displayable = DisplayableIndexes();
    const auto at = std::find(displayable.begin(), displayable.end(), IndexOf(first_));
    if (first_ != nullptr && at != displayable.end() && at + 1 != displayable.end()) {
        first_ = lines_[*(at + 1)];
        Layout();
    }
}

void BulletinBoardGump::OnScroll(int32_t position, int32_t range, Gump*) {
    const std::vector<size_t> displayable = DisplayableIndexes();
    if (range <= 0 || displayable.empty()) {
        return;
    }
    const auto count = static_cast<int64_t>(displayable.size());
    const int64_t number = std::clamp(int64_t{position} * count / range, int64_t{0}, count - 1);
    first_ = lines_[displayable[static_cast<size_t>(number)]];
    Layout();
}

// replyTo is the serial being answered, or 0 for a new topic. When a compose window is already
// open it is only raised, and the new serial and subject are ignored.
void BulletinBoardGump::Compose(uint32_t replyTo, const std::u16string& subject) {
    Container* board = Board();
    if (board == nullptr) {
        return;
    }
    // One compose window per board: a second would share the board's window slot with the first.
    if (auto* open = dynamic_cast<BulletinMessageGump*>(board->secondWindow.Get());
        open != nullptr && !open->IsClosed()) {
        open->BringToFront(true);
        return;
    }
    const std::u16string author = platform::Utf8ToUtf16(TheAccountSession().CharacterName);
    (new BulletinMessageGump(board, replyTo, author, subject, u"-/-", true))->Link(nullptr);
}

bool BulletinBoardGump::HitTest(int32_t x, int32_t y) const {
    const Image16* picture = CurrentPicture();
    // Pixels of value 0 count as outside, so the window can be hit only where its picture is
    // drawn.
    return picture != nullptr && x >= 0 && y >= 0 && x < Width() && y < Height() &&
           picture->PixelAt(x, y) != 0;
}

void BulletinBoardGump::OnLButtonDown(int32_t x, int32_t y) {
    BringToFront(true);
    held_ = true;
    pressX_ = x;
    pressY_ = y;
}

void BulletinBoardGump::OnLButtonUp(int32_t, int32_t) {
    held_ = false;
    ReleaseMouseCapture(this);
}

void BulletinBoardGump::OnMouseDrag(int32_t x, int32_t y) {
    if (held_) {
        MoveBy(x - pressX_, y - pressY_, true);
    }
}

void BulletinBoardGump::OnRButtonUp(int32_t, int32_t) {
    ReleaseMouseCapture(this);
    Close();
}

// Two modes share this window. When composing, the owner is the board and the serial names the
// message being answered; when reading, the owner is the message itself and the serial is that of
// its thread's parent, or 0.
BulletinMessageGump::BulletinMessageGump(DynamicObject* owner, uint32_t serial, const std::u16string& author,
                                         const std::u16string& subject, const std::u16string& time,
                                         bool compose)
    : Gump(0, 0, nullptr, 2, 0, 0), owner_(owner), serial_(serial), compose_(compose),
      author_(author.substr(0, AuthorUnits)), subject_(subject.substr(0, SubjectUnits)),
      time_(time.substr(0, TimeUnits)) {
    AddKind(GumpKind::BulletinMessageGump);
    SetTypeName("bbmsg gump");
    if (owner != nullptr) {
        // Marks this as the owner's open window: Compose checks the link for a board, and
        // OpenBulletinMessage checks it for a message.
        owner->secondWindow = this;
    }
    const int32_t width = ArtWidth(MessageArt);
    gripHeight_ = ArtHeight(GripArt);
    SetBounds(0, 0, width, MessageHeight);
    SetRowStride(width);
    // Resize repeats this formula, so the two must stay alike.
    bodyBottom_ = MessageHeight - gripHeight_ - 50;
    {
        const UnicodeFontScope font(TextFont);
        int32_t textWidth = 0, textHeight = 0, third = 0;
        MeasureUnicodeText(u"Aq", &textWidth, &textHeight, &third);
        // At least 1, because VisibleLines and OnLButtonDown divide by it.
        lineHeight_ = std::max(textHeight, 1);
        textOffset_ = std::max(third - 1, 0);
    }
    // Layer 0 keeps the empty page and layer 1 is the one shown. LayoutText copies the first over
    // the second before drawing text, so old text and the caret vanish without the page being
    // drawn again.
    CreateLayerPicture(0);
    CreateLayerPicture(1);
    SetCurrentLayer(1);
    DrawBackground();
    if (compose_) {
        const UnicodeFontScope font(TextFont);
        // The entry begins just after the label, which DrawBackground paints without a value in
        // this mode.
        const int32_t left = BodyLeft + UnicodeTextWidth(u"Subject:") + 4;
        subjectEntry_ = new UnicodeInputControl(left, textOffset_ + 74, BodyRight - left, 20, EntryMode::Text,
                                                SubjectEntryUnits, TextFont, 8, true, false, false);
        subjectEntry_->SetText(subject_);
        subjectEntry_->Link(this);
    }
    LayoutText();
    thumb_ = new Thumb(254, BodyTop, true, bodyBottom_, this, ThumbArt);
    // Position 0 in a range of 1 suits a body without lines; UpdateThumb sets real values later.
    thumb_->SetPosition(0, 1);
    (new Button(246, 106, ButtonType::AutoRepeat, 0, MessageUpPressed, UpArrowArt, UpArrowArt, 0))
        ->Link(this);
    (new Button(246, MessageHeight - gripHeight_ - 52, ButtonType::AutoRepeat, 0, MessageDownPressed,
                DownArrowArt, DownArrowArt, 0))
        ->Link(this);
    auto* grip = new Button(139, MessageHeight - gripHeight_ - 3, ButtonType::Push, 0, BeginMessageResize,
                            GripArt, GripArt, 0);
    grip->SetHoverArt(GripHoverArt);
    grip->Link(this);
    const int32_t buttonArt = compose_ ? SendArt : ReplyArt;
    (new Button(37, MessageHeight - gripHeight_ - 24, ButtonType::Push, 0,
                compose_ ? SendPressed : ReplyPressed, buttonArt, buttonArt, 0))
        ->Link(this);
    if (subjectEntry_ != nullptr) {
        // Composing starts in the subject; a click in the body moves the focus to this window.
        SetKeyboardFocus(subjectEntry_);
    }
}

BulletinMessageGump::~BulletinMessageGump() = default;

void BulletinMessageGump::DrawBackground() {
    Image16* picture = LayerPicture(0);
    if (picture == nullptr) {
        return;
    }
    DrawGumpStrip(MessageArt, 2, *picture, 0, gripHeight_);
    Painter painter(picture->View());
    if (compose_) {
        DrawGumpArt(painter, Blit_CopyKeyed, ComposeMarkArt, 97, 12);
    }
    DrawGumpArt(painter, Blit_CopyKeyed, HeaderRuleArt, 30, 34);
    DrawGumpArt(painter, Blit_CopyKeyed, HeaderRuleArt, 30, Height() - gripHeight_ - 48);
    const UnicodeFontScope font(TextFont);
    const uint16_t colour = ScreenColour(*picture);
    // The painter's area ends at BodyRight, so long header values are shortened there instead of
    // running over the scroll bar.
    Painter header(picture->View().Area({0, 0, BodyRight, Height()}));
    const auto field = [&](const char16_t* label, const std::u16string* value, int32_t y) {
        DrawUnicodeTextEllipsis(header, label, BodyLeft, y, colour);
        if (value != nullptr) {
            DrawUnicodeTextEllipsis(header, value->c_str(), BodyLeft + UnicodeTextWidth(label) + 4, y,
                                    colour);
        }
    };
    field(u"Author:", &author_, textOffset_ + 40);
    field(u"Time:", &time_, textOffset_ + 58);
    field(u"Subject:", compose_ ? nullptr : &subject_, textOffset_ + 76);
    Painter rule(picture->View().Area({0, 0, BodyRight, Height()}));
    // At least 1, otherwise missing art of width 0 would keep the loop below from advancing.
    const int32_t ruleWidth = std::max(ArtWidth(BodyRuleArt), 1);
    for (int32_t x = BodyLeft; x < BodyRight; x += ruleWidth) {
        DrawGumpArt(rule, Blit_CopyKeyed, BodyRuleArt, x, 110);
    }
}

void BulletinMessageGump::AddBodyLine(const std::u16string& text) {
    // Lines beyond ReadLines are dropped. Nothing is redrawn here, so the caller has to run
    // LayoutText once the lines are in.
    if (lines_.size() < ReadLines) {
        lines_.push_back(text.substr(0, LineUnits));
    }
}

void BulletinMessageGump::LayoutText() {
    const Image16* background = LayerPicture(0);
    Image16* display = LayerPicture(1);
    if (background == nullptr || display == nullptr) {
        return;
    }
    std::copy(background->pixels.begin(), background->pixels.end(), display->pixels.begin());
    const UnicodeFontScope font(TextFont);
    const uint16_t colour = ScreenColour(*display);
    // The painter is limited to the body but given its corner as origin, so the drawing below can
    // keep using window coordinates.
    Painter body(display->View().Area({BodyLeft, BodyTop, BodyRight, bodyBottom_}), {BodyLeft, BodyTop});
    int32_t y = BodyTop;
    int32_t caretY = -1;
    for (int32_t line = firstShown_; y + lineHeight_ < bodyBottom_; ++line) {
        // The caret's row is noted before the test for the end of the text, because the caret may
        // stand on the row just after the last line, as it does in an empty body.
        if (line == caretLine_) {
            caretY = y;
        }
        if (line >= LineCount()) {
            break;
        }
        DrawUnicodeTextEllipsis(body, lines_[static_cast<size_t>(line)].c_str(), BodyLeft, y, colour);
        y += lineHeight_;
    }
    // The caret shows only while this window itself has the focus, not while the subject entry has
    // it.
    if (compose_ && KeyboardFocusGump() == this && caretY >= 0) {
        int32_t x = BodyLeft;
        if (caretLine_ < LineCount()) {
            const std::u16string& text = lines_[static_cast<size_t>(caretLine_)];
            x += UnicodeTextWidthN(std::min(caretColumn_, static_cast<int32_t>(text.size())), text.c_str());
        }
        DrawUnicodeText(body, u"_", x, caretY + 3, colour);
    }
}

int32_t BulletinMessageGump::VisibleLines() const {
    return std::max((bodyBottom_ - BodyTop) / lineHeight_, 1);
}

// Only the height is used. Children are moved while the old height is still known; then the
// pictures are made again and must be refilled, background first, since LayoutText copies from it.
void BulletinMessageGump::Resize(int32_t, int32_t height, int32_t) {
    const int32_t oldHeight = Height();
    const int32_t change = height - oldHeight;
    for (Gump* child = FirstChild(); child != nullptr; child = child->NextSibling()) {
        // The thumb's track is stretched at its lower end. Other children move only if they sit in
        // the lower half: growing from 300 to 360 leaves the arrow at 106 alone and shifts the
        // lower buttons by 60.
        if (auto* thumb = gump_cast<Thumb>(child)) {
            thumb->MoveTrackEndBy(change);
        } else if (child->Top() > oldHeight / 2) {
            child->MoveBy(0, change, false);
        }
    }
    SetBounds(Left(), Top(), Width(), height);
    bodyBottom_ = height - gripHeight_ - 50;
    CreateLayerPicture(0);
    CreateLayerPicture(1);
    DrawBackground();
    LayoutText();
    UpdateThumb();
}

void BulletinMessageGump::UpdateThumb() {
    if (thumb_ != nullptr) {
        thumb_->SetPosition(firstShown_, std::max(LineCount(), 1));
    }
}

void BulletinMessageGump::ScrollBy(int32_t lines) {
    // The last line may scroll up to the top row: 12 lines allow a first line from 0 to 11, and an
    // empty body allows only 0.
    firstShown_ = std::clamp(firstShown_ + lines, 0, std::max(LineCount() - 1, 0));
    LayoutText();
    UpdateThumb();
}

void BulletinMessageGump::OnScroll(int32_t position, int32_t range, Gump*) {
    if (range <= 0) {
        return;
    }
    const int64_t line = int64_t{position} * LineCount() / range;
    firstShown_ = static_cast<int32_t>(std::clamp<int64_t>(line, 0, std::max(LineCount() - 1, 0)));
    LayoutText();
}

void BulletinMessageGump::ScrollToCaret() {
    if (caretLine_ < firstShown_) {
        firstShown_ = caretLine_;
    } else if (caretLine_ >= firstShown_ + VisibleLines()) {
        firstShown_ = caretLine_ - VisibleLines() + 1;
    }
    UpdateThumb();
}

// Needed after the caret changes line or its line gets shorter. On the row after the last line,
// the only valid column is 0.
void BulletinMessageGump::ClampColumn() {
    const int32_t length =
        caretLine_ < LineCount() ? static_cast<int32_t>(lines_[static_cast<size_t>(caretLine_)].size()) : 0;
    caretColumn_ = std::clamp(caretColumn_, 0, length);
}

// Cuts one line at WrapWidth and puts the rest at the start of the next line, or on a new line if
// this was the last. Returns true if it had to cut, which tells WrapFrom to look at the next line
// as well.
bool BulletinMessageGump::WrapLine(int32_t line) {
    std::u16string& text = lines_[static_cast<size_t>(line)];
    if (UnicodeTextWidth(text.c_str()) <= WrapWidth) {
        return false;
    }
    const int32_t point = FindUnicodeWrapPoint(text.c_str(), WrapWidth);
    // The character at the wrap point stays on this line: point 6 gives a cut at 7. With no wrap
    // point, the cut falls where the text stops fitting, but after at least one character, so
    // wrapping makes progress.
    size_t cut = point >= 0 ? static_cast<size_t>(point) + 1
                            : static_cast<size_t>(std::max(FindUnicodeTextFit(text.c_str(), WrapWidth), 1));
    cut = std::min(cut, text.size());
    size_t restStart = cut;
    // One space at the cut is skipped, so the next line does not begin with it.
    if (restStart < text.size() && text[restStart] == u' ') {
        ++restStart;
    }
    std::u16string rest = text.substr(restStart);
    // The line is shortened before anything is appended, because push_back may move the strings
    // and leave this reference dangling.
    text.resize(cut);
    if (line + 1 < LineCount()) {
        lines_[static_cast<size_t>(line) + 1].insert(0, rest);
    } else if (lines_.size() < ComposeLines) {
        lines_.push_back(std::move(rest));
    } else {
        // There is no line left to take the rest, so it is dropped and the flag tells the caret
        // code below.
        lineLimitHit_ = true;
    }
    // The caret follows its text: with the cut and the rest both at 7, column 9 becomes column 2
    // on the next line. If the rest was dropped it stays here, and ClampColumn pulls it back to
    // the end.
    if (caretLine_ == line && caretColumn_ >= static_cast<int32_t>(cut) && !lineLimitHit_) {
        caretColumn_ = std::max(caretColumn_ - static_cast<int32_t>(restStart), 0);
        ++caretLine_;
    }
    return true;
}

void BulletinMessageGump::WrapFrom(int32_t line) {
    // Text pushed into the next line may overfill that one too, so wrapping runs on until a line
    // fits. Lines added on the way are included, since LineCount is read again each time.
    for (int32_t at = line; at < LineCount() && WrapLine(at); ++at) {
    }
    ClampColumn();
}

void BulletinMessageGump::InsertCharacter(char16_t character) {
    // On the row after the last line, typing first creates that line, unless the message already
    // has ComposeLines lines.
    if (caretLine_ >= LineCount()) {
        if (lines_.size() >= ComposeLines) {
            return;
        }
        lines_.emplace_back();
        caretColumn_ = 0;
    }
    std::u16string& text = lines_[static_cast<size_t>(caretLine_)];
    if (text.size() >= static_cast<size_t>(LineUnits)) {
        return;
    }
    text.insert(static_cast<size_t>(caretColumn_), 1, character);
    ++caretColumn_;
    // Cleared before wrapping so that the flag speaks of this character alone.
    lineLimitHit_ = false;
    WrapFrom(caretLine_);
    if (lineLimitHit_) {
        ClampColumn();
    }
    // A line holds no more than its units, whatever its width.
    if (lines_[static_cast<size_t>(caretLine_)].size() > static_cast<size_t>(LineUnits)) {
        lines_[static_cast<size_t>(caretLine_)].resize(LineUnits);
        ClampColumn();
    }
    ScrollToCaret();
}

// Splits the line at the caret: with the caret at column 2, "abcd" becomes "ab" and "cd", and the
// caret goes to the start of "cd". On the row after the last line it adds an empty line instead.
// Nothing happens once ComposeLines is reached.
void BulletinMessageGump::Enter() {
    if (lines_.size() >= ComposeLines) {
        return;
    }
    if (caretLine_ >= LineCount()) {
        lines_.emplace_back();
    } else {
        std::u16string& text = lines_[static_cast<size_t>(caretLine_)];
        // The tail is copied out before the insert, which may move the strings that text refers
        // to.
        std::u16string rest = text.substr(static_cast<size_t>(caretColumn_));
        text.resize(static_cast<size_t>(caretColumn_));
        lines_.insert(lines_.begin() + caretLine_ + 1, std::move(rest));
    }
    ++caretLine_;
    caretColumn_ = 0;
    ScrollToCaret();
}

void BulletinMessageGump::Backspace() {
    if (caretLine_ >= LineCount()) {
        if (caretLine_ == 0) {
            return;
        }
        // From the row after the last line the caret first steps to the end of that line, and the
        // same key press then deletes there.
        --caretLine_;
        caretColumn_ = static_cast<int32_t>(lines_[static_cast<size_t>(caretLine_)].size());
    }
    std::u16string& text = lines_[static_cast<size_t>(caretLine_)];
    if (caretColumn_ > 0) {
        text.erase(static_cast<size_t>(caretColumn_) - 1, 1);
        --caretColumn_;
    } else if (caretLine_ > 0) {
        std::u16string& previous = lines_[static_cast<size_t>(caretLine_) - 1];
        // Joining "ab" and "cd" leaves the caret at column 2, where the two lines met.
        const auto joinedAt = static_cast<int32_t>(previous.size());
        previous += text;
        lines_.erase(lines_.begin() + caretLine_);
        --caretLine_;
        caretColumn_ = joinedAt;
        const int32_t line = caretLine_;
        WrapFrom(line);
        // Wrapping the joined line may have carried the caret along, so it is put back at the join
        // and then clamped, as the line may now be shorter.
        caretLine_ = line;
        caretColumn_ = joinedAt;
        ClampColumn();
    }
    // A single empty line is removed, so an emptied message has no lines, just like a new one.
    if (lines_.size() == 1 && lines_.front().empty()) {
        lines_.clear();
        caretLine_ = 0;
        caretColumn_ = 0;
    }
    ScrollToCaret();
}

void BulletinMessageGump::MoveUp() {
    if (caretLine_ > 0) {
        --caretLine_;
        ClampColumn();
        ScrollToCaret();
    }
}

void BulletinMessageGump::MoveDown() {
    // The caret may go one row past the last line, where typing adds a new line; it never goes
    // further.
    if (caretLine_ < LineCount()) {
        ++caretLine_;
        ClampColumn();
        ScrollToCaret();
    }
}

void BulletinMessageGump::OnKey(int key) {
    // A message being read ignores keys; only a compose window has a caret to move.
    if (!compose_) {
        return;
    }
    const int32_t lineLength =
        caretLine_ < LineCount() ? static_cast<int32_t>(lines_[static_cast<size_t>(caretLine_)].size()) : 0;
    switch (key) {
    case KeyEnter:
        Enter();
        break;
    case KeyBackspace:
        Backspace();
        break;
    case KeyHome:
        caretColumn_ = 0;
        break;
    case KeyEnd:
        caretColumn_ = lineLength;
        break;
    case KeyLeft:
        if (caretColumn_ > 0) {
            --caretColumn_;
        } else if (caretLine_ > 0) {
            --caretLine_;
            caretColumn_ = static_cast<int32_t>(lines_[static_cast<size_t>(caretLine_)].size());
            ScrollToCaret();
        }
        break;
    case KeyRight:
        if (caretColumn_ < lineLength) {
            ++caretColumn_;
        } else if (caretLine_ + 1 < LineCount() && bodyBottom_ - BodyTop >= (caretLine_ + 2) * lineHeight_) {
            ++caretLine_;
            caretColumn_ = 0;
        }
        break;
    case KeyUp:
        MoveUp();
        break;
    case KeyDown:
        MoveDown();
        break;
    case KeyPageUp:
        // This key jumps to the first line of the text, and Page Down to the last, rather than
        // moving by one page.
        caretLine_ = 0;
        ClampColumn();
        ScrollToCaret();
        break;
    case KeyPageDown:
        caretLine_ = std::max(LineCount() - 1, 0);
        ClampColumn();
        ScrollToCaret();
        break;
    default:
        // Control codes below 0x20 and values from 0xE000 upwards are not typed into the text.
        if (key >= 0x20 && key < 0xE000) {
            InsertCharacter(static_cast<char16_t>(key));
        }
        break;
    }
    // One redraw here serves all the keys, including those that only move the caret.
    LayoutText();
}

void BulletinMessageGump::Send() {
    const DynamicObject* board = compose_ ? owner_.Get() : nullptr;
    const std::u16string subject = subjectEntry_ != nullptr ? subjectEntry_->GetText() : subject_;
    // These views point into lines_, so the packet must be built before the window closes.
    std::vector<std::u16string_view> lines(lines_.begin(), lines_.end());
    PacketWriter packet;
    BuildBulletinPostPacket(packet, 5, board != nullptr ? board->Serial() : 0, serial_, subject, lines);
    SendPacket(packet);
    Close();
}

// Works only when reading: the message's owner must be a container whose board window is still
// open, because that board creates the compose window.
void BulletinMessageGump::Reply() {
    DynamicObject* message = compose_ ? nullptr : owner_.Get();
    Container* holder = message != nullptr ? message->Owner() : nullptr;
    if (holder == nullptr) {
        return;
    }
    if (auto* board = dynamic_cast<BulletinBoardGump*>(holder->window.Get());
        board != nullptr && !board->IsClosed()) {
        // An answer to a reply goes to the thread's top-level message, whose serial is in serial_;
        // for a top-level message that is 0 and its own serial is used. Threads therefore stay one
        // level deep.
        board->Compose(serial_ != 0 ? serial_ : message->Serial(), u"RE: " + subject_);
    }
}

bool BulletinMessageGump::HitTest(int32_t x, int32_t y) const {
    const Image16* picture = CurrentPicture();
    return picture != nullptr && x >= 0 && y >= 0 && x < Width() && y < Height() &&
           picture->PixelAt(x, y) != 0;
}

void BulletinMessageGump::OnLButtonDown(int32_t x, int32_t y) {
    BringToFront(true);
    held_ = true;
    pressX_ = x;
    pressY_ = y;
    // Outside the body, or when reading, a press only raises the window and prepares a drag.
    if (!compose_ || x < BodyLeft || x > BodyRight || y < BodyTop || y > bodyBottom_) {
        return;
    }
    SetKeyboardFocus(this);
    caretLine_ = std::min(firstShown_ + (y - BodyTop) / lineHeight_, LineCount());
    if (caretLine_ < LineCount()) {
        const UnicodeFontScope font(TextFont);
        const std::u16string& text = lines_[static_cast<size_t>(caretLine_)];
        caretColumn_ =
            std::clamp(FindUnicodeTextFit(text.c_str(), x - BodyLeft), 0, static_cast<int32_t>(text.size()));
    } else {
        caretColumn_ = 0;
    }
    LayoutText();
}

void BulletinMessageGump::OnLButtonUp(int32_t, int32_t) {
    held_ = false;
    ReleaseMouseCapture(this);
}

void BulletinMessageGump::OnMouseDrag(int32_t x, int32_t y) {
    if (held_) {
        MoveBy(x - pressX_, y - pressY_, true);
    }
}

void BulletinMessageGump::OnRButtonUp(int32_t, int32_t) {
    ReleaseMouseCapture(this);
    Close();
}

void OpenBulletinBoard(DynamicObject* board, const std::string& name) {
    // The container test has to come first, because the static_cast does no checking of its own.
    if (board != nullptr && board->IsContainer()) {
        (new BulletinBoardGump(static_cast<Container*>(board), name))->Link(nullptr);
    }
}

void AddBulletinMessageLine(Gump* boardWindow, DynamicObject* message, DynamicObject* parent,
                            const std::string& poster, const std::string& subject, const std::string& time) {
    // A summary for a window that is not a board, or without a message object, is ignored.
    if (auto* board = dynamic_cast<BulletinBoardGump*>(boardWindow); board != nullptr && message != nullptr) {
        if (auto* old = dynamic_cast<BulletinLineGump*>(message->attachedWindow.Get())) {
            // A summary sent again replaces the message's line rather than adding a second one.
            old->Close();
        }
        board->AddMessageLine(message, parent, poster, subject, time);
    }
}

void OpenBulletinMessage(DynamicObject* message, const std::string& poster, const std::string& subject,
                         const std::string& time, std::span<const std::string> body) {
    // Released before the null check, so that an answer for a message that has gone still lets the
    // next request out.
    BulletinBodyRequest::Answered();
    if (message == nullptr) {
        return;
    }
    // The remembered parent belongs to the message asked for; a body nobody asked for starts no thread.
    const uint32_t parent = Request().message == message->Serial() ? BulletinBodyRequest::ParentSerial() : 0;
    // A message has one reading window at a time: the old one is closed before the new one takes
    // over the secondWindow link.
    if (Gump* open = message->secondWindow.Get()) {
        open->Close();
    }
    auto* window = new BulletinMessageGump(message, parent, Wide(poster, BulletinMessageGump::AuthorUnits),
                                           Wide(subject, BulletinMessageGump::SubjectUnits),
                                           Wide(time, BulletinMessageGump::TimeUnits), false);
    for (const std::string& line : body) {
        window->AddBodyLine(Wide(line, BulletinMessageGump::LineUnits));
    }
    // The constructor drew an empty body, so the text is drawn again now that the lines are in.
    window->LayoutText();
    window->Link(nullptr);
}
