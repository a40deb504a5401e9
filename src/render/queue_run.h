#pragma once
// Rendering the queue folder, the same for the command line and the desktop program: every
// queued INI file in name order, at most a given number at a time. An INI file whose render
// succeeded moves to Queue/done/; a failed one stays in the queue for another try.

#include <cstddef>
#include <string>
#include <vector>

namespace arbolith {

class QueueRun {
  public:
    // Lists the queued INI files now; files queued later wait for the next run.
    QueueRun(std::string queueFolder, std::size_t jobs);

    // The next INI file to render, or "" when none may start now: every file has started, or
    // as many renders run as allowed.
    std::string NextToStart();
    // A render from NextToStart ended (one that could not start counts as failed). A succeeded
    // file moves to done/; false when that move failed (the file is then also counted failed).
    bool Ended(const std::string& ini, bool succeeded);

    bool Finished() const { return next_ == pending_.size() && running_ == 0; }
    std::size_t Running() const { return running_; }
    std::size_t Jobs() const { return jobs_; }
    const std::vector<std::string>& Pending() const { return pending_; }
    // File names (without folder) of the renders that succeeded and of those that failed.
    const std::vector<std::string>& Rendered() const { return rendered_; }
    const std::vector<std::string>& Failed() const { return failed_; }

  private:
    std::string queue_;
    std::size_t jobs_;
    std::vector<std::string> pending_;
    std::size_t next_ = 0;
    std::size_t running_ = 0;
    std::vector<std::string> rendered_;
    std::vector<std::string> failed_;
};

// The stills whose four composite passes (base-R1.ini .. base-R4.ini) are all among the
// rendered INI file names: the base names, in order, ready to merge.
std::vector<std::string> CompletedStills(const std::vector<std::string>& renderedIniNames);

} // namespace arbolith
