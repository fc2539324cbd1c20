#pragma once
// Whether persisted writes wait until the disk holds them: the fsync of
// NSFileManager::writeAtomically() and the key-value store's commits. On
// unless turned off. Test programs turn it off: nothing they check outlives
// a power cut, and each flush costs milliseconds on a busy disk. Renames
// stay atomic either way, so no reader ever sees a torn file.
//
// Thread-safety: safe from any thread; set it before the writes it governs.

namespace DiskWrites {

void setReachDisk(bool on);
bool reachDisk();

} // namespace DiskWrites
