// The temporary file a save writes before it replaces the file it saves. Its name, beside the
// target, carries the process id: .NAME.PID-N. A process that dies without removing its own
// leaves one behind; the next save of the same file removes it, and never touches one whose
// process still runs (another node's KorTools saving in the same directory).
#pragma once

#include <string>

namespace kor {

// Creates a new, empty file beside target, as creat would make it, and opens it for writing.
// Returns the descriptor, or -1 with errno set. The file stays pending, to be removed by
// RemovePendingTempFile (one of the fatal cleanups), until TempFileGone says it was renamed or
// DiscardTempFile removed it.
int CreateTempFile(const std::string& target, std::string& name);
void TempFileGone();
void DiscardTempFile(const std::string& name);

// Removes the temporary files of target that processes no longer running left behind.
void RemoveStaleTempFiles(const std::string& target);

// Async-signal-safe, for a program that ends during a save.
void RemovePendingTempFile();

}  // namespace kor
