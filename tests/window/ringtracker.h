#ifndef VORLA_TESTS_RINGTRACKER_H
#define VORLA_TESTS_RINGTRACKER_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>

// Watches the global operator delete while armed: how often each of a given
// set of addresses was freed before the allocator handed it out again.
class RingTracker {
 public:
  // Arms the tracker for the nodes of both rings as they are now.
  static void armForRings();
  static void disarm();
  // Times each watched node was freed.
  static std::map<std::uintptr_t, int> frees();
  static std::size_t watchedCount();
};

// Called from the replaced operator new and delete.
void ringTrackerNoteAllocation(std::uintptr_t address);
void ringTrackerNoteFree(std::uintptr_t address);

#endif  // VORLA_TESTS_RINGTRACKER_H
