#pragma once
// One program at a time renders the queue or fills it for a cluster: two run-queue at once
// rendered every pass twice into the same files. The lock is an flock on a file in the Queue
// folder, so it ends with its process however that ends; the file names the holder.

#include <functional>
#include <string>

namespace arbolith {

class QueueLock {
  public:
    enum class Outcome {
        Taken,
        Busy,   // another process holds it (and waiting was not asked for)
        Failed, // the lock file cannot be opened or locked
    };

    QueueLock() = default;
    ~QueueLock() { Release(); }
    QueueLock(const QueueLock&) = delete;
    QueueLock& operator=(const QueueLock&) = delete;

    // Takes the lock of queueFolder for this process, described as holder ("arbolith-cli
    // run-queue"). When another process holds it: with wait, waiting(who holds it) is called
    // once and the call blocks until the lock is free; otherwise Busy. message receives who
    // holds it (Busy) or why the lock failed (Failed).
    Outcome Take(const std::string& queueFolder, const std::string& holder, bool wait,
                 std::string& message, const std::function<void(const std::string&)>& waiting = {});
    bool Held() const { return fd_ >= 0; }
    void Release();

  private:
    int fd_ = -1;
};

// The lock file inside the queue folder.
std::string QueueLockPath(const std::string& queueFolder);

class Ui;

// Takes the lock without waiting, as the desktop program does; false after telling the user
// which process holds it (or why it cannot be taken).
bool TakeQueueLockOrSay(QueueLock& lock, const std::string& queueFolder, const std::string& holder,
                        Ui& ui);

} // namespace arbolith
