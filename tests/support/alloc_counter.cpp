// Replaces the global operator new and delete (all forms) for the test
// executable that links it. Nothing here allocates: the log is a fixed array, copied into
// a Report only after the recording has stopped.
#include "alloc_counter.h"

#include <cstdlib>
#include <new>

#ifdef _WIN32
#include <malloc.h>
#endif

namespace {

// Enough for a window's event processing, not only for the automaton.
constexpr std::size_t kLogSize = std::size_t{1} << 16;

struct Log {
  bool active = false;
  bool overflowed = false;
  std::size_t allocations = 0;
  std::size_t releases = 0;
  alloc_counter::Block allocated[kLogSize] = {};
  const void* released[kLogSize] = {};
};

Log log;  // zero-initialised before any dynamic initialisation runs

void NoteAllocation(const void* p, std::size_t size) {
  if (!log.active) return;
  if (log.allocations < kLogSize) {
    log.allocated[log.allocations] = {p, size};
  } else {
    log.overflowed = true;
  }
  ++log.allocations;
}

void NoteRelease(const void* p) {
  if (!log.active || p == nullptr) return;
  if (log.releases < kLogSize) {
    log.released[log.releases] = p;
  } else {
    log.overflowed = true;
  }
  ++log.releases;
}

void* Allocate(std::size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);  // NOLINT(cppcoreguidelines-no-malloc)
  if (p == nullptr) throw std::bad_alloc();
  NoteAllocation(p, size);
  return p;
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  const auto a = static_cast<std::size_t>(alignment);
  const std::size_t rounded = (size == 0 ? a : (size + a - 1) / a * a);
#ifdef _WIN32
  // Windows' C run time has no aligned_alloc; its aligned blocks come from
  // _aligned_malloc and must go back through _aligned_free.
  void* p = _aligned_malloc(rounded, a);
#else
  void* p = std::aligned_alloc(a, rounded);  // NOLINT(cppcoreguidelines-no-malloc)
#endif
  if (p == nullptr) throw std::bad_alloc();
  NoteAllocation(p, size);
  return p;
}

void Release(void* p) noexcept {
  NoteRelease(p);
  std::free(p);  // NOLINT(cppcoreguidelines-no-malloc)
}

void ReleaseAligned(void* p) noexcept {
#ifdef _WIN32
  NoteRelease(p);
  _aligned_free(p);
#else
  Release(p);
#endif
}

}  // namespace

namespace alloc_counter {

Recording::Recording() {
  log.allocations = 0;
  log.releases = 0;
  log.overflowed = false;
  log.active = true;
}

Recording::~Recording() { log.active = false; }

Report Recording::Stop() {
  Report report;
  if (!m_running) return report;
  m_running = false;
  log.active = false;
  const std::size_t allocations = log.allocations < kLogSize ? log.allocations : kLogSize;
  const std::size_t releases = log.releases < kLogSize ? log.releases : kLogSize;
  report.allocations.assign(log.allocated, log.allocated + allocations);
  report.releases.assign(log.released, log.released + releases);
  report.overflowed = log.overflowed;
  return report;
}

}  // namespace alloc_counter

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t& /*tag*/) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& /*tag*/) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return AllocateAligned(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment,
                   const std::nothrow_t& /*tag*/) noexcept {
  try {
    return AllocateAligned(size, alignment);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, std::align_val_t alignment,
                     const std::nothrow_t& /*tag*/) noexcept {
  try {
    return AllocateAligned(size, alignment);
  } catch (...) {
    return nullptr;
  }
}

void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t /*size*/) noexcept { Release(p); }
void operator delete[](void* p, std::size_t /*size*/) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t& /*tag*/) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t& /*tag*/) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t /*alignment*/) noexcept { ReleaseAligned(p); }
void operator delete[](void* p, std::align_val_t /*alignment*/) noexcept { ReleaseAligned(p); }
void operator delete(void* p, std::size_t /*size*/, std::align_val_t /*alignment*/) noexcept {
  ReleaseAligned(p);
}
void operator delete[](void* p, std::size_t /*size*/, std::align_val_t /*alignment*/) noexcept {
  ReleaseAligned(p);
}
void operator delete(void* p, std::align_val_t /*alignment*/,
                     const std::nothrow_t& /*tag*/) noexcept {
  ReleaseAligned(p);
}
void operator delete[](void* p, std::align_val_t /*alignment*/,
                       const std::nothrow_t& /*tag*/) noexcept {
  ReleaseAligned(p);
}
