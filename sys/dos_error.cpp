/*
 * Translates errno values to DOS error numbers, and those numbers to text, by searching two small
 * tables. Every number the first step can return has a text in the second table: EROFS gives 19,
 * which reads "Disk write-protected".
 */
#include "sys/dos_error.h"

#include <cerrno>

namespace kor {
namespace {

struct ErrnoMapping {
  int errnoValue;
  int dosError;
};

// Only errors with a true DOS counterpart. EIO is general failure: Linux's number for it is 5,
// which in DOS means access denied.
constexpr ErrnoMapping kErrnoMappings[] = {
    {ENOENT, 2}, {ENOTDIR, 3}, {ENAMETOOLONG, 3}, {ELOOP, 3},   {EMFILE, 4},
    {ENFILE, 4}, {EACCES, 5},  {EPERM, 5},        {EISDIR, 5},  {EBADF, 6},
    {ENOMEM, 8}, {E2BIG, 10},  {ENOEXEC, 11},     {EXDEV, 17},  {EROFS, 19},
    {EIO, 31},   {ENOSPC, 39}, {EDQUOT, 39},      {EEXIST, 80},
};

struct ErrorText {
  int dosError;
  std::string_view text;
};

constexpr ErrorText kErrorTexts[] = {
    {2, "File not found"},
    {3, "Path not found"},
    {4, "Too many open files"},
    {5, "Access denied"},
    {6, "Invalid handle"},
    {8, "Not enough memory"},
    {10, "Invalid environment"},
    {11, "Invalid format"},
    {17, "Not same device"},
    {18, "No more files"},
    {19, "Disk write-protected"},
    {31, "General failure"},
    {39, "Disk full"},
    {80, "File exists"},
    {kDiskReadError, "Disk read error"},
    {kDiskWriteError, "Disk write error"},
    {kUnmappedOsError, "Unexpected operating system error"},
};

}  // namespace

// Call this only after a failure: 0 is not in the table either, so it gives kUnmappedOsError and
// not success. Several errno values share one number, so the result cannot be turned back.
int DosErrorFromErrno(int errnoValue) {
  for (const ErrnoMapping& mapping : kErrnoMappings) {
    if (mapping.errnoValue == errnoValue) return mapping.dosError;
  }
  return kUnmappedOsError;
}

// The views point at string literals, so callers may keep them.
std::string_view DosErrorText(int dosError) {
  for (const ErrorText& entry : kErrorTexts) {
    if (entry.dosError == dosError) return entry.text;
  }
  return "Unknown error";
}

}  // namespace kor
