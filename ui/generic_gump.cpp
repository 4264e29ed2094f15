#include "ui/generic_gump.h"

#include "core/ticks.h"
#include "gfx/painter.h"
#include "gfx/pixel_layout.h"
#include "gfx/rle_image.h"
#include "gfx/span_painters.h"
#include "net/connection_registry.h"
#include "net/packet_fields.h"
#include "platform/display.h"
#include "resources/art_entries.h"
#include "resources/cliloc.h"
#include "resources/def_tables.h"
#include "resources/gump_art.h"
#include "resources/hue_table.h"
#include "resources/text_drawing.h"
#include "resources/unicode_font.h"
#include "ui/gump_art_drawing.h"
#include "ui/gump_manager.h"
#include "ui/gump_positions.h"
#include "ui/html_view.h"
#include "ui/key_codes.h"
#include "ui/mouse_capture.h"
#include "ui/tooltips.h"
#include "world/mobile.h"
#include "world/world_model.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace {

constexpr int32_t ItemArtBase = 0x4000;
constexpr int32_t MaxArt = 0xFFFF;
constexpr int32_t MaxItemArt = 0xFFFF - ItemArtBase;
constexpr int32_t MaxHue = 0xFFFF;
constexpr int32_t MaxPage = 0xFFFF;
constexpr int32_t NoPage = -1;
constexpr size_t MaxTilePicWord = 63;
// Every entry at its longest still fits one reply packet next to every switch.
constexpr size_t MaxTextEntries = 100;
constexpr int32_t TextHueColour = 30;
constexpr uint16_t OutlineColour = 1;
constexpr uint16_t TipBorder555 = 0x7FC0;
constexpr uint8_t ReplyPacketId = 0xB1;
constexpr uint32_t VirtueReplyType = 461;
constexpr int32_t VirtueClilocBase = 1051000;
constexpr int32_t VirtueTipCentreX = 155;
constexpr int32_t VirtueTipCentreY = 165;
constexpr uint32_t HtmlStyleFramed = 0x2002;
constexpr uint32_t HtmlStylePlain = 0x2082;
constexpr int32_t HtmlColourOnBackground = 1;
constexpr int32_t HtmlColourBare = 31710;

// The last point any generic gump saw the pointer at.
int32_t LastHoverX = -1, LastHoverY = -1;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::vector<std::string_view> SplitWords(std::string_view text) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsBlank(text[i])) {
            ++i;
        }
        const size_t start = i;
        while (i < text.size() && !IsBlank(text[i])) {
            ++i;
        }
        if (i > start) {
            words.push_back(text.substr(start, i - start));
        }
    }
    return words;
}

// The leading decimal number of a word; none when it has no digits or leaves 32 bits.
std::optional<int32_t> LeadingNumber(std::string_view word) {
    const char* first = word.data();
    const char* last = word.data() + word.size();
    if (first != last && *first == '+') {
        ++first;
    }
    int32_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc{} || end == first) {
        return std::nullopt;
    }
    return value;
}

// The first count numbers of the arguments; none when a word is missing or is no number.
std::optional<std::vector<int32_t>> Numbers(std::string_view arguments, size_t count) {
    const std::vector<std::string_view> words = SplitWords(arguments);
    if (words.size() < count) {
        return std::nullopt;
    }
    std::vector<int32_t> numbers;
    for (size_t i = 0; i < count; ++i) {
        const std::optional<int32_t> number = LeadingNumber(words[i]);
        if (!number) {
            return std::nullopt;
        }
        numbers.push_back(*number);
    }
    return numbers;
}

bool InRange(int32_t value, int32_t low, int32_t high) {
    return value >= low && value <= high;
}

bool ValidPlace(int32_t x, int32_t y) {
    return InRange(x, 0, GenericGump::MaxExtent) && InRange(y, 0, GenericGump::MaxExtent);
}

bool ValidSize(int32_t width, int32_t height) {
    return InRange(width, 0, GenericGump::MaxExtent) && InRange(height, 0, GenericGump::MaxExtent);
}

const std::u16string* LineAt(std::span<const std::u16string> lines, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < lines.size() ? &lines[static_cast<size_t>(index)]
                                                                   : nullptr;
}

// The art conversion table's replacement of an item art: the id and the entry's hue.
bool ConvertItemArt(int32_t& art, int32_t* hue) {
    const DefTable* table = DefTables::Get(DefTableSlot::Art);
    if (table == nullptr) {
        return false;
    }
    const DefEntry* entry = table->Find(static_cast<uint16_t>(art + ItemArtBase));
    if (entry == nullptr || entry->replacements.empty()) {
        return false;
    }
    const int32_t converted = entry->replacements.front() - ItemArtBase;
    if (!InRange(converted, 0, MaxItemArt)) {
        return false;
    }
    art = converted;
    if (hue != nullptr) {
        *hue = entry->value;
    }
    return true;
}

Size ItemArtSize(int32_t art) {
    const RleImage* image = GetArtEntry(art + ItemArtBase);
    return image != nullptr ? Size{image->Width(), image->Height()} : Size{0, 0};
}

Size GumpArtSize(int32_t art) {
    int32_t width = 0, height = 0;
    GetGumpArtSize(art, &width, &height);
    return {width, height};
}

Size MeasureText(const std::u16string& text) {
    int32_t width = 0, height = 0, third = 0;
    MeasureUnicodeText(text.c_str(), &width, &height, &third);
    return {width, height};
}

uint16_t ScreenColour(uint16_t colour, const Image16& surface) {
    return surface.layout == PixelLayout::Rgb565 ? Convert555To565(colour) : colour;
}

