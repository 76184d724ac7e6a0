// Preloaded into kortools (LD_PRELOAD), it makes one allocation fail, as a machine short of
// memory would. The program's allocator takes its blocks from the C library's __libc_malloc
// family; these stand in front of them, and in front of malloc itself where the program has no
// allocator of its own. KOR_FAIL_ALLOCATION=n fails the n-th call, counted from
// the program's start, with ENOMEM. With KOR_COUNT_ALLOCATIONS=FILE the number of calls is
// written to FILE when the program exits normally. Both variables and the preload are taken
// out of the environment at once, so the programs it starts allocate as they like.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" void __libc_free(void* block);

namespace {

struct Allocator {
  void* (*malloc)(std::size_t) = nullptr;
  void* (*calloc)(std::size_t, std::size_t) = nullptr;
  void* (*realloc)(void*, std::size_t) = nullptr;
  void* (*memalign)(std::size_t, std::size_t) = nullptr;
  void* (*valloc)(std::size_t) = nullptr;
  void* (*pvalloc)(std::size_t) = nullptr;
};

Allocator next;
bool resolving = false;
long calls = 0;
long failAt = 0;
char countFile[PATH_MAX] = {};

// Blocks for the few allocations made while the C library's own functions are looked up:
// never freed, each with its size in front.
alignas(std::max_align_t) char arena[64 * 1024];
std::size_t arenaUsed = 0;
constexpr std::size_t kHeader = alignof(std::max_align_t);

bool InArena(const void* block) {
  const char* const byte = static_cast<const char*>(block);
  return byte >= arena && byte < arena + sizeof arena;
}

void* FromArena(std::size_t size) {
  const std::size_t rounded = (size + kHeader - 1) / kHeader * kHeader;
  if (arenaUsed + kHeader + rounded > sizeof arena) return nullptr;
  char* const block = arena + arenaUsed + kHeader;
  std::memcpy(block - kHeader, &size, sizeof size);
  arenaUsed += kHeader + rounded;
  std::memset(block, 0, size);
  return block;
}

template <typename Function>
void Find(Function& function, const char* name) {
  function = reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

bool Ready() {
  if (next.malloc) return true;
  if (resolving) return false;
  resolving = true;
  Find(next.calloc, "__libc_calloc");
  Find(next.realloc, "__libc_realloc");
  Find(next.memalign, "__libc_memalign");
  Find(next.valloc, "__libc_valloc");
  Find(next.pvalloc, "__libc_pvalloc");
  Find(next.malloc, "__libc_malloc");
  resolving = false;
  return next.malloc != nullptr;
}

bool FailsNow() {
  return ++calls == failAt;
}

void* Failed() {
  errno = ENOMEM;
  return nullptr;
}

__attribute__((constructor)) void ReadTheEnvironment() {
  if (const char* n = std::getenv("KOR_FAIL_ALLOCATION")) failAt = std::strtol(n, nullptr, 10);
  if (const char* file = std::getenv("KOR_COUNT_ALLOCATIONS")) {
    std::strncpy(countFile, file, sizeof countFile - 1);
  }
  unsetenv("KOR_FAIL_ALLOCATION");
  unsetenv("KOR_COUNT_ALLOCATIONS");
  unsetenv("LD_PRELOAD");
}

// Only system calls: the count must not allocate.
__attribute__((destructor)) void WriteTheCount() {
  if (countFile[0] == '\0') return;
  const int fd = open(countFile, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return;
  char digits[32];
  const int length = std::snprintf(digits, sizeof digits, "%ld\n", calls);
  if (write(fd, digits, static_cast<std::size_t>(length)) < 0) {
    // The test reads no count and says so.
  }
  close(fd);
}

}  // namespace

extern "C" {

void* __libc_malloc(std::size_t size) {
  if (FailsNow()) return Failed();
  return Ready() ? next.malloc(size) : FromArena(size);
}

void* __libc_calloc(std::size_t count, std::size_t size) {
  if (FailsNow()) return Failed();
  return Ready() ? next.calloc(count, size) : FromArena(count * size);
}

void* __libc_realloc(void* block, std::size_t size) {
  if (FailsNow()) return Failed();
  if (!Ready()) return nullptr;
  if (!InArena(block)) return next.realloc(block, size);
  std::size_t old = 0;
  std::memcpy(&old, static_cast<char*>(block) - kHeader, sizeof old);
  void* const moved = next.malloc(size);
  if (moved) std::memcpy(moved, block, old < size ? old : size);
  return moved;
}

void* __libc_memalign(std::size_t alignment, std::size_t size) {
  if (FailsNow()) return Failed();
  return Ready() ? next.memalign(alignment, size) : nullptr;
}

void* __libc_valloc(std::size_t size) {
  if (FailsNow()) return Failed();
  return Ready() ? next.valloc(size) : nullptr;
}

void* __libc_pvalloc(std::size_t size) {
  if (FailsNow()) return Failed();
  return Ready() ? next.pvalloc(size) : nullptr;
}

// The same for a program without an allocator of its own, so a test shows what it lacks.
void* malloc(std::size_t size) {
  return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
  return __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size) {
  return __libc_realloc(block, size);
}

void free(void* block) {
  if (!InArena(block)) __libc_free(block);
}

}  // extern "C"
