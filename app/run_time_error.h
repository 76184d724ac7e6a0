// The run-time error report of a file the program cannot do without: one line on the console,
// then the program ends with the error number as its exit code.
#pragma once

#include <string_view>

namespace kor {

// code is a DOS error number (sys/dos_error.h). The full screen, if up, is taken down first so
// that the line lands on the console.
[[noreturn]] void StopOnFileError(int code, std::string_view fileName);

}  // namespace kor
