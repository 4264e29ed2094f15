/*
 * Builds the names shown for objects, either from the tile table or from the localized text table.
 * The tile path picks an article from the flags and resolves the plural markers in the raw name.
 * The localized path takes finished text and appends the amount of a stack. Both treat an object
 * as plural only when its tile is stackable and its amount is above one.
 */
#include "world/tile_names.h"

#include "core/wide_string.h"
#include "resources/cliloc.h"
#include "resources/tile_data.h"
#include "world/static_object.h"

#include <cstring>
#include <string_view>

namespace {

std::string_view Article(uint32_t flags) {
    switch (flags & (TileFlags::ArticleA | TileFlags::ArticleAn)) {
    case TileFlags::ArticleA:
        return "a ";
    case TileFlags::ArticleAn:
        return "an ";
    // Both article bits together are a third value, not a conflict.
    case TileFlags::ArticleA | TileFlags::ArticleAn:
        return "the ";
    default:
        return "";
    }
}

} // namespace

std::string GetTileName(int32_t graphic, bool plural) {
    const StaticTileRecord& tile = StaticTileOf(graphic);
    // The name field holds no terminator when all of it is used.
    const std::string_view name(tile.name, strnlen(tile.name, TileNameLength));
    std::string text = plural ? std::string() : std::string(Article(tile.flags));
    size_t i = 0;
    // A marker reads %plural/singular%, and text outside it is copied as it stands. For
    // "loa%ves/f%" in singular, "loa" is copied, "ves" and the slash are skipped, "f" is copied,
    // which gives "loaf".
    while (i < name.size()) {
        if (name[i] != '%') {
            text += name[i++];
            continue;
        }
        ++i;
        if (plural) {
            while (i < name.size() && name[i] != '/' && name[i] != '%') {
                text += name[i++];
            }
            while (i < name.size() && name[i] != '%') {
                ++i;
            }
        } else {
            while (i < name.size() && name[i] != '/' && name[i] != '%') {
                ++i;
            }
            // Without a slash the marker has only a plural part, so "board%s%" gives "board" here
            // and "boards" in plural.
            if (i < name.size() && name[i] == '/') {
                ++i;
            }
            while (i < name.size() && name[i] != '%') {
                text += name[i++];
            }
        }
        // Steps over the closing percent sign. If the marker was never closed, i ends one past the
        // size, and the loop test still stops.
        ++i;
    }
    return text;
}

std::string StaticObject::GetDisplayName() const {
    const bool plural = (Tile().flags & TileFlags::Stackable) != 0 && amount > 1;
    return GetTileName(graphic + graphicIncrement, plural);
}

std::u16string StaticObject::GetLocalizedName() const {
    WideString text;
    GetCliloc(text, 1020000 + graphic, 0);
    // A null text becomes an empty name, because a u16string must not be built from a null
    // pointer.
    std::u16string name(text.c_str() != nullptr ? text.c_str() : u"");
    if ((Tile().flags & TileFlags::Stackable) != 0 && amount > 1) {
        name += u" : ";
        // to_string yields only ASCII characters, so each one widens directly; an amount of 5
        // appends " : 5".
        for (char digit : std::to_string(amount)) {
            name += static_cast<char16_t>(digit);
        }
    }
    return name;
}
