/*
 * Turns marked-up text into a flat list of styled runs and a list of links. The constructor works
 * on a copy: ParseHead reads the title and the BODY attributes and cuts the copy down to the body,
 * then ParseBody walks the rest with a stack of contexts and adds a run at each tag it meets.
 * ParseBody also edits the copy, writing line feeds over characters of block and break tags so
 * that they become part of a run. BODY and BASEFONT attributes share ReadAttributes, whose
 * callback decides whether a value can be read at a position.
 */
#include "ui/html_document.h"
#include "ui/html_layout_cache.h"

#include "resources/html_colours.h"
#include "resources/unicode_font.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr size_t None = std::u16string::npos;
constexpr int32_t QuoteColour = 480;
constexpr int32_t QuoteIndent = 20;
// A colour or number value is read from at most this many characters.
constexpr size_t ValueLength = 24;

char16_t UpperAscii(char16_t c) {
    // Letters beyond ASCII stay as they are, so they match no tag or attribute name.
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

bool IsLetter(char16_t c) {
    return UpperAscii(c) >= u'A' && UpperAscii(c) <= u'Z';
}

// Whether the text at `at` starts with the upper-case name, without case.
bool MatchesAt(std::u16string_view text, size_t at, std::string_view name) {
    // The first test keeps the subtraction in the second from wrapping round when `at` lies past
    // the end.
    if (at > text.size() || text.size() - at < name.size()) {
        return false;
    }
    for (size_t i = 0; i < name.size(); ++i) {
        if (UpperAscii(text[at + i]) != static_cast<char16_t>(name[i])) {
            return false;
        }
    }
    return true;
}

size_t FindChar(std::u16string_view text, size_t from, char16_t c) {
    return from < text.size() ? text.find(c, from) : None;
}

size_t FindNoCase(std::u16string_view text, size_t from, std::string_view name) {
    for (size_t at = from; at < text.size(); ++at) {
        if (MatchesAt(text, at, name)) {
            return at;
        }
    }
    return None;
}

// The characters at `at` as narrow text for the colour readers; anything beyond ASCII reads as "?".
std::string NarrowValue(std::u16string_view text, size_t at, size_t end) {
    std::string value;
    for (size_t i = at; i < end && value.size() < ValueLength; ++i) {
        value.push_back(text[i] < 0x80 ? static_cast<char>(text[i]) : '?');
    }
    return value;
}

// Steps over letters, digits and "#". A quote, a space or a minus sign stops it, so it may return
// `at` unchanged.
size_t SkipValue(std::u16string_view text, size_t at, size_t end) {
    while (at < end && (IsLetter(text[at]) || IsDigit(text[at]) || text[at] == u'#')) {
        ++at;
    }
    return at;
}

// A colour value at `at`: a colour name, "#" and hex digits, or a decimal number. nullopt when no
// value can be read there; -1 for one that can be read but is out of range.
std::optional<int32_t> ReadColour(std::u16string_view text, size_t at, size_t end) {
    // Not cut at the value's own end: the colour readers also get what follows it in the tag, up
    // to ValueLength characters.
    const std::string value = NarrowValue(text, at, end);
    if (value.empty()) {
        return std::nullopt;
    }
    const int32_t named = HtmlColorNameToRgb555(value.c_str());
    if (named != -1) {
        return named;
    }
    // nullopt makes ReadAttributes try the next position, which is how the "=" and the quote
    // before a value are passed.
    if (value[0] != '#' && !(value[0] >= '0' && value[0] <= '9')) {
        return std::nullopt;
    }
    const int32_t colour = ParseHtmlColor(value.c_str());
    // The -1 still counts as read, so the value is used up while the caller keeps its earlier
    // colour.
    return colour >= 0 && colour <= 0x7FFF ? colour : -1;
}

// A number at `at`; a minus sign is read too, so that a negative number is seen (and refused) whole
// instead of as the number after its sign.
std::optional<int32_t> ReadNumber(std::u16string_view text, size_t at, size_t end) {
    if (at + 1 < end && text[at] == u'-' && IsDigit(text[at + 1])) {
        return -ParseHtmlColor(NarrowValue(text, at + 1, end).c_str());
    }
    if (at >= end || (text[at] != u'#' && !IsDigit(text[at]))) {
        return std::nullopt;
    }
    return ParseHtmlColor(NarrowValue(text, at, end).c_str());
}

// Attribute names tried at every position of a tag; a matched name waits for the first following
// position where its value can be read.
template <size_t Count, typename TakeValue>
void ReadAttributes(std::u16string_view text, size_t at, size_t end,
                    const std::array<std::string_view, Count>& names, TakeValue takeValue) {
    // For TEXT="#10" the name sets this to 0, "=" and the quote are refused, and the value is
    // taken at "#". Another name found before a value replaces the waiting one.
    std::optional<size_t> pending;
    while (at < end) {
        bool matched = false;
        for (size_t n = 0; n < Count; ++n) {
            if (MatchesAt(text, at, names[n])) {
                pending = n;
                // The whole name is stepped over, so the LINK inside VLINK is not taken for an
                // attribute of its own.
                at += names[n].size();
                matched = true;
                break;
            }
        }
        if (matched) {
            continue;
        }
        if (pending && takeValue(*pending, at, end)) {
            pending.reset();
            // At least one character on, since SkipValue does not move at the minus sign of a
            // negative number.
            at = std::max(SkipValue(text, at, end), at + 1);
            continue;
        }
        ++at;
    }
}

// The text between the next pair of double quotes, a backslash taking the next character as it
// stands; the opening quote is looked for only up to the tag's end. Returns where reading stopped.
size_t ReadQuoted(std::u16string_view text, size_t at, std::u16string& out) {
    // Stops on ">" without passing it, so that the caller still sees the end of its tag.
    while (at < text.size() && text[at] != u'"' && text[at] != u'>') {
        ++at;
    }
    if (at >= text.size() || text[at] != u'"') {
        return at;
    }
    // Cleared once an opening quote is found, so a repeated attribute replaces the earlier text.
    out.clear();
    for (++at; at < text.size() && text[at] != u'"'; ++at) {
        if (text[at] == u'\\' && at + 1 < text.size()) {
            ++at;
        }
        // Characters beyond the limit are dropped, but reading goes on to the closing quote so
        // that the rest is not taken for attributes.
        if (out.size() < static_cast<size_t>(HtmlMaxLinkText)) {
            out.push_back(text[at]);
        }
    }
    return at < text.size() ? at + 1 : at;
}

uint32_t AlignmentOf(std::u16string_view text, size_t at, size_t end, uint32_t style) {
    // The search is cut at the tag's end, or an ALIGN in later text would count.
    const size_t align = FindNoCase(text.substr(0, end), at, "ALIGN");
    if (align == None) {
        return style;
    }
    size_t value = align + 5;
    while (value < end && !IsLetter(text[value])) {
        ++value;
    }
    // An ALIGN with any value other than CENTER or RIGHT ends here with no alignment bits; a tag
    // without ALIGN keeps the inherited ones.
    style &= ~HtmlStyleAlignment;
    if (MatchesAt(text.substr(0, end), value, "CENTER")) {
        style |= TextStyleCentre;
    } else if (MatchesAt(text.substr(0, end), value, "RIGHT")) {
        style |= TextStyleRight;
    }
    return style;
}

// What an open tag gives to the text inside it. A nested tag starts from a copy of the context
// around it, so whatever it does not change is inherited.
struct Context {
    uint32_t style = 0;
    int32_t colour = -1;
    // Index into links_, or -1 outside an anchor.
    int32_t link = -1;
    int32_t indent = 0;
    // The tag name whose closing tag ends this context. It is empty for the document's own
    // context, which no closing tag can end.
    std::string_view name;
    // A BASEFONT context: its end ends the context around it too.
    bool endsEnclosing = false;
};

enum class TagKind {
    BaseFont,
    Strong,
    Center,
    Small,
    Big,
    Div,
    Quote,
    Break,
    Emphasis,
    Heading,
    Bold,
    Italic,
    Underline,
    Paragraph,
    Anchor,
    Unknown
};

struct TagName {
    std::string_view name;
    TagKind kind;
};

// In the order they are tried: a tag whose name starts with an earlier entry is that entry.
constexpr std::array<TagName, 20> TagNames{{
    {"BASEFONT", TagKind::BaseFont}, {"STRONG", TagKind::Strong},
    {"CENTER", TagKind::Center},     {"SMALL", TagKind::Small},
    {"BIG", TagKind::Big},           {"DIV", TagKind::Div},
    {"BQ", TagKind::Quote},          {"BR", TagKind::Break},
    {"EM", TagKind::Emphasis},       {"H1", TagKind::Heading},
    {"H2", TagKind::Heading},        {"H3", TagKind::Heading},
    {"H4", TagKind::Heading},        {"H5", TagKind::Heading},
    {"H6", TagKind::Heading},        {"B", TagKind::Bold},
    {"I", TagKind::Italic},          {"U", TagKind::Underline},
    {"P", TagKind::Paragraph},       {"A", TagKind::Anchor},
}};

// A matching start is enough, so the order of the table matters: were B tried before BR, a line
// break would open bold text.
const TagName* MatchTag(std::u16string_view text, size_t at) {
    for (const TagName& tag : TagNames) {
        if (MatchesAt(text, at, tag.name)) {
            return &tag;
        }
    }
    return nullptr;
}

// Closing tags that leave a line feed in the text, whether or not they end the current context.
bool ClosesBlock(std::u16string_view text, size_t at) {
    return MatchesAt(text, at, "</CENTER") || MatchesAt(text, at, "</DIV") || MatchesAt(text, at, "</P") ||
           MatchesAt(text, at, "</BQ");
}

} // namespace