// The non-zero pixels of the scratch picture onto the surface at (x, y).
void CopyOpaque(const Image16& scratch, Image16& surface, int32_t x, int32_t y) {
    for (int32_t row = 0; row < scratch.height; ++row) {
        for (int32_t column = 0; column < scratch.width; ++column) {
            const uint16_t pixel = scratch.PixelAt(column, row);
            const int32_t tx = x + column, ty = y + row;
            if (pixel != 0 && tx < surface.width && ty < surface.height) {
                surface.pixels[static_cast<size_t>(ty) * surface.width + static_cast<size_t>(tx)] = pixel;
            }
        }
    }
}

// A one-pixel ring of the outline colour around every glyph pixel.
void OutlineGlyphs(Image16& image) {
    const Image16 glyphs = image;
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) {
            if (glyphs.PixelAt(x, y) != 0) {
                continue;
            }
            bool touches = false;
            for (int32_t dy = -1; dy <= 1 && !touches; ++dy) {
                for (int32_t dx = -1; dx <= 1 && !touches; ++dx) {
                    touches = glyphs.PixelAt(x + dx, y + dy) != 0 &&
                              glyphs.PixelAt(x + dx, y + dy) != OutlineColour;
                }
            }
            if (touches) {
                image.pixels[static_cast<size_t>(y) * image.width + static_cast<size_t>(x)] = OutlineColour;
            }
        }
    }
}

// The text an element shows: cut with "..." for cropped text, with the caret mark for an entry.
std::u16string ShownText(const GumpElement& element) {
    if (element.kind == GumpElementKind::TextEntry && element.state) {
        return element.text + u"_";
    }
    if (element.kind != GumpElementKind::CroppedText) {
        return element.text;
    }
    if (UnicodeTextWidth(element.text.c_str()) <= element.width) {
        return element.text;
    }
    const int32_t dots = UnicodeTextWidth(u"...");
    size_t cut = 0;
    while (cut < element.text.size() &&
           dots + UnicodeTextWidthN(static_cast<int32_t>(cut), element.text.c_str()) < element.width) {
        ++cut;
    }
    return element.text.substr(0, cut) + u"...";
}

void DrawTextElement(const GumpElement& element, Image16& surface) {
    if (element.width <= 0 || element.height <= 0) {
        return;
    }
    Image16 scratch(static_cast<uint16_t>(element.width), static_cast<uint16_t>(element.height),
                    surface.layout);
    uint16_t colour = HueEntryColours(element.hue)[TextHueColour];
    // A ramp that is black there would vanish into the see-through key.
    colour = ScreenColour(colour != 0 ? colour : OutlineColour, surface);
    const std::u16string text = ShownText(element);
    {
        Painter painter(scratch.View());
        if (element.kind == GumpElementKind::CroppedText) {
            DrawUnicodeText(painter, text.c_str(), 1, 1, colour);
        } else {
            DrawUnicodeTextWrappedStyled(painter, element.width, text.c_str(), 1, 1, colour, false);
        }
    }
    OutlineGlyphs(scratch);
    if (!element.framed || surface.layout != PixelLayout::Rgb555) {
        CopyOpaque(scratch, surface, element.x, element.y);
        return;
    }
    for (int32_t row = 0; row < element.height; ++row) {
        for (int32_t column = 0; column < element.width; ++column) {
            const int32_t tx = element.x + column, ty = element.y + row;
            if (tx >= surface.width || ty >= surface.height) {
                continue;
            }
            uint16_t& target =
                surface.pixels[static_cast<size_t>(ty) * surface.width + static_cast<size_t>(tx)];
            const bool border =
                row == 0 || column == 0 || row == element.height - 1 || column == element.width - 1;
            const uint16_t pixel = scratch.PixelAt(column, row);
            if (border) {
                target = TipBorder555;
            } else if (pixel != 0) {
                target = pixel;
            } else {
                target = static_cast<uint16_t>((target >> 1) & 0x7DEF);
            }
        }
    }
}

// Visits the top-level elements that take part on the current page until visit returns false. Who
// takes part is settled first: an element may add to the list (a virtue tip) while it is visited,
// and a page button turns the page, whose own button in the same place must not turn it back.
template <class Visit> void ForEachTakingPart(GenericGump& gump, Visit visit) {
    std::vector<GumpElement*> snapshot;
    for (const auto& element : gump.Elements()) {
        if (gump.TakesPart(*element)) {
            snapshot.push_back(element.get());
        }
    }
    for (GumpElement* element : snapshot) {
        if (!visit(*element)) {
            return;
        }
    }
}

void WalkSwitches(const GumpElement& element, std::vector<int32_t>& ids) {
    for (const auto& child : element.children) {
        WalkSwitches(*child, ids);
    }
    if ((element.kind == GumpElementKind::CheckBox || element.kind == GumpElementKind::Radio) &&
        element.state) {
        ids.push_back(element.id);
    }
}

void WalkEntries(const GumpElement& element, std::vector<const GumpElement*>& entries) {
    for (const auto& child : element.children) {
        WalkEntries(*child, entries);
    }
    if (element.kind == GumpElementKind::TextEntry) {
        entries.push_back(&element);
    }
}

void HideViews(GumpElement& element) {
    if (element.IsHtml()) {
        static_cast<HtmlGumpElement&>(element).ShowView(false);
    }
    for (auto& child : element.children) {
        HideViews(*child);
    }
}

GumpElement* FindGroup(const std::vector<std::unique_ptr<GumpElement>>& list, int32_t group) {
    for (const auto& element : list) {
        if (element->kind == GumpElementKind::Group && element->group == group) {
            return element.get();
        }
        if (GumpElement* found = FindGroup(element->children, group)) {
            return found;
        }
    }
    return nullptr;
}

int32_t DepthOf(const GumpElement* element) {
    int32_t depth = 0;
    for (; element != nullptr; element = element->parent) {
        ++depth;
    }
    return depth;
}

} // namespace

