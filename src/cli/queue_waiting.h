#pragma once
// The queue lock as the commands take it: with --wait they wait for the process that holds it
// (saying which), otherwise they stop and say which process holds it.

#include "cli/cli_session.h"
#include "render/queue_lock.h"

#include <string>

namespace arbolith::cli {

// False after the message (busy without --wait, or the lock could not be taken).
bool TakeQueueLock(CliSession& session, QueueLock& lock, const std::string& queueFolder,
                   const std::string& holder);

} // namespace arbolith::cli