HtmlDocument::HtmlDocument(std::u16string_view text, uint32_t flags, int32_t colour)
    : textColour(colour), flags_(flags) {
    std::u16string copy(text);
    ParseHead(copy);
    ParseBody(copy);
}

HtmlDocument::~HtmlDocument() = default;

void HtmlDocument::Clear() {
    // The title, colours and margins read from the head stay.
    runs_.clear();
    links_.clear();
}

bool HtmlDocument::AddRun(std::u16string_view text, uint32_t style, int32_t colour, int32_t link,
                          int32_t indent) {
    // ParseBody ignores the result, so text after the last run that fits is dropped.
    if (runs_.size() >= static_cast<size_t>(HtmlMaxRuns)) {
        return false;
    }
    if ((flags_ & HtmlAllBold) != 0) {
        style |= TextStyleBold;
    }
    if ((flags_ & HtmlAllItalic) != 0) {
        style |= TextStyleItalic;
    }
    runs_.push_back({std::u16string(text), colour, style, link, indent});
    return true;
}

void HtmlDocument::ParseHead(std::u16string& text) {
    if ((flags_ & (HtmlPlainText | HtmlNoHeadNoLinks)) != 0) {
        return;
    }
    const std::u16string_view view(text);
    // This and bodyClose count from the start of the uncut text.
    size_t bodyTagEnd = None;
    size_t bodyClose = None;
    for (size_t at = 0; at < view.size();) {
        if (view[at] != u'<') {
            ++at;
        } else if (MatchesAt(view, at, "<TITLE")) {
            // A title tag without ">" ends the scan, and any BODY tag after it goes unread.
            const size_t close = FindChar(view, at, u'>');
            if (close == None) {
                break;
            }
            // None is the largest size_t, so the minimum turns "not found" into the end of the
            // text; an unclosed title takes everything up to there.
            const size_t end = std::min(FindNoCase(view, close + 1, "</TITLE"), view.size());
            title_ = view.substr(close + 1, std::min<size_t>(end - close - 1, HtmlMaxTitle));
            at = end;
        } else if (bodyTagEnd == None && MatchesAt(view, at, "<BODY")) {
            // Only the first BODY tag is the head's; a later one is body text.
            bodyTagEnd = std::min(FindChar(view, at, u'>'), view.size());
            ReadBodyAttributes(view, at + 5, bodyTagEnd);
            at = bodyTagEnd;
        } else if (MatchesAt(view, at, "</BODY")) {
            bodyClose = at;
            break;
        } else {
            ++at;
        }
    }
    // The tail is cut before the head, since erasing the head first would shift the place
    // bodyClose refers to.
    if (bodyClose != None) {
        text.resize(bodyClose);
    }
    if (bodyTagEnd != None) {
        // A BODY tag without ">" has its end at the end of the text, so nothing is left for the
        // body.
        text.erase(0, std::min(bodyTagEnd + 1, text.size()));
    }
}

