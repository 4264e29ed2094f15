#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct HostLookupAnswer;

// A host-name look-up on a worker thread, so that a slow resolver never holds the main loop: the
// loop asks at each pass whether the answer has come. Dropping the job abandons the look-up; the
// thread finishes on its own and nobody reads what it found.
//
// A resolver may never answer, and its thread cannot be stopped: jobs for a name already being
// looked up share that look-up instead of starting another thread, and no more than
// MostLookupsAtOnce names are looked up at once. A job that would pass that bound, or whose thread
// cannot be started, is a failed look-up (no addresses) with its reason reported.
class HostLookupJob {
  public:
    using Lookup = std::vector<uint32_t> (*)(const std::string& hostName);
    static constexpr size_t MostLookupsAtOnce = 4;

    HostLookupJob(std::string hostName, Lookup lookup);

    // The host's addresses once the look-up has finished (empty when the name did not resolve or
    // the look-up failed); nothing while it runs.
    std::optional<std::vector<uint32_t>> Result() const;

    // The worker threads still running, abandoned ones included.
    static size_t RunningLookups();

  private:
    std::shared_ptr<HostLookupAnswer> answer_;
};
