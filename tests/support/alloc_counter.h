// Counts heap allocations of the whole test program, on every thread: those of the C++
// allocation operators and, outside AddressSanitizer builds, those of the C allocator too
// (malloc, calloc, realloc and the aligned forms, which the libraries' own temporaries go
// through). Include it in exactly one source of a test program of its own, since it replaces
// those functions.
//
// The sanitizer owns malloc in its builds and cannot be interposed there, so such builds
// count the C++ operators alone in HeapAllocations too; the release build counts both.
//
// Once FindDriverCode has found the GL driver, the C allocations it makes itself (called from
// its own code) are also counted apart, so that a test can hold everything else to nothing.
#pragma once

#include <link.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define FIELDSHOT_COUNTS_C_ALLOCATIONS 0
#else
#define FIELDSHOT_COUNTS_C_ALLOCATIONS 1
#endif

namespace test {
inline std::atomic<long> g_allocations{0}, g_c_allocations{0}, g_driver_allocations{0};
inline thread_local long t_heap_allocations = 0, t_driver_allocations = 0;
// Allocations through the C++ operators so far.
inline long Allocations() { return g_allocations.load(std::memory_order_relaxed); }
// Every allocation so far: the C++ operators' and, where counted, the C allocator's.
inline long HeapAllocations() {
  return Allocations() + g_c_allocations.load(std::memory_order_relaxed);
}
// The same, by the calling thread alone.
inline long ThreadHeapAllocations() { return t_heap_allocations; }
constexpr bool kCountsCAllocations = FIELDSHOT_COUNTS_C_ALLOCATIONS;

// The GL driver's code in memory: the executable segments of its shared objects.
struct CodeRange {
  std::uintptr_t begin, end;
};
constexpr int kMaxDriverRanges = 8;
inline CodeRange g_driver_code[kMaxDriverRanges];
inline std::atomic<int> g_driver_ranges{0};

inline bool InDriver(const void* caller) {
  const auto at = reinterpret_cast<std::uintptr_t>(caller);
  for (int i = 0, n = g_driver_ranges.load(std::memory_order_acquire); i < n; ++i)
    if (at >= g_driver_code[i].begin && at < g_driver_code[i].end) return true;
  return false;
}

// One C allocation, called from `caller`.
inline void CountC(const void* caller) {
  ++g_c_allocations, ++t_heap_allocations;
  if (InDriver(caller)) ++g_driver_allocations, ++t_driver_allocations;
}

// Looks for the GL driver among the loaded objects (Mesa's DRI driver and its gallium core,
// loaded with the first accelerated renderer); false when none is loaded. Call it before
// counting starts, from one thread.
inline bool FindDriverCode() {
  int n = 0;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* count) {
        int& found = *static_cast<int*>(count);
        const char* name = info->dlpi_name ? info->dlpi_name : "";
        if (!std::strstr(name, "_dri.so") && !std::strstr(name, "libgallium")) return 0;
        for (int i = 0; i < info->dlpi_phnum && found < kMaxDriverRanges; ++i) {
          const ElfW(Phdr)& segment = info->dlpi_phdr[i];
          if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X)) continue;
          const std::uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
          g_driver_code[found++] = {begin, begin + segment.p_memsz};
        }
        return 0;
      },
      &n);
  g_driver_ranges.store(n, std::memory_order_release);
  return n > 0;
}

// Counts none apart any more: the driver may be unloaded with its renderer.
inline void ForgetDriverCode() { g_driver_ranges.store(0, std::memory_order_release); }

// The GL driver's own C allocations so far, on every thread and on the calling one.
inline long DriverAllocations() { return g_driver_allocations.load(std::memory_order_relaxed); }
inline long ThreadDriverAllocations() { return t_driver_allocations; }
}  // namespace test

#if FIELDSHOT_COUNTS_C_ALLOCATIONS
// glibc's own entry points: the replacements below count and hand over to them.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t n) noexcept {
  test::CountC(__builtin_return_address(0));
  return __libc_malloc(n);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
  test::CountC(__builtin_return_address(0));
  return __libc_calloc(count, size);
}
// Shrinking or freeing through realloc is no allocation.
void* realloc(void* p, std::size_t n) noexcept {
  if (n > 0) test::CountC(__builtin_return_address(0));
  return __libc_realloc(p, n);
}
void* aligned_alloc(std::size_t align, std::size_t n) noexcept {
  test::CountC(__builtin_return_address(0));
  return __libc_memalign(align, n);
}
void* memalign(std::size_t align, std::size_t n) noexcept {
  test::CountC(__builtin_return_address(0));
  return __libc_memalign(align, n);
}
int posix_memalign(void** out, std::size_t align, std::size_t n) noexcept {
  test::CountC(__builtin_return_address(0));
  void* p = __libc_memalign(align, n);
  if (!p) return 12;  // ENOMEM
  *out = p;
  return 0;
}
void free(void* p) noexcept { __libc_free(p); }
}

namespace test {
// The C++ operators' own memory, not counted again as the C allocator's.
inline void* RawAllocate(std::size_t n) { return __libc_malloc(n); }
inline void* RawAllocateAligned(std::size_t align, std::size_t n) {
  return __libc_memalign(align, n);
}
inline void RawFree(void* p) { __libc_free(p); }
}  // namespace test
#else
namespace test {
inline void* RawAllocate(std::size_t n) { return std::malloc(n); }
inline void* RawAllocateAligned(std::size_t align, std::size_t n) {
  return std::aligned_alloc(align, (n + align - 1) / align * align);
}
inline void RawFree(void* p) { std::free(p); }
}  // namespace test
#endif

void* operator new(std::size_t n) {
  ++test::g_allocations, ++test::t_heap_allocations;
  if (void* p = test::RawAllocate(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  ++test::g_allocations, ++test::t_heap_allocations;
  return test::RawAllocate(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void* operator new(std::size_t n, std::align_val_t a) {
  ++test::g_allocations, ++test::t_heap_allocations;
  if (void* p = test::RawAllocateAligned(std::size_t(a), n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
// Every form above allocates from the C heap, so one release serves them all; the compiler
// cannot see that once a new and a delete meet in one inlined body.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { test::RawFree(p); }
void operator delete[](void* p) noexcept { test::RawFree(p); }
void operator delete(void* p, std::size_t) noexcept { test::RawFree(p); }
void operator delete[](void* p, std::size_t) noexcept { test::RawFree(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { test::RawFree(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { test::RawFree(p); }
void operator delete(void* p, std::align_val_t) noexcept { test::RawFree(p); }
void operator delete[](void* p, std::align_val_t) noexcept { test::RawFree(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { test::RawFree(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { test::RawFree(p); }
#pragma GCC diagnostic pop
