// Short work that must be done however the program ends, by a signal or for want of memory
// too: async-signal-safe functions, run newest first. Whoever ends the program runs them
// without knowing what they undo.
#pragma once

namespace kor {

// The same function twice is kept once; a handful at most. Not async-signal-safe.
void AddFatalCleanup(void (*cleanup)());
// Async-signal-safe.
void RunFatalCleanups();

}  // namespace kor
