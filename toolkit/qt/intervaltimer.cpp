#include "intervaltimer.h"

IntervalTimer::IntervalTimer(int intervalMs, QObject* parent)
    : QObject(parent), m_interval(intervalMs) {
  // The precise timer keeps the period exact, and after a late tick it
  // comes once at once and then a whole period later, not in a burst.
  m_timer.setTimerType(Qt::PreciseTimer);
  connect(&m_timer, &QTimer::timeout, this, &IntervalTimer::onTimer);
  restart();
}

void IntervalTimer::setInterval(int ms) {
  if (ms == m_interval) return;
  m_interval = ms;
  restart();
}

void IntervalTimer::setEnabled(bool enabled) {
  if (enabled == m_enabled) return;  // QTimer::start() would restart the period
  m_enabled = enabled;
  restart();
}

void IntervalTimer::setOnTimer(std::function<void()> handler) {
  connect(this, &IntervalTimer::onTimer, this, std::move(handler));
}

void IntervalTimer::restart() {
  m_timer.stop();
  if (m_enabled && m_interval > 0) m_timer.start(m_interval);
}
