/*
 * Counts how often each node of the two rings starting at XA and YA is freed, by replacing the
 * global new and delete. Arming walks both rings and stores the node addresses; from then until
 * disarming, each delete and new looks its address up in that table. The rings must therefore be
 * linked before arming, and the counts stay readable until the next arming.
 */
#include "ringtracker.h"

#include <cstdlib>
#include <new>

#include "unitvorla.h"

namespace {

// Plain arrays, so noting a free never allocates.
constexpr int kMaxWatched = unitvorla::Spalten + unitvorla::Zeilen;
std::uintptr_t g_watched[kMaxWatched];
int g_frees[kMaxWatched];
bool g_reused[kMaxWatched];  // handed out again after a free: no longer a node
int g_count = 0;
bool g_armed = false;

}  // namespace

// A node deleted twice with no reuse in between counts 2; once its address has been handed out
// again, later frees belong to the new owner and are skipped.
void ringTrackerNoteFree(std::uintptr_t address) {
  if (!g_armed || address == 0) return;
  for (int i = 0; i < g_count; ++i)
    if (g_watched[i] == address && !g_reused[i]) ++g_frees[i];
}

void ringTrackerNoteAllocation(std::uintptr_t address) {
  if (!g_armed) return;
  for (int i = 0; i < g_count; ++i)
    if (g_watched[i] == address) g_reused[i] = true;
}

void RingTracker::armForRings() {
  g_count = 0;
  for (unitvorla::Zahl head : {unitvorla::XA, unitvorla::YA}) {
    unitvorla::Zahl node = head;
    // The body runs before the test, so a ring holding only its head still records that head.
    do {
      g_watched[g_count] = reinterpret_cast<std::uintptr_t>(node);  // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast)
      g_frees[g_count] = 0;
      g_reused[g_count] = false;
      ++g_count;
      node = node->N;
    } while (node != head && g_count < kMaxWatched);
  }
  g_armed = true;
}

void RingTracker::disarm() { g_armed = false; }

// The map allocates through the replaced operator new, so while armed this call can itself mark a
// freed node's address as reused.
std::map<std::uintptr_t, int> RingTracker::frees() {
  std::map<std::uintptr_t, int> result;
  for (int i = 0; i < g_count; ++i) result[g_watched[i]] = g_frees[i];
  return result;
}

std::size_t RingTracker::watchedCount() { return static_cast<std::size_t>(g_count); }

// The replaced global allocation functions: malloc-based, noting frees.
// NOLINTBEGIN(cppcoreguidelines-no-malloc,cppcoreguidelines-pro-type-reinterpret-cast)
void* operator new(std::size_t size) {
  // malloc(0) may return null, which would be mistaken for running out of memory.
  if (void* p = std::malloc(size == 0 ? 1 : size)) {
    ringTrackerNoteAllocation(reinterpret_cast<std::uintptr_t>(p));
    return p;
  }
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept {
  // Noted before the release, while no other allocation can yet receive this address.
  ringTrackerNoteFree(reinterpret_cast<std::uintptr_t>(p));
  std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t /*size*/) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t /*size*/) noexcept { operator delete(p); }
// NOLINTEND(cppcoreguidelines-no-malloc,cppcoreguidelines-pro-type-reinterpret-cast)
