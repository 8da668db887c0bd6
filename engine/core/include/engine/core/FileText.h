// readFileText: the one way the game reads a whole file (scenes, prefabs, settings, scripts,
// catalogues, baked data). It never throws, whatever the path names: a folder, a name with a
// NUL byte, a file that vanishes or fails half-way. A failure is one line that starts with the
// path: "scenes/x.json: cannot be read: is a directory". Callers add their fallback (a default,
// a warning, exit status 2); none of them meets a stream's read error.
#pragma once
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace eng {

// The file's bytes exactly as stored. Failures read "PATH: cannot be read: REASON", where
// REASON is "is a directory", "no such file", "the name holds a NUL byte" or the system's own
// words for the error ("permission denied").
Result<std::string> readFileText(std::string_view path);

// The path of the file that `relative` names inside `folder`, or why it is no file there: an
// empty or absolute name, a ".." step, a NUL byte, or a link that leads out of the folder
// (links are followed as far as they exist, so a link inside the folder to a file beside it
// is fine). The result need not exist yet.
Result<std::string> fileInsideFolder(std::string_view folder, std::string_view relative);
// The same test on the name's text alone (no links followed): "" when it may name a file inside
// a folder, else why not.
std::string relativeNameProblem(std::string_view relative);

// False when nothing is at `path` (a link to nothing is nothing, and so is a name with a NUL);
// true for a file, a folder, or anything else a read would fail on with its own reason (a loop
// of links, a name too long). For callers whose fallback or message differs when there is nothing.
bool fileExists(std::string_view path);

}  // namespace eng