void GumpElement::Draw(GenericGump& gump) {
    if (kind != GumpElementKind::Group) {
        gump.GrowSurface(x + width, y + height);
    }
    Image16* surface = gump.LayerPicture(0);
    if (surface != nullptr) {
        switch (kind) {
        case GumpElementKind::Picture:
        case GumpElementKind::Button:
        case GumpElementKind::CheckBox:
        case GumpElementKind::Radio: {
            Painter painter(surface->View());
            const int32_t shown = state ? secondArt : art;
            if (hue != 0) {
                painter.SetHue(hue - 1);
                DrawGumpArt(painter, Blit_HueKeyed, shown, x, y);
            } else {
                DrawGumpArt(painter, Blit_CopyKeyed, shown, x, y);
            }
            break;
        }
        case GumpElementKind::ItemArt: {
            int32_t shownArt = art;
            int32_t shownHue = hue;
            if (!ConvertItemArt(shownArt, &shownHue)) {
                shownHue = hue;
            }
            const RleImage* image = GetArtEntry(shownArt + ItemArtBase);
            if (image == nullptr || width <= 0 || height <= 0) {
                break;
            }
            Image16 scratch(static_cast<uint16_t>(width), static_cast<uint16_t>(height), surface->layout);
            Painter painter(scratch.View());
            if (shownHue != 0) {
                painter.SetHue(shownHue - 1);
                painter.DrawRle(Blit_HueAll, image, 0, 0);
            } else {
                painter.DrawRle(Blit_Copy, image, 0, 0);
            }
            CopyOpaque(scratch, *surface, x, y);
            break;
        }
        case GumpElementKind::Frame: {
            if (width <= 0 || height <= 0) {
                break;
            }
            Image16 scratch(static_cast<uint16_t>(width), static_cast<uint16_t>(height), surface->layout);
            DrawNinePieceFrame(0, 0, width, height, art, scratch, true);
            CopyOpaque(scratch, *surface, x, y);
            break;
        }
        case GumpElementKind::Text:
        case GumpElementKind::TextEntry:
        case GumpElementKind::CroppedText:
            DrawTextElement(*this, *surface);
            break;
        case GumpElementKind::CheckerTrans:
            for (int32_t row = 0; row < height && y + row < surface->height; ++row) {
                for (int32_t column = 0; column < width && x + column < surface->width; ++column) {
                    if (((row ^ column) & 1) == 0) {
                        surface->pixels[static_cast<size_t>(y + row) * surface->width +
                                        static_cast<size_t>(x + column)] = 0;
                    }
                }
            }
            break;
        case GumpElementKind::TiledPicture:
            TileArtInRect(x, y, width, height, art, *surface, false);
            break;
        case GumpElementKind::Group:
        case GumpElementKind::Html:
            break;
        }
    }
    std::vector<GumpElement*> snapshot;
    for (const auto& child : children) {
        snapshot.push_back(child.get());
    }
    for (GumpElement* child : snapshot) {
        if (ShowsChild(*child)) {
            gump.DrawElement(*child);
        } else {
            HideViews(*child);
        }
    }
}

GumpElement* GumpElement::HitTest(int32_t px, int32_t py) {
    GumpElement* hit = nullptr;
    for (const auto& child : children) {
        if (ShowsChild(*child)) {
            if (GumpElement* found = child->HitTest(px, py)) {
                hit = found;
            }
        }
    }
    if (hit != nullptr) {
        return hit;
    }
    return kind != GumpElementKind::Group && Contains(px, py) ? this : nullptr;
}

void GumpElement::SetHover(int32_t px, int32_t py) {
    if (px != -1 && py != -1 && hoverX == -1 && hoverY == -1) {
        OnHoverEnter(px, py);
    } else if (px == -1 && py == -1 && (hoverX != -1 || hoverY != -1)) {
        OnHoverLeave(-1, -1);
    }
    hoverX = px;
    hoverY = py;
}

bool GumpElement::OnMouseDown(int32_t, int32_t, GenericGump& gump) {
    switch (kind) {
    case GumpElementKind::Button:
        gump.SetPressedElement(this);
        state = true;
        gump.RebuildPage();
        break;
    case GumpElementKind::CheckBox:
    case GumpElementKind::Radio:
        gump.SetPressedElement(this);
        break;
    case GumpElementKind::TextEntry:
        ClearKeyboardFocus();
        SetKeyboardFocus(&gump);
        state = true;
        gump.SetActiveEntry(this);
        gump.RebuildPage();
        break;
    default:
        break;
    }
    return true;
}

bool GumpElement::OnMouseUp(int32_t px, int32_t py, GenericGump& gump) {
    gump.SetPressedElement(nullptr);
    const bool inside = Contains(px, py);
    switch (kind) {
    case GumpElementKind::Button:
        if (inside && (flags & GumpButtonReplies) != 0) {
            gump.SendReply(id);
            gump.Close();
            return false;
        }
        if (inside && (flags & GumpButtonSwitchesPage) != 0) {
            if (parent != nullptr) {
                parent->shownPage = value;
            } else {
                gump.SetCurrentPage(value);
            }
        }
        state = false;
        gump.RebuildPage();
        break;
    case GumpElementKind::CheckBox:
        if (inside) {
            state = !state;
        }
        gump.RebuildPage();
        break;
    case GumpElementKind::Radio:
        if (inside && !state) {
            const auto& siblings = parent != nullptr ? parent->children : gump.Elements();
            for (const auto& sibling : siblings) {
                if (sibling->kind == GumpElementKind::Radio) {
                    sibling->state = false;
                }
            }
            state = true;
        }
        gump.RebuildPage();
        break;
    default:
        break;
    }
    return true;
}

