// Safe reads and atomic replacement of the small files in the data
// directory, which a whole group may write: every file there may have been
// planted by someone else.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quilbex {

// Up to `max` bytes of a regular file, opened once, never through a link in
// its last component and never blocking on a FIFO or a device; nothing when
// the path holds anything else or cannot be read.
std::optional<std::string> lit_fichier(const std::string& path, std::size_t max);

// Replaces the file at `path` by `bytes` through a new file in the same
// directory renamed over it, so that a reader sees the old content or the
// new, never a part. Refused when `path` holds anything but a regular file
// or nothing. On false the old file is untouched and no new file is left.
bool remplace_fichier(const std::string& path, std::string_view bytes);

}  // namespace quilbex
