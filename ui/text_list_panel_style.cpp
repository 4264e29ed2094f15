/*
 * Gets the style that ListFont reads, by way of ContextObject.
 */
#include "ui/text_list_panel_style.h"

#include "core/hook_tables.h"

TextListPanelStyle& TheTextListPanelStyle() {
    return ContextObject<TextListPanelStyle>();
}
