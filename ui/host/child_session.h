// The session a hosted child runs in. Its leader is a small process of the program's own,
// forked for the run, which puts the child in a group of its own in the foreground of the
// pseudo-terminal: a session leader's own group is orphaned, and the terminal's stop key
// would never stop it. The leader stops when the child stops, goes on (continuing the child)
// when continued, and ends as the child ended.
#pragma once

#include <sys/types.h>

#include "sys/program_runner.h"

namespace kor {

// The leader's process id, or the errno of the failed start (the leader has ended then and
// is waited for).
struct SessionStart {
  pid_t leader = 0;
  int error = 0;
};

// terminal: the path of the child's side of the pseudo-terminal; master: the program's side,
// which the leader and the child must not hold.
SessionStart StartChildSession(const ProgramCall& call, const char* terminal, int master);

}  // namespace kor
