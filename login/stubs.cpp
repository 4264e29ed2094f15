// Services of the login screens whose own code is not written yet.
#include "login/login_hooks_install.h"

void InstallLoginStubs() {}
