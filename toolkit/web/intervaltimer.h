#ifndef VORLA_TOOLKIT_WEB_INTERVALTIMER_H
#define VORLA_TOOLKIT_WEB_INTERVALTIMER_H

#include <functional>

#include "control.h"

// A periodic timer of the page: the browser's setInterval, so its ticks come
// through the event loop, at most one pending. Enabled from construction.
// Enabling an enabled timer keeps its period; enabling a disabled one starts
// a new period; disabling drops a tick that is due. Silenced, it ticks
// without a word.
class IntervalTimer : public Control {
 public:
  IntervalTimer(int intervalMs, Control* owner);
  ~IntervalTimer() override;
  IntervalTimer(const IntervalTimer&) = delete;
  IntervalTimer& operator=(const IntervalTimer&) = delete;
  IntervalTimer(IntervalTimer&&) = delete;
  IntervalTimer& operator=(IntervalTimer&&) = delete;

  bool isEnabled() const { return m_interval != 0; }
  void setEnabled(bool enabled);
  void setOnTimer(std::function<void()> handler) { m_onTimer = std::move(handler); }

 private:
  static void tick(void* timer);

  int m_intervalMs;
  long m_interval = 0;  // the running period's setInterval id; 0 while disabled
  std::function<void()> m_onTimer;
};

#endif  // VORLA_TOOLKIT_WEB_INTERVALTIMER_H
