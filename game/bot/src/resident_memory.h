// The process's resident memory, read without allocating.
#pragma once

namespace bot {

// Resident set size in kB now, and its peak; 0 where the system does not tell.
long ResidentKilobytes();
long PeakResidentKilobytes();

}  // namespace bot
