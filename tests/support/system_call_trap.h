// A system call answered by the test instead of the kernel, in a child process: to see what
// the code under test passes to it and at which moment, and to give the result it gets.
#pragma once

namespace kor::test {

// The handler runs in a signal handler (async-signal-safe calls only); it receives the call's
// first argument and gives its result (a negative errno value for a failure).
using SystemCallAnswer = long (*)(long firstArgument);

// From now on every call of the number is answered by answer, for the rest of the process.
// False when the kernel refuses the filter or the machine is not one this knows the registers
// of.
bool TrapSystemCall(long number, SystemCallAnswer answer);

}  // namespace kor::test
