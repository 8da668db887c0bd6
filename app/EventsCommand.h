// `tiptoe events`: lists the analytics events the game has queued on this device, and the
// run-time side of the same file: every run records its events into that queue.
//
//   tiptoe events [--data-dir DIR] [--json]
#pragma once
#include <string>

namespace tiptoe {

// The queue file in a data folder (empty: the user's data folder).
std::string eventQueuePath(const std::string& dataDir);

// Opens the data folder's queue as the process's event queue, or, when that fails, warns
// and keeps events in memory for this run. Call once before the world is made.
void installEventQueue(const std::string& dataDir);

// Runs the subcommand; `argv[0]` is "events". Returns the process exit status: 0, 1 when the
// queue cannot be read, 2 for bad arguments.
int runEventsCommand(int argc, char** argv);

}  // namespace tiptoe
