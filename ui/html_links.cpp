/*
 * Turns a click into a link action and keeps a ring of the outside targets followed. FollowLinkAt
 * finds the link whose rectangles contain the point, then sorts its target by the first character.
 * Scrolls and outside targets are returned for the caller to carry out, while "?" targets are
 * dispatched at once and come back as None. LinkAt reduces the same result to one number.
 */
#include "ui/html_document.h"

#include "core/hook_tables.h"
#include "ui/link_destinations.h"

#include <string>

namespace {

char16_t FoldAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool StartsWith(std::u16string_view text, std::u16string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The decimal number a help target ends with; 0 for none, and no number grows past a topic's range.
int32_t TopicNumber(std::u16string_view digits) {
    int32_t number = 0;
    for (const char16_t c : digits) {
        // Tested before multiplying: 100,000,000 may still take a digit and reach at most
        // 1,000,000,009, which fits, and the next digit stops the loop. "12ab" gives 12.
        if (c < u'0' || c > u'9' || number > 100'000'000) {
            break;
        }
        number = number * 10 + (c - u'0');
    }
    return number;
}

} // namespace

bool EqualsNoCaseAscii(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i])) {
            return false;
        }
    }
    return true;
}

void VisitedLinkRing::Add(std::u16string_view target) {
    // The remainder picks the slot, so after Size additions the oldest target is overwritten.
    targets_[added_ % Size] = std::u16string(target);
    ++added_;
}

bool VisitedLinkRing::Contains(std::u16string_view target) const {
    // A slot not yet filled is an empty string and would match an empty target.
    if (target.empty()) {
        return false;
    }
    for (const std::u16string& stored : targets_) {
        if (EqualsNoCaseAscii(stored, target)) {
            return true;
        }
    }
    return false;
}

void VisitedLinkRing::Reset() {
    *this = VisitedLinkRing();
}

VisitedLinkRing& TheVisitedLinkRing() {
    return ContextObject<VisitedLinkRing>();
}

int32_t HtmlLinkHit::Result() const {
    switch (action) {
    case HtmlLinkAction::ScrollTo:
        return scrollY;
    case HtmlLinkAction::Internal:
        return 1;
    case HtmlLinkAction::External:
        return 0;
    case HtmlLinkAction::None:
        break;
    }
    return -1;
}

HtmlLinkHit HtmlDocument::FollowLinkAt(int32_t x, int32_t y) {
    HtmlLinkHit hit;
    for (HtmlLink& link : links_) {
        bool inside = false;
        for (const Rect& rect : link.rects) {
            inside = inside || rect.Contains(x, y);
        }
        if (!inside) {
            continue;
        }
        // The first link containing the point settles the answer, so one without a target hides
        // any later link there and is not marked visited.
        if (link.href.empty()) {
            return hit;
        }
        link.visited = true;
        const std::u16string_view href = link.href;
        if (href.front() == u'#') {
            for (const HtmlLink& target : links_) {
                if (EqualsNoCaseAscii(target.name, href.substr(1))) {
                    // The first link with the name decides; a firstLineY of -1 leaves the action
                    // at None.
                    if (target.firstLineY != -1) {
                        hit.action = HtmlLinkAction::ScrollTo;
                        hit.scrollY = target.firstLineY;
                    }
                    return hit;
                }
            }
            return hit;
        }
        if (href.front() != u'?') {
            hit.href = link.href;
            TheVisitedLinkRing().Add(href);
            hit.action = link.internal ? HtmlLinkAction::Internal : HtmlLinkAction::External;
            return hit;
        }
        if (StartsWith(href, u"?Topic")) {
            // The number starts after the prefix's 6 characters: "?Topic12" opens topic 12. The
            // forced form skips 11.
            Help::OpenTopic(TopicNumber(href.substr(6)), false);
        } else if (StartsWith(href, u"?ForceTopic")) {
            Help::OpenTopic(TopicNumber(href.substr(11)), true);
        } else {
            HelpLinkClicked(link.href.c_str());
        }
        return hit;
    }
    return hit;
}

int32_t HtmlDocument::LinkAt(int32_t x, int32_t y, std::u16string* href) {
    if (href != nullptr) {
        href->clear();
    }
    HtmlLinkHit hit = FollowLinkAt(x, y);
    if (href != nullptr) {
        *href = std::move(hit.href);
    }
    return hit.Result();
}
