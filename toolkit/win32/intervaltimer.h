#ifndef VORLA_TOOLKIT_WIN32_INTERVALTIMER_H
#define VORLA_TOOLKIT_WIN32_INTERVALTIMER_H

#include <functional>

#include "control.h"

class DialogForm;

// A periodic timer of the form's thread: SetTimer on the form's window, so
// its ticks are WM_TIMER messages, at most one pending. Enabled from
// construction. Enabling an enabled timer keeps its period; enabling a
// disabled one starts a new period; disabling drops a tick that is due.
class IntervalTimer : public Component {
 public:
  IntervalTimer(int intervalMs, DialogForm* owner);
  ~IntervalTimer() override;
  IntervalTimer(const IntervalTimer&) = delete;
  IntervalTimer& operator=(const IntervalTimer&) = delete;
  IntervalTimer(IntervalTimer&&) = delete;
  IntervalTimer& operator=(IntervalTimer&&) = delete;

  bool enabled() const { return m_id != 0; }
  void setEnabled(bool enabled);
  void setOnTimer(std::function<void()> handler) { m_onTimer = std::move(handler); }

  // The form's WM_TIMER for id.
  void tick(UINT_PTR id);

 private:
  DialogForm* m_form;
  int m_interval;
  UINT_PTR m_id = 0;  // the running period's timer id; 0 while disabled
  std::function<void()> m_onTimer;
};

#endif  // VORLA_TOOLKIT_WIN32_INTERVALTIMER_H
