// Tests that need file permissions to hold even when the suite runs as root.
#pragma once

namespace kor::test {

// Drops the capabilities that let root pass file permission and ownership checks (overriding
// the mode bits, searching any directory, acting as any file's owner, giving files away), for
// this process and whatever it executes. Root keeps its identity, so the process can still reach
// the build tree and the temporary directories wherever they lie. Uses raw system calls only, so a
// child may call it between fork and exec. False when the capabilities could not be dropped.
bool DropPermissionOverrides();

}  // namespace kor::test
