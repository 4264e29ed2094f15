#include "ui/application_requests.h"

#include "core/hook_tables.h"

ApplicationRequests& TheApplicationRequests() {
    return HookTable<ApplicationRequests>();
}

void ShellSetWindowTitle(const char* text) {
    if (auto hook = TheApplicationRequests().setWindowTitle) {
        hook(text);
    }
}

void ShellSendSystemInfoIfDue() {
    if (auto hook = TheApplicationRequests().sendSystemInfoIfDue) {
        hook();
    }
}

int ShellTimeZoneBiasHours() {
    if (auto hook = TheApplicationRequests().timeZoneBiasHours) {
        return hook();
    }
    return 0;
}

const char* ShellClientVersionText() {
    if (auto hook = TheApplicationRequests().clientVersionText) {
        return hook();
    }
    return "";
}

bool ShellTestInstallFlags(uint8_t mask) {
    if (auto hook = TheApplicationRequests().testInstallFlags) {
        return hook(mask);
    }
    return false;
}

void RequestWarMode(int state) {
    if (TheApplicationRequests().toggleWarMode != nullptr) {
        TheApplicationRequests().toggleWarMode(state);
    }
}

void ConfirmWarMode(int state) {
    if (TheApplicationRequests().setWarMode != nullptr) {
        TheApplicationRequests().setWarMode(state);
    }
}

void ShellBeginTargeting() {
    if (auto hook = TheApplicationRequests().beginTargeting) {
        hook();
    }
}

void ShellEndTargeting() {
    if (auto hook = TheApplicationRequests().endTargeting) {
        hook();
    }
}

bool ShellOpenUrlInBrowser(const char* url) {
    if (auto hook = TheApplicationRequests().openUrlInBrowser) {
        return hook(url);
    }
    return false;
}

void ShellSetWindowResizable(bool resizable) {
    if (auto hook = TheApplicationRequests().setWindowResizable) {
        hook(resizable);
    }
}
