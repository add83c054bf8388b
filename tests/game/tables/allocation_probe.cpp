#include "allocation_probe.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The program's own operator new and delete, over malloc and free: the sanitizers still see
// every block, and the watch sees every request.

namespace {

// The heap is one per process, so the watch over it is too: the replacement operator new has
// no other place to find it.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables): shared with the process-wide operator new
std::atomic<bool> g_watching{false};
std::atomic<std::size_t> g_ceiling{0};
std::atomic<std::size_t> g_largest{0};
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

void* Allocate(std::size_t size) noexcept {
  if (g_watching.load(std::memory_order_relaxed)) {
    std::size_t seen = g_largest.load(std::memory_order_relaxed);
    while (size > seen && !g_largest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
    }
    if (size > g_ceiling.load(std::memory_order_relaxed)) {
      return nullptr;
    }
  }
  // Below the replacement operator new there is nothing but malloc.
  const std::size_t asked = size == 0 ? 1 : size;
  return std::malloc(asked);  // NOLINT(cppcoreguidelines-no-malloc): this is the allocator RAII stands on
}

void Release(void* p) noexcept {
  std::free(p);  // NOLINT(cppcoreguidelines-no-malloc): gives back what Allocate took from malloc
}

void* AllocateOrThrow(std::size_t size) {
  void* p = Allocate(size);
  if (p == nullptr) {
    throw std::bad_alloc();
  }
  return p;
}

}  // namespace

AllocationWatch::AllocationWatch(std::size_t ceiling) {
  g_ceiling = ceiling;
  g_largest = 0;
  g_watching = true;
}

AllocationWatch::~AllocationWatch() { g_watching = false; }

std::size_t AllocationWatch::Largest() const { return g_largest.load(); }

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t& /*tag*/) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t& /*tag*/) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t /*size*/) noexcept { Release(p); }
void operator delete[](void* p, std::size_t /*size*/) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t& /*tag*/) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t& /*tag*/) noexcept { Release(p); }
