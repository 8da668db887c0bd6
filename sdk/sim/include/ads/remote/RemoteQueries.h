// The driver's queries of what the package took from the outside (tests/drive/README.md):
//   "remote"   the remote settings in force, the activated values and the fetch status
//   "device"   the device-settings decision: the flags, the switches and ad delay in force,
//              the verdicts noted and whether the all-devices record applied
//   "upload"   the analytics upload: events queued, sent and dropped (across runs), and this
//              run's batches, retries, consecutive failures and last answer
//   "country"  the country flag and what the lookup came to (none, pending, answered, failed)
#pragma once

namespace ads {

// Registers the queries with eng::ScriptDriver; safe to call again.
void registerRemoteQueries();

}  // namespace ads
