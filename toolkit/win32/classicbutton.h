#ifndef VORLA_TOOLKIT_WIN32_CLASSICBUTTON_H
#define VORLA_TOOLKIT_WIN32_CLASSICBUTTON_H

#include <functional>
#include <string>

#include "control.h"
#include "toolkit/core/buttons.h"

// A native push button (BUTTON, BS_PUSHBUTTON) in the dialog font at its
// form's scale.
// Enter and the arrow keys follow toolkit::ButtonKeys, the arrows along the
// buttons among the parent's child windows in tab order; Space is the
// button's own; a click runs the click handler once.
class ClassicButton : public Control {
 public:
  explicit ClassicButton(Control* parent);
  ~ClassicButton() override;
  ClassicButton(const ClassicButton&) = delete;
  ClassicButton& operator=(const ClassicButton&) = delete;
  ClassicButton(ClassicButton&&) = delete;
  ClassicButton& operator=(ClassicButton&&) = delete;

  void setCaption(const char* caption);
  const std::string& caption() const { return m_caption; }
  void setOnClick(std::function<void()> handler) { m_onClick = std::move(handler); }
  // A click, as by the mouse: the click handler, unless silenced.
  void click();
  void scaleChanged() override;

 protected:
  void notified(WORD code) override;

 private:
  static LRESULT CALLBACK subclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR id, DWORD_PTR self);
  LRESULT keyMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void act(toolkit::ButtonAction action);
  void focusSibling(int step);
  void useFontAtScale();

  std::string m_caption;
  std::function<void()> m_onClick;
  toolkit::ButtonKeys m_keys;
  HFONT m_font = nullptr;
};

#endif  // VORLA_TOOLKIT_WIN32_CLASSICBUTTON_H
