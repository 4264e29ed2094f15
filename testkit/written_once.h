#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace testkit {

// Gives `folder` the files that `write` makes, running `write` only the first time a process asks
// for `name`: that time into a scratch folder of its own, and every time the files are copied from
// there, replacing files of the same name. Tests that set up a whole installation per test pay for
// generating it once instead of once a test.
void CopyWrittenOnce(const std::string& name, const std::filesystem::path& folder,
                     const std::function<void(const std::filesystem::path&)>& write);

} // namespace testkit
