/*
 * Turns layout text made of brace-enclosed blocks into the elements and settings of a GenericGump.
 * Parse cuts the text into blocks, RunBlock splits each into a lower-cased keyword and its
 * arguments, and a GenericGumpLayoutReader made for that one block looks the keyword up in a table
 * and runs its command. What one block leaves for the next is kept in the gump: the current page
 * and group and the element last created, so the order of the blocks matters.
 */
#include "ui/generic_gump.h"

#include "resources/cliloc.h"
#include "ui/generic_gump_parts.h"
#include "ui/gump_positions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <utility>

using namespace generic_gump_parts;

namespace {

constexpr int32_t MaxPage = 0xFFFF;
constexpr size_t MaxTilePicWord = 63;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The words are views into the given text and stay valid only as long as its characters do. Blank
// text gives no words.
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
    // Reading stops at the first character that is no digit, and what follows is ignored:
    // "3821,33" gives 3821. TilePic relies on this to read the art in front of the comma.
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc{} || end == first) {
        return std::nullopt;
    }
    return value;
}

// The first count numbers of the arguments; none when a word is missing or is no number.
std::optional<std::vector<int32_t>> Numbers(std::string_view arguments, size_t count) {
    const std::vector<std::string_view> words = SplitWords(arguments);
    // Words beyond the count are let through, so a block may carry more arguments than its command
    // reads.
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

const std::u16string* LineAt(std::span<const std::u16string> lines, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < lines.size() ? &lines[static_cast<size_t>(index)]
                                                                   : nullptr;
}

// Counts the element itself and its ancestors: null gives 0, a top-level group 1 and a group
// inside it 2.
int32_t DepthOf(const GumpElement* element) {
    int32_t depth = 0;
    for (; element != nullptr; element = element->parent) {
        ++depth;
    }
    return depth;
}

} // namespace

// Runs one block of a layout: its keyword's command with the arguments, at the page and group the
// blocks before it left. Unknown keywords are ignored.
class GenericGumpLayoutReader {
  public:
    // The page and group are copied here. Page, Group and EndGroup write to the gump instead, so
    // their change is seen by the next block's reader, not by this one.
    GenericGumpLayoutReader(GenericGump& gump, std::string_view arguments,
                            std::span<const std::u16string> lines)
        : gump_(gump), arguments_(arguments), lines_(lines), page_(gump.parsePage_),
          group_(gump.parseGroup_) {}

    void Run(std::string_view keyword) {
        for (const auto& [name, command] : Commands) {
            if (name == keyword) {
                (this->*command)();
                return;
            }
        }
    }

  private:
    using Command = void (GenericGumpLayoutReader::*)();

    // The leading :: is needed: inside the class this member hides the free function of the same
    // name.
    std::optional<std::vector<int32_t>> Numbers(size_t count) const { return ::Numbers(arguments_, count); }
    // The index must be below the count the numbers were read with. A non-null result also proves
    // that the numbers are there, so callers dereference them without a second test.
    const std::u16string* Line(const std::optional<std::vector<int32_t>>& numbers, size_t index) const {
        return numbers ? LineAt(lines_, (*numbers)[index]) : nullptr;
    }

