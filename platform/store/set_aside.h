#pragma once
// Moving a damaged file out of the way without ever deleting or overwriting anything.
#include <string>

namespace platform {

// Renames `path` to `path`.corrupt-YYYYMMDD-HHMMSS (with -2, -3, ... when that name is taken),
// together with its SQLite companions (-wal, -shm, -journal), untouched, so they stay readable
// together. Returns the new name, or an empty string and the reason in `reason` when the file
// could not be moved.
std::string setAside(const std::string& path, std::string& reason);

}  // namespace platform
