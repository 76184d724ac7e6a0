/*
 * Ends the program with one line made of the error number, the file's name, the DOS error text
 * and, for two codes, a plainer cause.
 */
#include "app/run_time_error.h"

#include <cstdlib>
#include <string>

#include "sys/dos_error.h"
#include "ui/screen/screen.h"

namespace kor {
namespace {

// 100 and 101 say little to an operator on their own.
std::string_view Cause(int code) {
  switch (code) {
    case kDiskReadError:
      return " (file too short)";
    case kDiskWriteError:
      return " (disk full)";
    default:
      return {};
  }
}

}  // namespace

void StopOnFileError(int code, std::string_view fileName) {
  // std::exit does not unwind the stack, so main's backend is not destroyed on the way out and the
  // screen has to be left by hand.
  ScreenLeaveFullScreen();
  TextAttrSet(NormalAttr());
  ConsoleWrite("\xFE Run-time error " + std::to_string(code) + " on " + std::string(fileName) +
               ": " + std::string(DosErrorText(code)) + std::string(Cause(code)));
  ConsoleLineBreak();
  std::exit(code);
}

}  // namespace kor
