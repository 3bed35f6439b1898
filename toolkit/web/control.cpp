#include "control.h"

#include <emscripten/emscripten.h>

#include "dom.h"

toolkit::Modifiers modifiersOf(unsigned flags) {
  return {.shift = (flags & kWebShift) != 0,
          .ctrl = (flags & kWebCtrl) != 0,
          .alt = (flags & kWebAlt) != 0,
          .meta = (flags & kWebMeta) != 0};
}

Control::Control(Control* parent, const char* kind) : m_parent(parent) {
  if (parent != nullptr) parent->m_owned.emplace_back(this);
  if (kind != nullptr)
    m_element = vorla_dom_create(kind, parent != nullptr ? parent->m_element : 0, this);
}

Control::~Control() {
  // The owned components go with their owner; each of them is released
  // from the list first, so none is deleted twice.
  for (auto& child : m_owned) child.reset();
}

bool Control::dispatch(const WebEvent& event) { return !m_silenced && handleEvent(event); }

bool Control::handleEvent(const WebEvent& /*event*/) { return false; }

void Control::silence() {
  m_silenced = true;
  for (const auto& child : m_owned) child->silence();
}

void setName(Control* control, const char* name) {
  control->m_name = name;
  if (control->element() != 0) vorla_dom_set_id(control->element(), name);
}

void setBounds(Control* control, const toolkit::Rect& bounds) {
  vorla_dom_set_bounds(control->element(), bounds.left, bounds.top, bounds.width(),
                       bounds.height());
  control->placed(bounds);
}

// Every event of the page's elements comes in here.
extern "C" EMSCRIPTEN_KEEPALIVE int vorla_web_event(Control* target, int type, int a, int b, int c,
                                                    int d, const char* text) {
  WebEvent event{static_cast<WebEvent::Type>(type), a, b, c, d, text != nullptr ? text : ""};
  return target->dispatch(event) ? 1 : 0;
}
