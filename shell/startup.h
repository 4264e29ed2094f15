#pragma once

#include <span>

#include "core/exit_handlers.h"

// One initialiser of the start-up order with the exit handler registered right after it.
struct StartupStep {
    const char* name;
    void (*initialise)();
    ExitHandler exitHandler; // null: none registered
};

// The global parts in the order the program starts them.
std::span<const StartupStep> GlobalStartupSteps();

// Runs each initialiser and registers its exit handler at once, so shutdown runs in reverse.
void RunStartupSteps(std::span<const StartupStep> steps);

// The checks that refuse a start: another main window of the product (exit code 0), another
// running client or the patcher, or a desktop below 16 bits per pixel (exit code 1, no exit handler).
void CheckNoOtherWindow();
void CheckSingleInstance();
void CheckColourDepth();

// The process entry: start-up, the main loop and the shutdown; returns the exit code.
int RunProgram(int argc, char** argv);