void GumpElement::OnKey(int key, GenericGump& gump) {
    if (key == KeyBackspace || key == KeyDelete) {
        if (!text.empty()) {
            text.pop_back();
            gump.RebuildPage();
        }
        return;
    }
    if (key == KeyEnter || key == KeyEscape) {
        ClearKeyboardFocus();
        return;
    }
    // Tab, the navigation keys and codes that are no character do nothing.
    if (key == KeyTab || key <= 0 || key > 0xFFFF || (key >= 0xE000 && key <= 0xE0FF)) {
        return;
    }
    const auto character = static_cast<char16_t>(key);
    if (UnicodeFontHasGlyph(character) && text.size() < GumpEntryMaxLength) {
        text.push_back(character);
        gump.RebuildPage();
    }
}

bool VirtueGumpItem::OnMouseDown(int32_t, int32_t, GenericGump&) {
    const uint32_t now = CurrentTick();
    if (lastClick >= 0 &&
        ElapsedTicks(now, static_cast<uint32_t>(lastClick)) <= platform::TheDisplay().DoubleClickTimeMs()) {
        lastClick = -1;
        const PlayerMobile* player = ThePlayer();
        if (player != nullptr && TheMainConnection() != nullptr) {
            PacketWriter packet;
            packet.Begin(ReplyPacketId);
            packet.WriteUInt32(player->Serial());
            packet.WriteUInt32(VirtueReplyType);
            packet.WriteUInt32(static_cast<uint32_t>(art));
            SendPacket(packet);
        }
    } else {
        lastClick = now;
    }
    return false;
}

void VirtueGumpItem::OnHoverEnter(int32_t, int32_t) {
    if (owner == nullptr) {
        return;
    }
    std::u16string label = u"INVALID";
    for (size_t row = 0; row < std::size(VirtueArtTable); ++row) {
        if (VirtueArtTable[row].art != art) {
            continue;
        }
        int32_t level = 0;
        for (int32_t i = 0; i < 3; ++i) {
            if (VirtueArtTable[row].levelHues[i] == hue) {
                level = i + 1;
            }
        }
        WideString text;
        GetCliloc(text, VirtueClilocBase + static_cast<int32_t>(row) + 8 * level, 1);
        label = u" " + std::u16string(text.c_str() != nullptr ? text.c_str() : u"");
        break;
    }
    if (tip == nullptr) {
        tip = owner->AddVirtueTip();
    }
    if (tip == nullptr) {
        return;
    }
    tip->text = label;
    const Size size = MeasureText(label);
    tip->width = std::min(size.width + 8, GenericGump::MaxExtent);
    tip->height = std::min(size.height + 4, GenericGump::MaxExtent);
    tip->x = std::max(0, VirtueTipCentreX - tip->width / 2);
    tip->y = std::max(0, VirtueTipCentreY - tip->height / 2);
    tip->hue = hue;
    owner->RebuildPage();
}

void VirtueGumpItem::OnHoverLeave(int32_t, int32_t) {
    if (owner == nullptr || tip == nullptr) {
        return;
    }
    tip->text.clear();
    tip->width = 0;
    tip->height = 0;
    owner->RebuildPage();
}

GumpElement* HtmlGumpElement::HitTest(int32_t px, int32_t py) {
    Gump* shown = view.Get();
    if (!Contains(px, py) || shown == nullptr || !shown->IsVisible() ||
        !shown->HitTest(px - shown->Left(), py - shown->Top())) {
        return nullptr;
    }
    return this;
}

void HtmlGumpElement::ShowView(bool shown) {
    if (Gump* target = view.Get()) {
        target->SetVisible(shown);
    }
}

GenericGump::GenericGump(int32_t x, int32_t y, const char* layout, std::span<const std::u16string> lines,
                         uint32_t serial, uint32_t typeId)
    : Gump(x, y, nullptr, 1, 1, 1), serial_(serial), typeId_(typeId) {
    AddKind(GumpKind::GenericGump);
    SetTypeName("generic gump");
    Parse(layout, lines);
    int32_t rememberedX = -1, rememberedY = -1;
    GetRememberedGumpPosition(static_cast<int32_t>(typeId_), rememberedX, rememberedY);
    if (rememberedX != -1 || rememberedY != -1) {
        x = rememberedX;
        y = rememberedY;
    }
    SetBounds(std::clamp(x, -MaxPlace, MaxPlace), std::clamp(y, -MaxPlace, MaxPlace), 1, 1);
    SetRowStride(1);
    CreateLayerPicture(0);
    RebuildPage();
    Link(nullptr);
}

void GenericGump::Parse(const char* layout, std::span<const std::u16string> lines) {
    const std::string_view text = layout != nullptr ? std::string_view(layout) : std::string_view();
    size_t at = 0;
    while (true) {
        at = text.find('{', at);
        if (at == std::string_view::npos) {
            break;
        }
        ++at;
        while (at < text.size() && IsBlank(text[at])) {
            ++at;
        }
        size_t end = text.find('}', at);
        const size_t stop = end == std::string_view::npos ? text.size() : end;
        std::string_view block = text.substr(at, std::min(stop - at, MaxBlockLength));
        while (!block.empty() && IsBlank(block.back())) {
            block.remove_suffix(1);
        }
        RunBlock(block, lines);
        at = end == std::string_view::npos ? text.size() : end + 1;
    }
}

