/*
 * Calls a handler at a fixed period through a browser interval, whose id doubles as the enabled
 * state.
 */
#include "intervaltimer.h"

#include <emscripten/eventloop.h>

IntervalTimer::IntervalTimer(int intervalMs, Control* owner)
    : Control(owner, nullptr), m_intervalMs(intervalMs) {
  setEnabled(true);
}

IntervalTimer::~IntervalTimer() { setEnabled(false); }

void IntervalTimer::setEnabled(bool enabled) {
  // A second interval would overwrite the first one's id, which could then never be cleared.
  if (enabled == isEnabled()) return;
  if (enabled) {
    m_interval = emscripten_set_interval(&IntervalTimer::tick, m_intervalMs, this);
  } else {
    // A tick that is due goes with the interval.
    emscripten_clear_interval(m_interval);
    m_interval = 0;
  }
}

void IntervalTimer::tick(void* timer) {
  auto* self = static_cast<IntervalTimer*>(timer);
  if (!self->isSilenced() && self->m_onTimer) self->m_onTimer();
}
