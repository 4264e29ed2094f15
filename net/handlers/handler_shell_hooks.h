#pragma once

// What the packet handlers ask of the application shell. The shell fills these at start-up; an
// empty hook does nothing, which is what the handlers' own tests see.
struct HandlerShellHooks {
    void (*toggleWarMode)(int state) = nullptr;
    void (*setWarMode)(int state) = nullptr;
};
HandlerShellHooks& TheHandlerShellHooks();

// The shell's war-mode request and the war state the server confirmed.
void RequestWarMode(int state);
void ConfirmWarMode(int state);
