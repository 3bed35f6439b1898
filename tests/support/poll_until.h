// Waiting for something the tests cannot be told about, such as a picture on
// the screen or a window being mapped: ask again every few milliseconds.
#ifndef VORLA_TESTS_SUPPORT_POLL_UNTIL_H
#define VORLA_TESTS_SUPPORT_POLL_UNTIL_H

#include <QDeadlineTimer>

#include <chrono>
#include <thread>

namespace x11_test {

// Asks `done` until it returns true (then true) or the deadline passes (then
// false). It is asked at least once, and once more after the deadline if the
// last pause ran past it.
template <typename Predicate>
bool pollUntil(const QDeadlineTimer& deadline, Predicate&& done,
               std::chrono::milliseconds interval = std::chrono::milliseconds(5)) {
  while (true) {
    const bool expired = deadline.hasExpired();
    if (done()) return true;
    if (expired) return false;
    std::this_thread::sleep_for(interval);
  }
}

}  // namespace x11_test

#endif
