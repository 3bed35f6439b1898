// What the tests that every backend runs need of its event loop. Each
// backend's adapter, event_loop_<backend>.cpp, implements it and provides
// the test program's main.
#ifndef VORLA_TESTS_BACKEND_EVENT_LOOP_H
#define VORLA_TESTS_BACKEND_EVENT_LOOP_H

#include <chrono>

namespace event_loop {

// Handles the events that are pending now, without waiting for more.
void processPending();

// Handles events as they come, for the duration.
void runFor(std::chrono::milliseconds duration);

}  // namespace event_loop

#endif  // VORLA_TESTS_BACKEND_EVENT_LOOP_H
