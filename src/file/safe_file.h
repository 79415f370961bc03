// Writing the player's files so that nothing is lost: a file is replaced only once its new
// contents are whole on disk, and a damaged file is set aside before it is replaced.
#pragma once

#include <cstddef>
#include <string>

// Writes the whole file through a temporary file in the same folder, flushed and renamed
// over the old one. The old file stays intact if anything fails or the program dies.
bool WriteFileSafely(const std::string& name, const void* data, size_t size);

// Moves a damaged file aside as "<name>.bad" (or "<name>.bad.1", ".bad.2", ... when that
// exists already, so an older copy is never overwritten). False when it could not be kept.
bool KeepDamagedFile(const std::string& name);
