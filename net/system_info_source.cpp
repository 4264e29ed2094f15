/*
 * Hands out the source table by reference, so an assignment through the result reaches the table
 * itself.
 */
#include "net/system_info_source.h"

#include "core/hook_tables.h"

SystemInfoSource& TheSystemInfoSource() {
    return HookTable<SystemInfoSource>();
}
