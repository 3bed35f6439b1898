// Counts what the global operator new and delete of a test executable that
// links this hand out and take back while a Recording is alive, and logs the
// blocks in order. The replacements live in alloc_counter.cpp; they are malloc-based,
// so they also run under AddressSanitizer, which still sees every block.
#ifndef VORLA_TESTS_SUPPORT_ALLOC_COUNTER_H
#define VORLA_TESTS_SUPPORT_ALLOC_COUNTER_H

#include <cstddef>
#include <vector>

namespace alloc_counter {

struct Block {
  const void* address;
  std::size_t size;
};

// What one recording saw, in the order it happened.
struct Report {
  std::vector<Block> allocations;
  std::vector<const void*> releases;  // null pointers are not counted
  bool overflowed = false;            // more events than the log holds
};

// Records every allocation and release from construction to Stop() (or
// destruction). Recordings do not nest.
class Recording {
 public:
  Recording();
  ~Recording();
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;

  // Ends the recording and returns what it saw. Only the first call counts.
  Report Stop();

 private:
  bool m_running = true;
};

}  // namespace alloc_counter

#endif  // VORLA_TESTS_SUPPORT_ALLOC_COUNTER_H
