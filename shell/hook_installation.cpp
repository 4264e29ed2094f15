#include "shell/hook_installation.h"

void InstallHooks() {}
