#pragma once

#include <string>
#include <vector>

// Neighbours that are not built yet record their calls here, so the paths that reach them can be
// checked; the record goes with the last of them.
std::vector<std::string>& StubCalls();
void RecordStubCall(std::string call);
