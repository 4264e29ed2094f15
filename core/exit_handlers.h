#pragma once

#include <cstddef>

// Exit handlers run in reverse order of registration when the process ends normally (after the
// main loop) or through EndProcess; a hard exit runs none.
using ExitHandler = void (*)();

void RegisterExitHandler(ExitHandler handler);
// Runs the registered handlers, last registered first, and forgets them.
void RunExitHandlers();
size_t RegisteredExitHandlerCount();

// Runs the exit handlers, then ends the process with the code.
[[noreturn]] void EndProcess(int exitCode);

// Ends the process at once with the code, running no exit handler.
[[noreturn]] void ExitWithoutHandlers(int exitCode);