void GenericGump::RunBlock(std::string_view block, std::span<const std::u16string> lines) {
    size_t start = 0;
    while (start < block.size() && IsBlank(block[start])) {
        ++start;
    }
    size_t end = start;
    while (end < block.size() && !IsBlank(block[end])) {
        ++end;
    }
    std::string keyword(block.substr(start, end - start));
    for (char& c : keyword) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    const std::string_view arguments = end < block.size() ? block.substr(end + 1) : std::string_view();
    const int32_t page = parsePage_;
    const int32_t group = parseGroup_;
    const auto numbers = [&](size_t count) { return Numbers(arguments, count); };

    if (keyword == "page") {
        const auto n = numbers(1);
        parsePage_ = n && InRange((*n)[0], 0, MaxPage) ? (*n)[0] : NoPage;
        parseGroup_ = 0;
    } else if (keyword == "nodispose") {
        disposable_ = false;
    } else if (keyword == "nomove") {
        movable_ = false;
    } else if (keyword == "noclose") {
        closable_ = false;
    } else if (keyword == "group") {
        const auto n = numbers(1);
        if (!n || (*n)[0] == 0) {
            return;
        }
        const int32_t number = (*n)[0];
        GumpElement* holder = group != 0 ? FindGroup(elements_, group) : nullptr;
        if (MayAdd(page) && DepthOf(holder) < MaxGroupDepth) {
            auto element = std::make_unique<GumpElement>(GumpElementKind::Group);
            element->page = page;
            element->shownPage = page;
            element->group = number;
            Append(std::move(element), group);
        }
        parseGroup_ = number;
    } else if (keyword == "endgroup") {
        parseGroup_ = 0;
    } else if (keyword == "gumppic") {
        const std::vector<std::string_view> words = SplitWords(arguments);
        const auto n = numbers(3);
        if (words.size() < 3 || !n) {
            return;
        }
        int32_t hue = 0;
        bool virtue = false;
        for (size_t i = 3; i < words.size(); ++i) {
            const size_t equals = words[i].find('=');
            if (equals == std::string_view::npos) {
                continue;
            }
            const std::string_view key = words[i].substr(0, equals);
            const std::string_view value = words[i].substr(equals + 1);
            if (key == "hue") {
                hue = LeadingNumber(value).value_or(0);
            } else if (key == "class") {
                std::string lowered(value);
                for (char& c : lowered) {
                    c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
                }
                virtue = lowered == "virtuegumpitem";
            }
        }
        AddGumpPic((*n)[0], (*n)[1], (*n)[2], hue, virtue, page, group);
    } else if (keyword == "tilepic") {
        const std::vector<std::string_view> words = SplitWords(arguments);
        const auto n = numbers(2);
        if (words.size() < 3 || !n) {
            return;
        }
        const std::string_view word = words[2].substr(0, std::min(words[2].size(), MaxTilePicWord));
        const std::optional<int32_t> art = LeadingNumber(word);
        if (!art) {
            return;
        }
        int32_t hue = 0;
        bool hued = false;
        if (const size_t comma = word.find(','); comma != std::string_view::npos) {
            hue = LeadingNumber(word.substr(comma + 1)).value_or(0);
            hued = true;
        }
        int32_t converted = *art;
        if (InRange(converted, 0, MaxItemArt)) {
            int32_t entryHue = hue;
            if (ConvertItemArt(converted, &entryHue) && !hued) {
                hue = entryHue;
            }
        }
        AddTilePic((*n)[0], (*n)[1], converted, hue, page, group);
    } else if (keyword == "tilepichue") {
        const auto n = numbers(4);
        if (!n) {
            return;
        }
        int32_t art = (*n)[2];
        if (InRange(art, 0, MaxItemArt)) {
            ConvertItemArt(art, nullptr);
        }
        AddTilePic((*n)[0], (*n)[1], art, (*n)[3], page, group);
    } else if (keyword == "text") {
        const auto n = numbers(4);
        const std::u16string* line = n ? LineAt(lines, (*n)[3]) : nullptr;
        if (line != nullptr) {
            AddText((*n)[0], (*n)[1], (*n)[2], *line, page, group);
        }
    } else if (keyword == "croppedtext") {
        const auto n = numbers(6);
        const std::u16string* line = n ? LineAt(lines, (*n)[5]) : nullptr;
        if (line != nullptr) {
            AddCroppedText((*n)[0], (*n)[1], (*n)[2], (*n)[3], (*n)[4], *line, page, group);
        }
    } else if (keyword == "textentry") {
        const auto n = numbers(7);
        const std::u16string* line = n ? LineAt(lines, (*n)[6]) : nullptr;
        if (line != nullptr) {
            AddTextEntry((*n)[0], (*n)[1], (*n)[2], (*n)[3], (*n)[4], (*n)[5], *line, page, group);
        }
    } else if (keyword == "radio" || keyword == "checkbox") {
        const auto n = numbers(6);
        if (!n) {
            return;
        }
        const auto& v = *n;
        if (keyword == "radio") {
            AddRadio(v[0], v[1], v[2], v[3], v[4] != 0, v[5], page, group);
        } else {
            AddCheckbox(v[0], v[1], v[2], v[3], v[4] != 0, v[5], page, group);
        }
    } else if (keyword == "button") {
        const auto n = numbers(7);
        if (n) {
            const auto& v = *n;
            AddButton(v[0], v[1], v[2], v[3], v[4], v[5], v[6], page, group);
        }
    } else if (keyword == "resizepic") {
        const auto n = numbers(5);
        if (n) {
            const auto& v = *n;
            AddResizePic(v[0], v[1], v[2], v[3], v[4], page, group);
        }
    } else if (keyword == "htmlgump") {
        const auto n = numbers(7);
        const std::u16string* line = n ? LineAt(lines, (*n)[4]) : nullptr;
        if (line != nullptr) {
            const auto& v = *n;
            AddHtml(v[0], v[1], v[2], v[3], *line, v[5] != 0, v[6] != 0, 0, page, group);
        }
    } else if (keyword == "xmfhtmlgump" || keyword == "xmfhtmlgumpcolor") {
        const bool coloured = keyword == "xmfhtmlgumpcolor";
        const auto n = numbers(coloured ? 8 : 7);
        if (!n) {
            return;
        }
        const auto& v = *n;
        WideString text;
        GetCliloc(text, v[4], 1);
        const std::u16string copy(text.c_str() != nullptr ? text.c_str() : u"");
        AddHtml(v[0], v[1], v[2], v[3], copy, v[5] != 0, v[6] != 0, coloured ? v[7] : 0, page, group);
    } else if (keyword == "checkertrans") {
        const auto n = numbers(4);
        if (n) {
            const auto& v = *n;
            AddCheckerTrans(v[0], v[1], v[2], v[3], page, group);
        }
    } else if (keyword == "gumppictiled") {
        const auto n = numbers(5);
        if (n) {
            const auto& v = *n;
            AddTiledPic(v[0], v[1], v[2], v[3], v[4], page, group);
        }
    } else if (keyword == "tooltip") {
        const auto n = numbers(1);
        if (n && lastCreated_ != nullptr) {
            lastCreated_->tooltipId = (*n)[0];
        }
    } else if (keyword == "mastergump") {
        const auto n = numbers(1);
        if (n) {
            SetGumpPositionAlias(static_cast<int32_t>(typeId_), (*n)[0]);
        }
    }
}

