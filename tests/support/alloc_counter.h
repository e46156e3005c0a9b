// Counts heap allocations of the whole test program, on every thread: those of the C++
// allocation operators and, outside AddressSanitizer builds, those of the C allocator too
// (malloc, calloc, realloc and the aligned forms, which the libraries' own temporaries go
// through). Include it in exactly one source of a test program of its own, since it replaces
// those functions.
//
// The sanitizer owns malloc in its builds and cannot be interposed there, so such builds
// count the C++ operators alone in HeapAllocations too; the release build counts both.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define FIELDSHOT_COUNTS_C_ALLOCATIONS 0
#else
#define FIELDSHOT_COUNTS_C_ALLOCATIONS 1
#endif

namespace test {
inline std::atomic<long> g_allocations{0}, g_c_allocations{0};
inline thread_local long t_heap_allocations = 0;
// Allocations through the C++ operators so far.
inline long Allocations() { return g_allocations.load(std::memory_order_relaxed); }
// Every allocation so far: the C++ operators' and, where counted, the C allocator's.
inline long HeapAllocations() {
  return Allocations() + g_c_allocations.load(std::memory_order_relaxed);
}
// The same, by the calling thread alone.
inline long ThreadHeapAllocations() { return t_heap_allocations; }
constexpr bool kCountsCAllocations = FIELDSHOT_COUNTS_C_ALLOCATIONS;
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
  ++test::g_c_allocations, ++test::t_heap_allocations;
  return __libc_malloc(n);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
  ++test::g_c_allocations, ++test::t_heap_allocations;
  return __libc_calloc(count, size);
}
// Shrinking or freeing through realloc is no allocation.
void* realloc(void* p, std::size_t n) noexcept {
  if (n > 0) ++test::g_c_allocations, ++test::t_heap_allocations;
  return __libc_realloc(p, n);
}
void* aligned_alloc(std::size_t align, std::size_t n) noexcept {
  ++test::g_c_allocations, ++test::t_heap_allocations;
  return __libc_memalign(align, n);
}
void* memalign(std::size_t align, std::size_t n) noexcept {
  ++test::g_c_allocations, ++test::t_heap_allocations;
  return __libc_memalign(align, n);
}
int posix_memalign(void** out, std::size_t align, std::size_t n) noexcept {
  ++test::g_c_allocations, ++test::t_heap_allocations;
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
