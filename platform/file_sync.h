// Makes what has been written to an open file durable: the system's caches go to the disk
// before the program goes on. For files the program rewrites where they stand.
#pragma once

class QFileDevice;

namespace platform {

// False when the system reports that the data could not be stored.
bool SyncToDisk(QFileDevice& file);

}  // namespace platform
