#include "intervaltimer.h"

IntervalTimer::IntervalTimer(int intervalMs, QObject* parent)
    : QObject(parent), m_interval(intervalMs) {
  // Windows' precise timers post one event per period from a worker thread,
  // which bursts after a slow handler; its coarse timer coalesces like a
  // classic window timer. Elsewhere the precise timer re-anchors after a late
  // tick and keeps the period exact.
#ifdef Q_OS_WIN
  m_timer.setTimerType(Qt::CoarseTimer);
#else
  m_timer.setTimerType(Qt::PreciseTimer);
#endif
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
