/*
 * Helpers for converting item arts, measuring text and walking the element tree of the generic
 * window. Item arts are looked up under their id plus ItemArtBase, and the caller's id and hue
 * change only when the replacement is an item art too. The tree is walked by recursion, each
 * element before its children.
 */
#include "ui/generic_gump_parts.h"

#include "resources/def_tables.h"
#include "resources/unicode_font.h"
#include "ui/generic_gump.h"

namespace generic_gump_parts {

bool InRange(int32_t value, int32_t low, int32_t high) {
    return value >= low && value <= high;
}

bool ConvertItemArt(int32_t& art, int32_t* hue) {
    const DefTable* table = DefTables::Get(DefTableSlot::Art);
    if (table == nullptr) {
        return false;
    }
    // The caller has to keep the id within 0 to MaxItemArt, as the sum is narrowed to 16 bits.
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

Size MeasureText(const std::u16string& text) {
    int32_t width = 0, height = 0, third = 0;
    MeasureUnicodeText(text.c_str(), &width, &height, &third);
    return {width, height};
}

void HideViews(GumpElement& element) {
    if (element.IsHtml()) {
        static_cast<HtmlGumpElement&>(element).ShowView(false);
    }
    for (auto& child : element.children) {
        HideViews(*child);
    }
}

// A group nested in an earlier element is found before a later sibling with the same number.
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

} // namespace generic_gump_parts
