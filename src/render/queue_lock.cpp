/*
 * Keeps queue runs from overlapping by holding an exclusive flock on queue.lock in the queue
 * folder. Take tries the lock without blocking and, when another process holds it, either returns
 * Busy or waits for it. The process that gets the lock writes its pid and holder name into the
 * file so that later callers can show who has it. Release frees the lock by closing the
 * descriptor.
 */
#include "render/queue_lock.h"

#include "core/paths.h"
#include "core/ui.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

namespace arbolith {

namespace {

// "process 1234 (arbolith-cli run-queue)" from the lock file, or "another process" when the
// holder has not written its name yet.
std::string HolderText(int fd) {
    // Reads at most 255 bytes from offset 0 without moving the file position and keeps only the
    // first line. An empty read, a line without a space or a line that starts with a space all
    // fall back to the generic wording.
    char text[256];
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    if (got <= 0) return "another process";
    std::string line(text, static_cast<std::size_t>(got));
    line = line.substr(0, line.find('\n'));
    const std::size_t space = line.find(' ');
    if (space == std::string::npos || space == 0) return "another process";
    return "process " + line.substr(0, space) + " (" + line.substr(space + 1) + ")";
}

// flock can be interrupted by a signal, above all while it blocks. EINTR repeats the call; any
// other error is returned with errno set.
int LockRetryingSignals(int fd, int operation) {
    int result = 0;
    do {
        result = ::flock(fd, operation);
    } while (result != 0 && errno == EINTR);
    return result;
}

} // namespace

std::string QueueLockPath(const std::string& queueFolder) {
    return JoinPath(queueFolder, "queue.lock");
}

QueueLock::Outcome QueueLock::Take(const std::string& queueFolder, const std::string& holder,
                                   bool wait, std::string& message,
                                   const std::function<void(const std::string&)>& waiting) {
    // A second Take on the same object first drops its old lock, so one object never holds two
    // descriptors.
    Release();
    std::error_code ec;
    // A failure to create the folder is ignored here; the open below then fails and puts its error
    // into message.
    std::filesystem::create_directories(queueFolder, ec);
    const std::string path = QueueLockPath(queueFolder);
    // Close-on-exec: a POV-Ray started meanwhile must not keep the lock after this process.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        message = std::string(std::strerror(errno)) + ": " + path;
        return Outcome::Failed;
    }
    // A lock held elsewhere fails with EWOULDBLOCK; any other error counts as a failure rather
    // than as contention.
    if (LockRetryingSignals(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) {
            message = std::string(std::strerror(errno)) + ": " + path;
            ::close(fd);
            return Outcome::Failed;
        }
        message = HolderText(fd);
        if (!wait) {
            ::close(fd);
            return Outcome::Busy;
        }
        // The waiting callback runs once, with the holder text, before the blocking lock call.
        if (waiting) waiting(message);
        if (LockRetryingSignals(fd, LOCK_EX) != 0) {
            message = std::string(std::strerror(errno)) + ": " + path;
            ::close(fd);
            return Outcome::Failed;
        }
    }
    // Only the name the others show depends on this write; the lock holds without it.
    const std::string line = std::to_string(::getpid()) + " " + holder + "\n";
    // Truncating first keeps a shorter line from leaving the previous holder's tail in the file.
    [[maybe_unused]] const bool named =
        ::ftruncate(fd, 0) == 0 &&
        ::pwrite(fd, line.data(), line.size(), 0) == static_cast<ssize_t>(line.size());
    fd_ = fd;
    message.clear();
    return Outcome::Taken;
}

bool TakeQueueLockOrSay(QueueLock& lock, const std::string& queueFolder, const std::string& holder,
                        Ui& ui) {
    std::string message;
    // Never waits: a busy queue is reported with its holder, and retrying is left to the user.
    switch (lock.Take(queueFolder, holder, false, message)) {
    case QueueLock::Outcome::Taken:
        return true;
    case QueueLock::Outcome::Busy:
        ui.Message("The queue is in use by " + message + ".\rTry again when it has finished.",
                   MessageIcon::Exclamation);
        return false;
    case QueueLock::Outcome::Failed:
        break;
    }
    ui.Message("Cannot lock the queue:\r" + message, MessageIcon::Exclamation);
    return false;
}

void QueueLock::Release() {
    if (fd_ < 0) return;
    ::close(fd_); // closing drops the flock
    fd_ = -1;
}

} // namespace arbolith