bool GenericGump::MayAdd(int32_t page) const {
    return page != NoPage && elementCount_ < MaxElements;
}

bool GenericGump::Append(std::unique_ptr<GumpElement> element, int32_t group) {
    if (!MayAdd(element->page)) {
        return false;
    }
    GumpElement* created = element.get();
    if (group == 0) {
        elements_.push_back(std::move(element));
    } else {
        GumpElement* holder = FindGroup(elements_, group);
        if (holder == nullptr) {
            return false;
        }
        element->parent = holder;
        holder->children.push_back(std::move(element));
    }
    ++elementCount_;
    lastCreated_ = created;
    return true;
}

namespace {

std::unique_ptr<GumpElement> MakeElement(GumpElementKind kind, int32_t x, int32_t y, int32_t width,
                                         int32_t height, int32_t page, int32_t group) {
    auto element = std::make_unique<GumpElement>(kind);
    element->x = x;
    element->y = y;
    element->width = width;
    element->height = height;
    element->page = page;
    element->shownPage = page;
    element->group = group;
    return element;
}

bool ValidArt(int32_t art) {
    return InRange(art, 0, MaxArt);
}

} // namespace

void GenericGump::AddGumpPic(int32_t x, int32_t y, int32_t art, int32_t hue, bool virtue, int32_t page,
                             int32_t group) {
    if (!ValidPlace(x, y) || !ValidArt(art) || !InRange(hue, 0, MaxHue)) {
        return;
    }
    const Size size = GumpArtSize(art);
    std::unique_ptr<GumpElement> element;
    if (virtue) {
        auto item = std::make_unique<VirtueGumpItem>();
        item->owner = this;
        element = std::move(item);
    } else {
        element = std::make_unique<GumpElement>(GumpElementKind::Picture);
    }
    element->x = x;
    element->y = y;
    element->width = std::min(size.width, MaxExtent);
    element->height = std::min(size.height, MaxExtent);
    element->page = element->shownPage = page;
    element->group = group;
    element->art = element->secondArt = art;
    element->hue = hue;
    Append(std::move(element), group);
}

void GenericGump::AddTilePic(int32_t x, int32_t y, int32_t art, int32_t hue, int32_t page, int32_t group) {
    if (!ValidPlace(x, y) || !InRange(art, 0, MaxItemArt) || !InRange(hue, 0, MaxHue)) {
        return;
    }
    const Size size = ItemArtSize(art);
    auto element = MakeElement(GumpElementKind::ItemArt, x, y, std::min(size.width, MaxExtent),
                               std::min(size.height, MaxExtent), page, group);
    element->art = art;
    element->hue = hue;
    Append(std::move(element), group);
}

void GenericGump::AddResizePic(int32_t x, int32_t y, int32_t art, int32_t width, int32_t height, int32_t page,
                               int32_t group) {
    if (!ValidPlace(x, y) || !ValidSize(width, height) || !InRange(art, 0, MaxArt - 8)) {
        return;
    }
    auto element = MakeElement(GumpElementKind::Frame, x, y, width, height, page, group);
    element->art = art;
    Append(std::move(element), group);
}

void GenericGump::AddHtml(int32_t x, int32_t y, int32_t width, int32_t height, std::u16string_view text,
                          bool background, bool scrollBar, int32_t colour, int32_t page, int32_t group) {
    if (!ValidPlace(x, y) || !ValidSize(width, height) || !MayAdd(page)) {
        return;
    }
    auto element = std::make_unique<HtmlGumpElement>();
    element->x = x;
    element->y = y;
    element->width = width;
    element->height = height;
    element->page = element->shownPage = page;
    element->group = group;
    element->text = std::u16string(text);
    HtmlGumpElement* html = element.get();
    if (!Append(std::move(element), group) || text.empty()) {
        return;
    }
    uint32_t style = background ? HtmlStyleFramed : HtmlStylePlain;
    if (!scrollBar) {
        style |= HtmlNoScrollBar;
    }
    if (colour == 0) {
        colour = !scrollBar || background ? HtmlColourOnBackground : HtmlColourBare;
    }
    auto* view = new HtmlView(this, 0, style, false, true);
    view->SetRect(x, y, width, height);
    view->SetText(text, colour);
    html->view = view;
}

void GenericGump::AddCheckerTrans(int32_t x, int32_t y, int32_t width, int32_t height, int32_t page,
                                  int32_t group) {
    if (ValidPlace(x, y) && ValidSize(width, height)) {
        Append(MakeElement(GumpElementKind::CheckerTrans, x, y, width, height, page, group), group);
    }
}

void GenericGump::AddText(int32_t x, int32_t y, int32_t hue, std::u16string_view text, int32_t page,
                          int32_t group) {
    if (!ValidPlace(x, y) || !InRange(hue, 0, MaxHue)) {
        return;
    }
    std::u16string copy(text);
    const Size size = MeasureText(copy);
    auto element = MakeElement(GumpElementKind::Text, x, y, std::min(size.width + 2, MaxExtent),
                               std::min(size.height + 2, MaxExtent), page, group);
    element->art = element->hue = hue;
    element->text = std::move(copy);
    Append(std::move(element), group);
}

