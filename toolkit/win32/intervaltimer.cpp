#include "intervaltimer.h"

#include "dialogform.h"

IntervalTimer::IntervalTimer(int intervalMs, DialogForm* owner)
    : Component(owner), m_form(owner), m_interval(intervalMs) {
  setEnabled(true);
}

IntervalTimer::~IntervalTimer() { setEnabled(false); }

void IntervalTimer::setEnabled(bool enabled) {
  if (enabled == this->enabled()) return;
  if (enabled) {
    // A new id for every period: a WM_TIMER of an earlier one that is
    // still queued is told apart and dropped.
    m_id = m_form->addTimer(this);
    SetTimer(m_form->handle(), m_id, static_cast<UINT>(m_interval), nullptr);
  } else {
    if (m_form->handle() != nullptr) KillTimer(m_form->handle(), m_id);
    m_form->removeTimer(m_id);
    m_id = 0;
  }
}

void IntervalTimer::tick(UINT_PTR id) {
  if (id == m_id && m_onTimer) m_onTimer();
}
