#pragma once

// A file from outside read whole in one go: one open, one look at what was
// opened, and reads into one buffer. For a caller that wants the text and not
// a stream.

#include <cstdint>
#include <string>

#include "framework/os/Platform.h"

namespace velm::os {

// Reads the file at the path into `text` if it is a regular file (a link is
// followed to one) of at most sizeLimit bytes. The open never waits: a pipe
// put at the name is opened without blocking, and what was opened is asked
// for its kind and size before a byte of it is read; a file that grows past
// the limit while it is read is tooLarge. True with the status opened and the
// whole text; otherwise the text is empty, and a status of opened means that
// reading failed.
bool readWholeInputFile(const std::string& path, std::uint64_t sizeLimit, std::string& text, InputFileStatus& status);

}  // namespace velm::os
