// DOS error numbers, the numbers the program reports file failures in: the operating
// system's errno values translated to their DOS counterparts, plus the run-time library's
// own 100 and 101.
#pragma once

#include <string_view>

namespace kor {

constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kAccessDenied = 5;
constexpr int kDiskReadError = 100;   // the file is shorter than the record read from it
constexpr int kDiskWriteError = 101;  // the disk took fewer bytes than were written
// Stands for every errno without a DOS counterpart; no DOS or run-time library error uses it.
constexpr int kUnmappedOsError = 199;

int DosErrorFromErrno(int errnoValue);
// A short English text for a number of the table; "Unknown error" for any other.
std::string_view DosErrorText(int dosError);

}  // namespace kor
