/*
 * Resets first, because the scratch folder setup must outlast the reset.
 */
#include "testkit/fresh_state.h"

#include "core/hook_tables.h"
#include "testkit/temp_install.h"

namespace testkit {

void StartFromFreshState() {
    ResetProcessState();
    KeepTestFilesInScratchFolder();
}

} // namespace testkit
