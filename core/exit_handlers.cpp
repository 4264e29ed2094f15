#include "core/exit_handlers.h"

#include "core/hook_tables.h"

#include <cstdlib>
#include <vector>

namespace {

struct ExitHandlerList {
    std::vector<ExitHandler> handlers;
};

std::vector<ExitHandler>& Handlers() {
    return ContextObject<ExitHandlerList>().handlers;
}

} // namespace

void RegisterExitHandler(ExitHandler handler) {
    Handlers().push_back(handler);
}

void RunExitHandlers() {
    auto& handlers = Handlers();
    // A handler may register another; take them off one by one.
    while (!handlers.empty()) {
        const ExitHandler handler = handlers.back();
        handlers.pop_back();
        handler();
    }
}

size_t RegisteredExitHandlerCount() {
    return Handlers().size();
}

void EndProcess(int exitCode) {
    // The handlers run before any static object is destroyed, so they may still use them.
    RunExitHandlers();
    std::exit(exitCode);
}

void ExitWithoutHandlers(int exitCode) {
    std::_Exit(exitCode);
}
