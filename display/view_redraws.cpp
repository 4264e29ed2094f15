/*
 * Returns the redraw hooks by reference, so the view can fill them in place.
 */
#include "display/view_redraws.h"

#include "core/hook_tables.h"

ViewRedraws& TheViewRedraws() {
    return HookTable<ViewRedraws>();
}
