#include "core/stub_trace.h"

std::vector<std::string>& StubCalls() {
    static std::vector<std::string> calls;
    return calls;
}

void RecordStubCall(std::string call) {
    StubCalls().push_back(std::move(call));
}