    void Page() {
        const auto n = Numbers(1);
        // A missing number or one outside 0 to 0xFFFF, such as 70000, selects NoPage. A page block
        // also ends the current group.
        gump_.parsePage_ = n && InRange((*n)[0], 0, MaxPage) ? (*n)[0] : NoPage;
        gump_.parseGroup_ = 0;
    }
    void NoDispose() { gump_.disposable_ = false; }
    void NoMove() { gump_.movable_ = false; }
    void NoClose() { gump_.closable_ = false; }
    void Group() {
        const auto n = Numbers(1);
        // Zero stands for no group, so it cannot name one; such a block leaves the current group
        // as it was.
        if (!n || (*n)[0] == 0) {
            return;
        }
        const int32_t number = (*n)[0];
        GumpElement* holder = group_ != 0 ? FindGroup(gump_.elements_, group_) : nullptr;
        // The new group goes inside the current one, so the depth of its holder is limited;
        // FindGroup and HideViews call themselves once per level. The number becomes current even
        // when no element was added.
        if (gump_.MayAdd(page_) && DepthOf(holder) < GenericGump::MaxGroupDepth) {
            auto element = std::make_unique<GumpElement>(GumpElementKind::Group);
            element->page = page_;
            element->shownPage = page_;
            element->group = number;
            gump_.Append(std::move(element), group_);
        }
        gump_.parseGroup_ = number;
    }
    // Goes back to no group at all, not to the enclosing one: after group 1 and group 2 inside it,
    // the next element belongs to neither.
    void EndGroup() { gump_.parseGroup_ = 0; }
    void GumpPic() {
        const std::vector<std::string_view> words = SplitWords(arguments_);
        const auto n = Numbers(3);
        if (words.size() < 3 || !n) {
            return;
        }
        int32_t hue = 0;
        bool virtue = false;
        // After the three numbers come key=value words in any order; words without an equals sign
        // are skipped, and a repeated key takes its last value.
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
                // Keys are compared as written, while the value of class is lowered first, so
                // "class=VirtueGumpItem" is recognised.
                std::string lowered(value);
                for (char& c : lowered) {
                    c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
                }
                virtue = lowered == "virtuegumpitem";
            }
        }
        gump_.AddGumpPic((*n)[0], (*n)[1], (*n)[2], hue, virtue, page_, group_);
    }
    void TilePic() {
        const std::vector<std::string_view> words = SplitWords(arguments_);
        const auto n = Numbers(2);
        if (words.size() < 3 || !n) {
            return;
        }
        // The third word holds the art and, after a comma, an optional hue: "3821,33" is art 3821
        // in hue 33.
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
        // ConvertItemArt narrows the id plus ItemArtBase to 16 bits. Without this test 0xC000
        // would become 0x10000, wrap to 0 and look up a different entry. Ids outside the range go
        // on unconverted.
        if (InRange(converted, 0, MaxItemArt)) {
            int32_t entryHue = hue;
            // A hue written in the block wins over the conversion entry's, even when it is 0; the
            // replaced art is used in both cases.
            if (ConvertItemArt(converted, &entryHue) && !hued) {
                hue = entryHue;
            }
        }
        gump_.AddTilePic((*n)[0], (*n)[1], converted, hue, page_, group_);
    }
    void TilePicHue() {
        const auto n = Numbers(4);
        if (!n) {
            return;
        }
        int32_t art = (*n)[2];
        if (InRange(art, 0, MaxItemArt)) {
            ConvertItemArt(art, nullptr);
        }
        gump_.AddTilePic((*n)[0], (*n)[1], art, (*n)[3], page_, group_);
    }
    void Text() {
        const auto n = Numbers(4);
        // The line is null both when a number is missing and when the last one names no line, so n
        // is only read when it is filled.
        if (const std::u16string* line = Line(n, 3)) {
            gump_.AddText((*n)[0], (*n)[1], (*n)[2], *line, page_, group_);
        }
    }
    void CroppedText() {
        const auto n = Numbers(6);
        if (const std::u16string* line = Line(n, 5)) {
            gump_.AddCroppedText((*n)[0], (*n)[1], (*n)[2], (*n)[3], (*n)[4], *line, page_, group_);
        }
    }
    void TextEntry() {
        const auto n = Numbers(7);
        if (const std::u16string* line = Line(n, 6)) {
            gump_.AddTextEntry((*n)[0], (*n)[1], (*n)[2], (*n)[3], (*n)[4], (*n)[5], *line, page_, group_);
        }
    }
    void Radio() {
        if (const auto n = Numbers(6)) {
            const auto& v = *n;
            gump_.AddRadio(v[0], v[1], v[2], v[3], v[4] != 0, v[5], page_, group_);
        }
    }
    void Checkbox() {
        if (const auto n = Numbers(6)) {
            const auto& v = *n;
            gump_.AddCheckbox(v[0], v[1], v[2], v[3], v[4] != 0, v[5], page_, group_);
        }
    }
    void Button() {
        if (const auto n = Numbers(7)) {
            const auto& v = *n;
            gump_.AddButton(v[0], v[1], v[2], v[3], v[4], v[5], v[6], page_, group_);
        }
    }
    void ResizePic() {
        if (const auto n = Numbers(5)) {
            const auto& v = *n;
            gump_.AddResizePic(v[0], v[1], v[2], v[3], v[4], page_, group_);
        }
    }
    void HtmlGump() {
        const auto n = Numbers(7);
        if (const std::u16string* line = Line(n, 4)) {
            const auto& v = *n;
            gump_.AddHtml(v[0], v[1], v[2], v[3], *line, v[5] != 0, v[6] != 0, 0, page_, group_);
        }
    }
    // HTML whose text is a numbered message, in the given colour when coloured.
    void MessageHtml(bool coloured) {
        const auto n = Numbers(coloured ? 8 : 7);
        if (!n) {
            return;
        }
        const auto& v = *n;
        WideString text;
        GetCliloc(text, v[4], 1);
        // A std::u16string may not be built from a null pointer, so a null text becomes an empty
        // one and the element is still added.
        const std::u16string copy(text.c_str() != nullptr ? text.c_str() : u"");
        gump_.AddHtml(v[0], v[1], v[2], v[3], copy, v[5] != 0, v[6] != 0, coloured ? v[7] : 0, page_, group_);
    }
    void MessageHtmlPlain() { MessageHtml(false); }
    void MessageHtmlColoured() { MessageHtml(true); }
    void CheckerTrans() {
        if (const auto n = Numbers(4)) {
            const auto& v = *n;
            gump_.AddCheckerTrans(v[0], v[1], v[2], v[3], page_, group_);
        }
    }
    void GumpPicTiled() {
        if (const auto n = Numbers(5)) {
            const auto& v = *n;
            gump_.AddTiledPic(v[0], v[1], v[2], v[3], v[4], page_, group_);
        }
    }
    void Tooltip() {
        const auto n = Numbers(1);
        // The id goes to the element created last, so the block has to follow the one it
        // describes. With nothing created yet it does nothing.
        if (n && gump_.lastCreated_ != nullptr) {
            gump_.lastCreated_->tooltipId = (*n)[0];
        }
    }
    void MasterGump() {
        if (const auto n = Numbers(1)) {
            SetGumpPositionAlias(static_cast<int32_t>(gump_.typeId_), (*n)[0]);
        }
    }

    // Names are in lower case to match what RunBlock passes. The size must equal the number of
    // entries: a slot left over would hold an empty name and a null command, and an empty block {}
    // would match and call it.
    static constexpr std::array<std::pair<std::string_view, Command>, 23> Commands{{
        {"page", &GenericGumpLayoutReader::Page},
        {"nodispose", &GenericGumpLayoutReader::NoDispose},
        {"nomove", &GenericGumpLayoutReader::NoMove},
        {"noclose", &GenericGumpLayoutReader::NoClose},
        {"group", &GenericGumpLayoutReader::Group},
        {"endgroup", &GenericGumpLayoutReader::EndGroup},
        {"gumppic", &GenericGumpLayoutReader::GumpPic},
        {"tilepic", &GenericGumpLayoutReader::TilePic},
        {"tilepichue", &GenericGumpLayoutReader::TilePicHue},
        {"text", &GenericGumpLayoutReader::Text},
        {"croppedtext", &GenericGumpLayoutReader::CroppedText},
        {"textentry", &GenericGumpLayoutReader::TextEntry},
        {"radio", &GenericGumpLayoutReader::Radio},
        {"checkbox", &GenericGumpLayoutReader::Checkbox},
        {"button", &GenericGumpLayoutReader::Button},
        {"resizepic", &GenericGumpLayoutReader::ResizePic},
        {"htmlgump", &GenericGumpLayoutReader::HtmlGump},
        {"xmfhtmlgump", &GenericGumpLayoutReader::MessageHtmlPlain},
        {"xmfhtmlgumpcolor", &GenericGumpLayoutReader::MessageHtmlColoured},
        {"checkertrans", &GenericGumpLayoutReader::CheckerTrans},
        {"gumppictiled", &GenericGumpLayoutReader::GumpPicTiled},
        {"tooltip", &GenericGumpLayoutReader::Tooltip},
        {"mastergump", &GenericGumpLayoutReader::MasterGump},
    }};

    GenericGump& gump_;
    std::string_view arguments_;
    std::span<const std::u16string> lines_;
    // The page and group the block's element goes to, as the blocks before it left them.
    int32_t page_;
    int32_t group_;
};

// Runs the blocks in order: "{ page 1 }{ tooltip 5 }" gives "page 1" and then "tooltip 5". Text
// outside the braces is skipped, and a null layout counts as empty.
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
        // An overlong block is cut, yet the search goes on behind its real closing brace, so the
        // part cut off is never taken for blocks of its own.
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
    // The blank that ended the keyword is dropped. A keyword reaching the end of the block leaves
    // no arguments, and an empty block gives an empty keyword, which matches no command.
    const std::string_view arguments = end < block.size() ? block.substr(end + 1) : std::string_view();
    GenericGumpLayoutReader(*this, arguments, lines).Run(keyword);
}
