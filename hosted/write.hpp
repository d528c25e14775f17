// Writing a whole buffer to a descriptor, short writes and interruptions retried.
#pragma once
#include <stddef.h>

#include <string_view>

namespace hosted {

// False when the descriptor takes no more (closed reader, full disk, hang-up); what was
// written stays written. Only write(2) inside: safe in a signal handler.
bool writeAll(int fd, const char* bytes, size_t count);

inline bool writeAll(int fd, std::string_view text) { return writeAll(fd, text.data(), text.size()); }

}  // namespace hosted
