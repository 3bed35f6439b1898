#include "intervaltimer.h"

IntervalTimer::IntervalTimer(int intervalMs, Component* owner)
    : Component(owner),
      m_window(CreateWindowExW(
          0, registerWindowClass(L"VorlaIntervalTimer", &windowProc, nullptr, nullptr), L"", 0, 0,
          0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr)),
      m_interval(intervalMs) {
  SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  setEnabled(true);
}

IntervalTimer::~IntervalTimer() {
  // Its timers and its queued messages go with the window.
  SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
  DestroyWindow(m_window);
}

void IntervalTimer::setEnabled(bool enabled) {
  if (enabled == isEnabled()) return;
  if (enabled) {
    // A new id for every period: a WM_TIMER of an earlier one that is
    // still queued is told apart and dropped.
    m_period = ++m_lastPeriod;
    SetTimer(m_window, m_period, static_cast<UINT>(m_interval), nullptr);
  } else {
    KillTimer(m_window, m_period);
    m_period = 0;
  }
}

LRESULT CALLBACK IntervalTimer::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      if (auto* timer = reinterpret_cast<IntervalTimer*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)))
        timer->tick(wParam);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

void IntervalTimer::tick(UINT_PTR period) {
  if (period == m_period && m_onTimer && !isSilenced()) m_onTimer();
}
