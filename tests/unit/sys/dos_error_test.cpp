/*
 * Checks the translation from errno to DOS error numbers, and from those numbers to texts. One
 * table of pairs drives the forward check and also shows that the number given to unlisted errno
 * values collides with no listed one.
 */
#include "sys/dos_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string_view>

namespace kor {
namespace {

struct Mapping {
  int errnoValue;
  int dosError;
};

// Several errno values may share a number, as ENOTDIR, ENAMETOOLONG and ELOOP share 3, so the
// mapping cannot be reversed.
constexpr Mapping kMapped[] = {
    {ENOENT, 2}, {ENOTDIR, 3}, {ENAMETOOLONG, 3}, {ELOOP, 3},   {EMFILE, 4},
    {ENFILE, 4}, {EACCES, 5},  {EPERM, 5},        {EISDIR, 5},  {EBADF, 6},
    {ENOMEM, 8}, {E2BIG, 10},  {ENOEXEC, 11},     {EXDEV, 17},  {EROFS, 19},
    {EIO, 31},   {ENOSPC, 39}, {EDQUOT, 39},      {EEXIST, 80},
};

TEST(DosErrorTest, EachMappedErrnoGivesItsDosNumberWithAText) {
  for (const Mapping& mapping : kMapped) {
    SCOPED_TRACE(mapping.errnoValue);
    EXPECT_EQ(DosErrorFromErrno(mapping.errnoValue), mapping.dosError);
    // A number without a text of its own yields this fallback instead of a failure, so a new
    // mapping needs a new text too.
    EXPECT_NE(DosErrorText(mapping.dosError), "Unknown error");
  }
}

// Linux numbers EIO 5, which to DOS is access denied.
TEST(DosErrorTest, IoErrorIsGeneralFailureNotAccessDenied) {
  EXPECT_EQ(DosErrorFromErrno(EIO), 31);
  EXPECT_EQ(DosErrorText(DosErrorFromErrno(EIO)), "General failure");
}

// 0 included: a failure with errno unset must not read as success.
TEST(DosErrorTest, EveryOtherErrnoGivesTheOneOutsideNumber) {
  for (const int errnoValue : {0, EINVAL, EAGAIN, EINTR, ESPIPE, EBUSY, ETXTBSY, EFBIG, 4000}) {
    SCOPED_TRACE(errnoValue);
    EXPECT_EQ(DosErrorFromErrno(errnoValue), kUnmappedOsError);
  }
  for (const Mapping& mapping : kMapped) EXPECT_NE(mapping.dosError, kUnmappedOsError);
  EXPECT_NE(kUnmappedOsError, kDiskReadError);
  EXPECT_NE(kUnmappedOsError, kDiskWriteError);
}

TEST(DosErrorTest, NumbersHaveTheirTexts) {
  // The last three rows, 7, 0 and -1, pin the fallback for numbers that have no text, zero and
  // negative ones included.
  const struct {
    int dosError;
    std::string_view text;
  } cases[] = {
      {2, "File not found"},     {3, "Path not found"},
      {5, "Access denied"},      {6, "Invalid handle"},
      {8, "Not enough memory"},  {19, "Disk write-protected"},
      {39, "Disk full"},         {100, "Disk read error"},
      {101, "Disk write error"}, {kUnmappedOsError, "Unexpected operating system error"},
      {7, "Unknown error"},      {0, "Unknown error"},
      {-1, "Unknown error"},
  };
  for (const auto& entry : cases) {
    EXPECT_EQ(DosErrorText(entry.dosError), entry.text) << entry.dosError;
  }
}

}  // namespace
}  // namespace kor
