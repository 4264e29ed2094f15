/*
 * Maps a chat line's user kind to its text and name colours, read from the option values at each
 * call; unlisted kinds get the general pair.
 */
#include "settings/chat_line_colours.h"

#include "settings/option_values.h"

std::pair<int32_t, int32_t> ChatLineColours(int32_t kind) {
    const OptionValues& o = TheOptionValues();
    switch (kind) {
    case 1:
    case 3:
        return {o.chatColorOpsText, o.chatColorOpsName};
    case 2:
        return {o.chatColorMutedText, o.chatColorMutedName};
    case 4:
        return {o.chatColorSelfText, o.chatColorSelfName};
    case 5:
        return {o.chatColorSystemMessage, o.chatColorSystemMessage};
    default:
        return {o.chatColorText, o.chatColorName};
    }
}
