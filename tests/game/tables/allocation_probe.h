#pragma once
// Watches the program's heap requests, for tests that hold a reader to what it may reserve:
// while a watch lives it remembers the largest single request and refuses any request above
// its ceiling with std::bad_alloc, as a device with little memory would.

#include <cstddef>

class AllocationWatch {
 public:
  explicit AllocationWatch(std::size_t ceiling);
  ~AllocationWatch();
  AllocationWatch(const AllocationWatch&) = delete;
  AllocationWatch& operator=(const AllocationWatch&) = delete;

  // The largest single request seen since the watch began, refused ones included.
  [[nodiscard]] std::size_t Largest() const;
};
