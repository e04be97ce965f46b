#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// glibc's own entry points: the counting functions below replace the public names in this
// executable and pass the work on to these.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);
}

namespace {
std::atomic<bool> counting{false};
std::atomic<std::uint64_t> news{0};
std::atomic<std::uint64_t> mallocs{0};

inline void Count(std::atomic<std::uint64_t>& counter) {
    if (counting.load(std::memory_order_relaxed)) counter.fetch_add(1, std::memory_order_relaxed);
}

void* New(std::size_t size) {
    Count(news);
    void* p = __libc_malloc(size == 0 ? 1 : size);
    if (!p) throw std::bad_alloc();
    return p;
}

void* NewAligned(std::size_t size, std::align_val_t align) {
    Count(news);
    void* p = __libc_memalign(static_cast<std::size_t>(align), size == 0 ? 1 : size);
    if (!p) throw std::bad_alloc();
    return p;
}
}  // namespace

extern "C" {
void* malloc(std::size_t size) {
    Count(mallocs);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    Count(mallocs);
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
    Count(mallocs);
    return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
    Count(mallocs);
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    Count(mallocs);
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    Count(mallocs);
    void* p = __libc_memalign(alignment, size);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}
void free(void* p) { __libc_free(p); }
}

void* operator new(std::size_t size) { return New(size); }
void* operator new[](std::size_t size) { return New(size); }
void* operator new(std::size_t size, std::align_val_t align) { return NewAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return NewAligned(size, align); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Count(news);
    return __libc_malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    Count(news);
    return __libc_malloc(size == 0 ? 1 : size);
}
void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete[](void* p) noexcept { __libc_free(p); }
void operator delete(void* p, std::size_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::size_t) noexcept { __libc_free(p); }
void operator delete(void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { __libc_free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { __libc_free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { __libc_free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { __libc_free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { __libc_free(p); }

namespace karvel::bench {

void StartCountingAllocations() {
    news.store(0);
    mallocs.store(0);
    counting.store(true);
}

AllocationCount StopCountingAllocations() {
    counting.store(false);
    return {news.load(), mallocs.load()};
}

}  // namespace karvel::bench