void GenericGump::AddCroppedText(int32_t x, int32_t y, int32_t width, int32_t height, int32_t hue,
                                 std::u16string_view text, int32_t page, int32_t group) {
    if (!ValidPlace(x, y) || !ValidSize(width, height) || !InRange(hue, 0, MaxHue)) {
        return;
    }
    auto element = MakeElement(GumpElementKind::CroppedText, x, y, width + 2, height + 2, page, group);
    element->art = element->hue = hue;
    element->text = std::u16string(text);
    Append(std::move(element), group);
}

void GenericGump::AddTextEntry(int32_t x, int32_t y, int32_t width, int32_t height, int32_t hue,
                               int32_t entryId, std::u16string_view text, int32_t page, int32_t group) {
    if (!ValidPlace(x, y) || !ValidSize(width, height) || !InRange(hue, 0, MaxHue)) {
        return;
    }
    size_t entries = 0;
    for (const auto& element : elements_) {
        std::vector<const GumpElement*> found;
        WalkEntries(*element, found);
        entries += found.size();
    }
    if (entries >= MaxTextEntries) {
        return;
    }
    auto element = MakeElement(GumpElementKind::TextEntry, x, y, width + 2, height + 2, page, group);
    element->art = element->hue = hue;
    element->id = entryId;
    element->text = std::u16string(text);
    GumpElement* entry = element.get();
    if (Append(std::move(element), group) && !focusTaken_) {
        focusTaken_ = true;
        SetKeyboardFocus(this);
        entry->state = true;
        activeEntry_ = entry;
    }
}

void GenericGump::AddButton(int32_t x, int32_t y, int32_t normalArt, int32_t pressedArt, int32_t type,
                            int32_t param, int32_t buttonId, int32_t page, int32_t group) {
    if (!ValidPlace(x, y) || !ValidArt(normalArt) || !ValidArt(pressedArt)) {
        return;
    }
    const Size size = GumpArtSize(normalArt);
    auto element = MakeElement(GumpElementKind::Button, x, y, std::min(size.width, MaxExtent),
                               std::min(size.height, MaxExtent), page, group);
    element->art = normalArt;
    element->secondArt = pressedArt;
    element->flags = type != 0 ? GumpButtonReplies : (param != 0 ? GumpButtonSwitchesPage : 0);
    element->id = buttonId;
    element->value = param;
    Append(std::move(element), group);
}

namespace {

std::unique_ptr<GumpElement> MakeSwitch(GumpElementKind kind, int32_t x, int32_t y, int32_t offArt,
                                        int32_t onArt, bool on, int32_t switchId, int32_t page,
                                        int32_t group) {
    const Size size = GumpArtSize(offArt);
    auto element = MakeElement(kind, x, y, std::min(size.width, GenericGump::MaxExtent),
                               std::min(size.height, GenericGump::MaxExtent), page, group);
    element->art = offArt;
    element->secondArt = onArt;
    element->state = on;
    element->value = on ? 1 : 0;
    element->id = switchId;
    return element;
}

} // namespace

void GenericGump::AddCheckbox(int32_t x, int32_t y, int32_t offArt, int32_t onArt, bool on, int32_t switchId,
                              int32_t page, int32_t group) {
    if (ValidPlace(x, y) && ValidArt(offArt) && ValidArt(onArt)) {
        Append(MakeSwitch(GumpElementKind::CheckBox, x, y, offArt, onArt, on, switchId, page, group), group);
    }
}

void GenericGump::AddRadio(int32_t x, int32_t y, int32_t offArt, int32_t onArt, bool on, int32_t switchId,
                           int32_t page, int32_t group) {
    if (ValidPlace(x, y) && ValidArt(offArt) && ValidArt(onArt)) {
        Append(MakeSwitch(GumpElementKind::Radio, x, y, offArt, onArt, on, switchId, page, group), group);
    }
}

void GenericGump::AddTiledPic(int32_t x, int32_t y, int32_t width, int32_t height, int32_t art, int32_t page,
                              int32_t group) {
    if (ValidPlace(x, y) && ValidSize(width, height) && ValidArt(art)) {
        auto element = MakeElement(GumpElementKind::TiledPicture, x, y, width, height, page, group);
        element->art = art;
        Append(std::move(element), group);
    }
}

GumpElement* GenericGump::AddVirtueTip() {
    auto element = MakeElement(GumpElementKind::Text, 0, 0, 0, 0, 0, 0);
    element->framed = true;
    GumpElement* tip = element.get();
    elements_.push_back(std::move(element));
    return tip;
}

void GenericGump::SendReply(int32_t buttonId) {
    if (serial_ == 0 || TheMainConnection() == nullptr) {
        return;
    }
    std::vector<int32_t> switches;
    std::vector<const GumpElement*> entries;
    for (const auto& element : elements_) {
        WalkSwitches(*element, switches);
        WalkEntries(*element, entries);
    }
    PacketWriter packet;
    packet.Begin(ReplyPacketId);
    packet.WriteUInt32(serial_);
    packet.WriteUInt32(typeId_);
    packet.WriteUInt32(static_cast<uint32_t>(buttonId));
    packet.WriteUInt32(static_cast<uint32_t>(switches.size()));
    for (const int32_t id : switches) {
        packet.WriteUInt32(static_cast<uint32_t>(id));
    }
    packet.WriteUInt32(static_cast<uint32_t>(entries.size()));
    for (const GumpElement* entry : entries) {
        const size_t length = std::min(entry->text.size(), GumpEntryMaxLength);
        packet.WriteUInt16(static_cast<uint16_t>(entry->id));
        packet.WriteUInt16(static_cast<uint16_t>(length));
        for (size_t i = 0; i < length; ++i) {
            packet.WriteUInt16(static_cast<uint16_t>(entry->text[i]));
        }
    }
    SendPacket(packet);
}

