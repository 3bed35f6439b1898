#ifndef VORLA_TOOLKIT_INTERVALTIMER_H
#define VORLA_TOOLKIT_INTERVALTIMER_H

#include <QObject>
#include <QTimer>
#include <functional>

// A periodic timer with an enabled flag, as form components have it:
// enabled from construction on, enabling an enabled timer keeps its running
// period, disabling drops a tick that is due, enabling again starts a fresh
// period. Ticks arrive through the event loop only, at most one pending.
class IntervalTimer : public QObject {
  Q_OBJECT

 public:
  explicit IntervalTimer(int intervalMs, QObject* parent = nullptr);

  int interval() const { return m_interval; }
  void setInterval(int ms);
  bool isEnabled() const { return m_enabled; }
  void setEnabled(bool enabled);
  // Whether the clock is counting: enabled with a positive interval.
  bool isCounting() const { return m_timer.isActive(); }
  // Milliseconds until the next tick is due, or -1 while not counting.
  int remainingTime() const { return m_timer.remainingTime(); }
  void setOnTimer(std::function<void()> handler);

 signals:
  void onTimer();

 private:
  void restart();

  QTimer m_timer;
  int m_interval;
  bool m_enabled = true;
};

#endif  // VORLA_TOOLKIT_INTERVALTIMER_H
