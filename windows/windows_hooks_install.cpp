/*
 * Installs the window hooks by handing over to InstallWindowsStubs alone.
 */
#include "windows/windows_hooks_install.h"

void InstallWindowsHooks() {
    InstallWindowsStubs();
}
