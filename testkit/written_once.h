#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace testkit {

// Gives `folder` the files that `write` makes, copied from a folder that `write` filled once for
// this build of the test program: ctest starts a process per test, and generating a whole
// installation under the sanitizers costs far more than copying it. The files are kept beside the
// test program, named for it, for `name` and for the program's size and time, so a rebuilt program
// writes them afresh (and removes what its previous build left). Where nothing can be kept there,
// `write` fills `folder` directly.
void CopyWrittenOnce(const std::string& name, const std::filesystem::path& folder,
                     const std::function<void(const std::filesystem::path&)>& write);

} // namespace testkit
