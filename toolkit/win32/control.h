#ifndef VORLA_TOOLKIT_WIN32_CONTROL_H
#define VORLA_TOOLKIT_WIN32_CONTROL_H

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/core/geometry.h"
#include "toolkit/core/input.h"

// What a form owns: its controls and its timers. Owned by the component it
// was created with, which deletes it.
class Component {
 public:
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  Component(Component&&) = delete;
  Component& operator=(Component&&) = delete;

  const std::string& name() const { return m_name; }
  // Whether events no longer reach this component's handlers, as once its
  // form has closed or is being deleted (Qt: its signals are blocked).
  bool isSilenced() const { return m_silenced; }

 protected:
  explicit Component(Component* owner);
  // Silences this component and everything it owns, for good.
  void silence();

 private:
  friend void setName(Component* component, const char* name);
  std::string m_name;
  std::vector<std::unique_ptr<Component>> m_owned;
  bool m_silenced = false;
};

// A component with a window of its own, a child of its parent's window.
class Control : public Component {
 public:
  ~Control() override;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  Control(Control&&) = delete;
  Control& operator=(Control&&) = delete;

  // The control's window; null once the window is gone.
  HWND handle() const { return m_hwnd; }
  Control* parent() const { return m_parent; }
  // The control whose window is hwnd, if it is one of ours.
  static Control* fromHandle(HWND hwnd);
  // The whole scale its form is shown at: each pixel of the layout is
  // scale x scale pixels on the screen.
  virtual int scale() const { return m_parent != nullptr ? m_parent->scale() : 1; }
  // Lays the control out again at its form's scale, which has changed.
  virtual void scaleChanged();

 protected:
  explicit Control(Control* parent);
  // Creates the window; a control calls it once in its constructor.
  void createWindow(DWORD exStyle, const wchar_t* windowClass, DWORD style);
  // Window procedures of our own classes: the message goes to the
  // control's handleMessage once the window knows its control.
  static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // A notification code (BN_CLICKED, ...) this control sent its parent.
  virtual void notified(WORD /*code*/) {}
  // Registers a window class of ours once, with windowProc and the class
  // styles style; returns its name.
  static const wchar_t* registerClass(const wchar_t* name, HBRUSH background, HICON icon,
                                      UINT style = 0);
  // For a window of a system class, whose messages never pass windowProc:
  // it has had its WM_NCDESTROY.
  void windowDestroyed() { m_hwnd = nullptr; }

 private:
  friend void setBounds(Control* control, const toolkit::Rect& bounds);
  Control* m_parent;
  HWND m_hwnd = nullptr;
  toolkit::Rect m_bounds;  // in the layout's own pixels
};

void setName(Component* component, const char* name);
// Registers a window class of ours once, with the class styles style;
// returns its name.
const wchar_t* registerWindowClass(const wchar_t* name, WNDPROC windowProc, HBRUSH background,
                                   HICON icon, UINT style = 0);
// Places control in its parent's client area; bounds are in the layout's
// own pixels, each scale() pixels on the screen.
void setBounds(Control* control, const toolkit::Rect& bounds);
// r with every coordinate times scale.
toolkit::Rect scaled(const toolkit::Rect& r, int scale);
// The dialog font of the layout (8 points at 96 dpi) for a whole scale,
// whatever dots per inch the system names. The caller deletes it.
HFONT createDialogFont(int scale);
// Draws DrawEdge's edge (BF_RECT) of rings pixels' width around rect as it
// looks at scale 1, each of its pixels scale x scale on the screen; what
// lies inside the rings is left alone.
void drawScaledEdge(HDC dc, const RECT& rect, UINT edge, int rings, int scale);

// UTF-8 to the UTF-16 of the W functions, and back.
std::wstring toWide(std::string_view utf8);
std::string toUtf8(std::wstring_view wide);
RECT toRECT(const toolkit::Rect& r);
toolkit::Key toKey(WPARAM virtualKey);
// The modifiers held now, for the message being handled.
toolkit::Modifiers heldModifiers();
// A mouse message's point, in the client coordinates of its window.
toolkit::Point pointOf(LPARAM lParam);

#endif  // VORLA_TOOLKIT_WIN32_CONTROL_H
