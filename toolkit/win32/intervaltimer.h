#ifndef VORLA_TOOLKIT_WIN32_INTERVALTIMER_H
#define VORLA_TOOLKIT_WIN32_INTERVALTIMER_H

#include <functional>

#include "control.h"

// A periodic timer of the thread that makes it: SetTimer on a message-only
// window of its own, so its ticks are WM_TIMER messages through the message
// loop, at most one pending. Enabled from construction. Enabling an enabled
// timer keeps its period; enabling a disabled one starts a new period;
// disabling drops a tick that is due. Silenced, it ticks without a word.
class IntervalTimer : public Component {
 public:
  IntervalTimer(int intervalMs, Component* owner);
  ~IntervalTimer() override;
  IntervalTimer(const IntervalTimer&) = delete;
  IntervalTimer& operator=(const IntervalTimer&) = delete;
  IntervalTimer(IntervalTimer&&) = delete;
  IntervalTimer& operator=(IntervalTimer&&) = delete;

  bool isEnabled() const { return m_period != 0; }
  void setEnabled(bool enabled);
  void setOnTimer(std::function<void()> handler) { m_onTimer = std::move(handler); }
  // The message-only window whose WM_TIMER messages are the ticks.
  HWND handle() const { return m_window; }

 private:
  static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  void tick(UINT_PTR period);

  HWND m_window = nullptr;
  int m_interval;
  UINT_PTR m_period = 0;      // the running period's timer id; 0 while disabled
  UINT_PTR m_lastPeriod = 0;  // the last id given to a period
  std::function<void()> m_onTimer;
};

#endif  // VORLA_TOOLKIT_WIN32_INTERVALTIMER_H