void GenericGump::CloseIfType(uint32_t typeId, int32_t buttonId) {
    if (typeId == typeId_ && !IsClosed()) {
        SendReply(buttonId);
        Close();
    }
}

void GenericGump::GrowSurface(int32_t width, int32_t height) {
    width = std::clamp(width, 1, 2 * MaxExtent);
    height = std::clamp(height, 1, 2 * MaxExtent);
    const Image16* old = LayerPicture(0);
    const int32_t oldWidth = old != nullptr ? old->width : 0;
    const int32_t oldHeight = old != nullptr ? old->height : 0;
    if (old != nullptr && width <= oldWidth && height <= oldHeight) {
        return;
    }
    width = std::max(width, oldWidth);
    height = std::max(height, oldHeight);
    const Image16 kept = old != nullptr ? *old : Image16();
    SetBounds(Left(), Top(), width, height);
    SetRowStride(width);
    Image16* grown = CreateLayerPicture(0);
    if (grown == nullptr) {
        return;
    }
    for (int32_t row = 0; row < kept.height; ++row) {
        std::copy_n(kept.pixels.begin() + static_cast<ptrdiff_t>(row) * kept.width, kept.width,
                    grown->pixels.begin() + static_cast<ptrdiff_t>(row) * width);
    }
}

void GenericGump::DrawElement(GumpElement& element) {
    if (element.IsHtml()) {
        static_cast<HtmlGumpElement&>(element).ShowView(true);
    }
    element.Draw(*this);
}

void GenericGump::RebuildPage() {
    SetBounds(Left(), Top(), 1, 1);
    SetRowStride(1);
    CreateLayerPicture(0);
    std::vector<GumpElement*> snapshot;
    for (const auto& element : elements_) {
        snapshot.push_back(element.get());
    }
    for (GumpElement* element : snapshot) {
        if (TakesPart(*element)) {
            DrawElement(*element);
        } else {
            HideViews(*element);
        }
    }
}

void GenericGump::EndTextEntry() {
    if (activeEntry_ != nullptr) {
        activeEntry_->state = false;
        activeEntry_ = nullptr;
        RebuildPage();
    }
}

bool GenericGump::HitTest(int32_t x, int32_t y) const {
    for (const auto& element : elements_) {
        if (TakesPart(*element) && element->HitTest(x, y) != nullptr) {
            return true;
        }
    }
    return false;
}

Gump* GenericGump::ChildAtPoint(int32_t x, int32_t y, Gump* excluded) {
    for (Gump* child = FirstChild(); child != nullptr; child = child->NextSibling()) {
        if (child == excluded || !child->IsVisible()) {
            continue;
        }
        if (Gump* found = child->ChildAtPoint(x - child->Left(), y - child->Top(), excluded)) {
            return found;
        }
    }
    return HitTest(x, y) ? this : nullptr;
}

void GenericGump::OnLButtonDown(int32_t x, int32_t y) {
    BringToFront(false);
    leftPressed_ = true;
    pressX_ = x;
    pressY_ = y;
    ForEachTakingPart(*this, [&](GumpElement& element) {
        GumpElement* hit = element.HitTest(x, y);
        return hit == nullptr || hit->OnMouseDown(x, y, *this);
    });
}

void GenericGump::OnLButtonUp(int32_t x, int32_t y) {
    leftPressed_ = false;
    ForEachTakingPart(*this, [&](GumpElement& element) {
        GumpElement* hit = element.HitTest(pressX_, pressY_);
        return hit == nullptr || hit->OnMouseUp(x, y, *this);
    });
    ReleaseMouseCapture(this);
}

void GenericGump::OnRButtonUp(int32_t, int32_t) {
    ReleaseMouseCapture(this);
    if (closable_) {
        SendReply(0);
        Close();
    }
}

void GenericGump::OnMouseDrag(int32_t x, int32_t y) {
    if (!movable_ || !leftPressed_ || pressed_ != nullptr) {
        return;
    }
    MoveBy(x - pressX_, y - pressY_, true);
    RememberGumpPosition(static_cast<int32_t>(typeId_), Left(), Top());
}

void GenericGump::OnMouseHover(int32_t x, int32_t y) {
    if (x == LastHoverX && y == LastHoverY) {
        return;
    }
    LastHoverX = x;
    LastHoverY = y;
    Gump::OnMouseHover(x, y);
    std::vector<GumpElement*> snapshot;
    for (const auto& element : elements_) {
        snapshot.push_back(element.get());
    }
    for (GumpElement* element : snapshot) {
        GumpElement* hit = TakesPart(*element) ? element->HitTest(x, y) : nullptr;
        if (hit != nullptr) {
            hit->SetHover(x, y);
        } else {
            element->SetHover(-1, -1);
        }
    }
}

void GenericGump::OnKey(int key) {
    if (activeEntry_ != nullptr) {
        activeEntry_->OnKey(key, *this);
    }
}

WideString GenericGump::GetTooltipText(int32_t x, int32_t y) {
    ScreenToLocal(x, y);
    for (const auto& element : elements_) {
        if (!TakesPart(*element)) {
            continue;
        }
        const GumpElement* hit = element->HitTest(x, y);
        if (hit != nullptr && hit->tooltipId != NoTooltipId) {
            return GetGumpArtTooltip(hit->tooltipId);
        }
    }
    if (TooltipId() != NoTooltipId) {
        return GetGumpArtTooltip(TooltipId());
    }
    if (ArtId() != NoArtId) {
        return GetGumpArtTooltip(ArtId());
    }
    return WideString();
}
