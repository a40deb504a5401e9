/*
 * Takes the queue lock for a command and reports to stderr why it could not. With --wait the take
 * blocks and prints once whom it waits for; without it a busy queue is refused.
 */
#include "cli/queue_waiting.h"

#include <ostream>

namespace arbolith::cli {

// True only when the lock was taken, and the lock object then holds it for the caller. holder
// names this process to others that find the queue in use.
bool TakeQueueLock(CliSession& session, QueueLock& lock, const std::string& queueFolder,
                   const std::string& holder) {
    std::string message;
    const QueueLock::Outcome outcome = lock.Take(
        queueFolder, holder, session.args.Has("--wait"), message, [&](const std::string& who) {
            session.err << "The queue is in use by " << who << "; waiting for it to finish.\n";
            session.err.flush();
        });
    switch (outcome) {
    case QueueLock::Outcome::Taken:
        return true;
    case QueueLock::Outcome::Busy:
        session.err << "The queue is in use by " << message
                    << "; run this again when it has finished, or add --wait to wait for it.\n";
        return false;
    // Failed falls through to the common message after the switch.
    case QueueLock::Outcome::Failed:
        break;
    }
    session.err << "Cannot lock the queue: " << message << "\n";
    return false;
}

} // namespace arbolith::cli