void HtmlDocument::ReadBodyAttributes(std::u16string_view text, size_t at, size_t end) {
    static constexpr std::array<std::string_view, 8> Names{
        "TEXT", "BGCOLOR", "LINK", "VLINK", "TOPMARGIN", "BOTTOMMARGIN", "LEFTMARGIN", "RIGHTMARGIN"};
    // In the order of the first four names, as the index of the matched name picks the slot.
    int32_t* const colours[] = {&textColour, &backgroundColour, &linkColour, &visitedLinkColour};
    // The margins in the order the names give them: top, bottom, left, right.
    int32_t* const marginSlots[] = {&margins[0], &margins[2], &margins[3], &margins[1]};
    ReadAttributes(text, at, end, Names, [&](size_t name, size_t value, size_t valueEnd) {
        if (name < 4) {
            const std::optional<int32_t> colour = ReadColour(text, value, valueEnd);
            // An out-of-range colour leaves the former one in place, yet returning true below
            // marks the value as read.
            if (colour && *colour >= 0) {
                *colours[name] = *colour;
            }
            return colour.has_value();
        }
        const std::optional<int32_t> number = ReadNumber(text, value, valueEnd);
        if (number && *number >= 0) {
            *marginSlots[name - 4] = std::min(*number, HtmlMaxMargin);
        }
        return number.has_value();
    });
}

