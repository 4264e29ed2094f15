/*
 * Appends stub calls in order to a list held in a context object under its own record type.
 */
#include "core/stub_trace.h"

#include "core/hook_tables.h"

namespace {

struct StubCallRecord {
    std::vector<std::string> calls;
};

} // namespace

std::vector<std::string>& StubCalls() {
    return ContextObject<StubCallRecord>().calls;
}

void RecordStubCall(std::string call) {
    StubCalls().push_back(std::move(call));
}
