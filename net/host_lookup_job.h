#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A host-name look-up on a worker thread, so that a slow resolver never holds the main loop: the
// loop asks at each pass whether the answer has come. Dropping the job abandons the look-up; the
// thread finishes on its own and nobody reads what it found.
class HostLookupJob {
  public:
    using Lookup = std::vector<uint32_t> (*)(const std::string& hostName);

    HostLookupJob(std::string hostName, Lookup lookup);

    // The host's addresses once the look-up has finished (empty when the name did not resolve);
    // nothing while it runs.
    std::optional<std::vector<uint32_t>> Result() const;

  private:
    struct Answer;
    std::shared_ptr<Answer> answer_;
};
