// The program's allocator: the C library's, with every failure given its outcome. Defined in
// the program itself, it serves the libraries too (curses, the C and C++ libraries), which
// would otherwise go on with a null pointer or end the program in their own way.
#include <cerrno>
#include <cstddef>

#include "sys/out_of_memory.h"

// The C library's own names for its allocator.
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
}
// NOLINTEND(bugprone-reserved-identifier)

namespace {

// A request of no bytes may get no block; only a null for bytes asked is a shortage.
void* Checked(void* block, std::size_t size) {
  if (block == nullptr && size > 0 && !kor::ShortageIsAResult::Now()) kor::EndForWantOfMemory();
  return block;
}

bool IsPowerOfTwo(std::size_t value) {
  return value != 0 && (value & (value - 1)) == 0;
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) {
  return Checked(__libc_malloc(size), size);
}

void* calloc(std::size_t count, std::size_t size) {
  return Checked(__libc_calloc(count, size), count * size);
}

void* realloc(void* block, std::size_t size) {
  return Checked(__libc_realloc(block, size), size);
}

void* memalign(std::size_t alignment, std::size_t size) {
  return Checked(__libc_memalign(alignment, size), size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
  return memalign(alignment, size);
}

int posix_memalign(void** block, std::size_t alignment, std::size_t size) {
  if (!IsPowerOfTwo(alignment) || alignment % sizeof(void*) != 0) return EINVAL;
  void* const got = memalign(alignment, size);
  if (got == nullptr && size > 0) return ENOMEM;
  *block = got;
  return 0;
}

void* valloc(std::size_t size) {
  return Checked(__libc_valloc(size), size);
}

void* pvalloc(std::size_t size) {
  return Checked(__libc_pvalloc(size), size);
}

}  // extern "C"
