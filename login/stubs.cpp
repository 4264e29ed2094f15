// Services of the login screens whose own code is not written yet.
#include "core/stub_trace.h"
#include "login/login_flow.h"
#include "login/login_hooks_install.h"

void OpenProfessionPage() {
    RecordStubCall("ProfessionGump");
}

void InstallLoginStubs() {}