void HtmlDocument::ParseBody(std::u16string& text) {
    if ((flags_ & HtmlPlainText) != 0) {
        AddRun(text, 0, -1, -1, 0);
        return;
    }
    const size_t size = text.size();
    // Each tag ends a run, and the text ends the last: room for them all at once, as growing the list
    // run by run moved every run's text again and again.
    const auto tags = static_cast<size_t>(std::count(text.begin(), text.end(), u'<'));
    runs_.reserve(std::min(tags + 1, static_cast<size_t>(HtmlMaxRuns)));
    std::vector<Context> contexts{Context{}};
    size_t runStart = 0;
    size_t at = 0;
    // Adds the text from runStart in the style of the innermost context, so it must run before the
    // stack changes. Empty text is added too: two tags side by side leave an empty run between
    // them.
    const auto emit = [&](size_t end) {
        const Context& context = contexts.back();
        AddRun(std::u16string_view(text).substr(runStart, end - runStart), context.style, context.colour,
               context.link, context.indent);
    };
    // The innermost context ends at `resume`; a BASEFONT context takes the one around it along, but
    // the document's own context never ends, so that no text after it is lost.
    const auto endContext = [&](size_t resume) {
        bool takesEnclosing = contexts.back().endsEnclosing;
        contexts.pop_back();
        while (takesEnclosing && contexts.size() > 1) {
            // Read before the pop, so that BASEFONT contexts directly inside one another end
            // together, along with the one around them.
            takesEnclosing = contexts.back().endsEnclosing;
            contexts.pop_back();
        }
        runStart = resume;
        at = resume;
    };

    while (at < size) {
        if (text[at] == u'\\') {
            // The next character is passed unread, so an escaped "<" opens no tag; the backslash
            // itself stays in the run. `at` may go one past the end, which the loop condition
            // catches.
            at += 2;
            continue;
        }
        if (text[at] != u'<') {
            ++at;
            continue;
        }
        size_t runEnd = at;
        if (ClosesBlock(text, at)) {
            // The "<" becomes the line feed and joins the run before it: "a</P>" gives "a" and a
            // line feed.
            text[at] = u'\n';
            runEnd = at + 1;
        }
        emit(runEnd);
        const size_t name = at + 1;
        // Without a ">" the tag reaches to the end of the text.
        size_t close = std::min(FindChar(text, name, u'>'), size);
        const size_t rest = std::min(close + 1, size);

        if (name < size && text[name] == u'/') {
            const std::string_view contextName = contexts.back().name;
            // Only the innermost context can be ended. In "<B><I>x</B>y" the </B> is dropped, and
            // y stays bold and italic.
            if (!contextName.empty() && MatchesAt(text, name + 1, contextName)) {
                endContext(rest);
            } else {
                runStart = rest;
                at = rest;
            }
            continue;
        }

        const TagName* tag = MatchTag(text, name);
        const TagKind kind = tag != nullptr ? tag->kind : TagKind::Unknown;
        if (kind == TagKind::Break) {
            if (close < size) {
                // The ">" becomes the line feed that opens the next run; no context is added, so
                // that run has the same style.
                text[close] = u'\n';
            }
            runStart = close;
            at = rest;
            continue;
        }
        Context nested = contexts.back();
        nested.name = tag != nullptr ? tag->name : std::string_view();
        // The flag belongs to one BASEFONT, so the copy must not carry it into other tags.
        nested.endsEnclosing = false;
        size_t start = rest;
        // At the nesting limit the tag is left out and its text stays in the current context.
        bool nests = contexts.size() < static_cast<size_t>(HtmlMaxNesting);
        // Makes the ">" a line feed and starts the new run on it, so "<P>abc" gives a line feed
        // and "abc" in the new context. It is called just for tags that nest, as the others start
        // their run after the ">".
        const auto lineFeedAtClose = [&] {
            if (close < size) {
                text[close] = u'\n';
                start = close;
            }
        };
        switch (kind) {
        case TagKind::BaseFont: {
            // The size when none is given. It clears both size bits below, so a BASEFONT with just
            // a colour also returns the text to normal size.
            int32_t fontSize = 4;
            static constexpr std::array<std::string_view, 2> Names{"SIZE", "COLOR"};
            ReadAttributes(std::u16string_view(text), name + 8, close, Names,
                           [&](size_t attribute, size_t value, size_t end) {
                               if (attribute == 1) {
                                   const std::optional<int32_t> colour = ReadColour(text, value, end);
                                   if (colour && *colour >= 0) {
                                       nested.colour = *colour;
                                   }
                                   return colour.has_value();
                               }
                               // The words come before the number, which ReadNumber would refuse
                               // at a letter.
                               if (MatchesAt(text, value, "BIG")) {
                                   fontSize = 7;
                               } else if (MatchesAt(text, value, "SMALL")) {
                                   fontSize = 1;
                               } else if (const std::optional<int32_t> number =
                                              ReadNumber(text, value, end)) {
                                   fontSize = *number;
                               } else {
                                   return false;
                               }
                               return true;
                           });
            // 1 to 3 give small, 4 normal, 5 and up big; zero or a negative number keeps the
            // inherited size.
            if (fontSize > 0) {
                nested.style &= ~(TextStyleSmall | TextStyleBig);
                if (fontSize > 4) {
                    nested.style |= TextStyleBig;
                } else if (fontSize <= 3) {
                    nested.style |= TextStyleSmall;
                }
            }
            nested.endsEnclosing = true;
            break;
        }
        case TagKind::Strong:
            // Strong and emphasis replace each other, so the innermost of the two decides.
            nested.style = (nested.style & ~HtmlStyleEmphasis) | HtmlStyleStrong;
            break;
        case TagKind::Center:
            nested.style = (nested.style & ~HtmlStyleAlignment) | TextStyleCentre;
            if (nests) {
                lineFeedAtClose();
            }
            break;
        case TagKind::Small:
            nested.style = (nested.style & ~TextStyleBig) | TextStyleSmall;
            break;
        case TagKind::Big:
            nested.style = (nested.style & ~TextStyleSmall) | TextStyleBig;
            break;
        case TagKind::Div:
        case TagKind::Paragraph:
            nested.style = AlignmentOf(text, name + tag->name.size(), close, nested.style);
            if (nests) {
                lineFeedAtClose();
            }
            break;
        case TagKind::Quote:
            nested.colour = QuoteColour;
            // Quotes within quotes add up: two deep are indented by 40.
            nested.indent += QuoteIndent;
            if (nests) {
                lineFeedAtClose();
            }
            break;
        case TagKind::Emphasis:
            nested.style = (nested.style & ~HtmlStyleStrong) | HtmlStyleEmphasis;
            break;
        case TagKind::Heading:
            // One heading replaces another. The digit gives the shift: H3 moves the bit of H1 up
            // by 2.
            nested.style = (nested.style & ~HtmlStyleHeadings) |
                           (TextStyleHeading1 << static_cast<uint32_t>(tag->name[1] - '1'));
            break;
        case TagKind::Bold:
            nested.style |= TextStyleBold;
            break;
        case TagKind::Italic:
            nested.style |= TextStyleItalic;
            break;
        case TagKind::Underline:
            nested.style |= TextStyleUnderline;
            break;
        case TagKind::Anchor: {
            // With links turned off, inside another anchor or with the link list full, the tag is
            // dropped and its text keeps the current context.
            if ((flags_ & HtmlNoHeadNoLinks) != 0 || nested.link != -1 ||
                links_.size() >= static_cast<size_t>(HtmlMaxLinks)) {
                nests = false;
                break;
            }
            HtmlLink link;
            size_t attribute = name + 1;
            // Scanned anew instead of stopping at the first ">", because a quoted name or address
            // may contain one; ReadQuoted steps over it.
            while (attribute < size && text[attribute] != u'>') {
                if (MatchesAt(text, attribute, "INT")) {
                    link.internal = true;
                    attribute += 3;
                } else if (MatchesAt(text, attribute, "NAME")) {
                    attribute = ReadQuoted(text, attribute + 4, link.name);
                } else if (MatchesAt(text, attribute, "HREF")) {
                    attribute = ReadQuoted(text, attribute + 4, link.href);
                } else {
                    ++attribute;
                }
            }
            // Replaces the end found earlier, so that the run starts after the tag's real end.
            close = std::min(attribute, size);
            start = std::min(close + 1, size);
            // Tested after the scan, so that the tag is skipped whole even when it cannot nest; no
            // link is stored then.
            if (!nests) {
                break;
            }
            // Taken before the push below, so it is the index the link is about to get.
            nested.link = static_cast<int32_t>(links_.size());
            // An anchor with a name but no address is stored as a link without the link style.
            if (!link.href.empty()) {
                nested.style |= HtmlStyleLink;
            }
            links_.push_back(std::move(link));
            break;
        }
        case TagKind::Break:
        // The tag vanishes from the text and changes nothing else.
        case TagKind::Unknown:
            nests = false;
            break;
        }
        if (nests) {
            contexts.push_back(nested);
            runStart = start;
            // A run that starts on a line feed at the former ">" is scanned from the character
            // after it; otherwise scanning and run start together.
            at = std::min(start == close ? close + 1 : start, size);
        } else {
            runStart = std::min(close + 1, size);
            at = runStart;
        }
    }
    emit(size);
    // Every context still open ends with the text, each leaving the (empty) rest as a run.
    while (contexts.size() > 1) {
        contexts.pop_back();
        // Moved to the end first, or the last text would be added again in each outer context.
        runStart = size;
        emit(size);
    }
}
