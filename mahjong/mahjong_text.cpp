/*
 * Fetches a cliloc string by id, skipping the lookup for NoTooltipId.
 */
#include "mahjong/mahjong_text.h"

#include "resources/cliloc.h"
#include "ui/gump.h"

WideString MahjongLocalisedText(int32_t id) {
    WideString text;
    if (id != NoTooltipId) {
        GetCliloc(text, id, 1);
    }
    return text;
}
