/*
 * Wraps libatspi's C interface so that references and strings have C++ owners and an error counts
 * as a missing answer. Searches go through one recursive find, which asks for roles and children
 * level by level. Table, action and component calls first fetch that interface from the object and
 * release it again. Events are delivered while the main context runs, which pump takes care of, so
 * a waiting test has to keep pumping.
 */
#include "atspi.h"

#include <QDeadlineTimer>
#include <QtGlobal>

namespace atspi_test {

namespace {

// Takes a string libatspi allocated.
std::string take(gchar* text) {
  // A null answer becomes an empty string, so callers cannot tell a failed read from an empty
  // name.
  std::string s = text != nullptr ? text : "";
  g_free(text);
  return s;
}

// Drops an error libatspi reported; the callers treat the answer as missing.
void drop(GError*& error) {
  if (error != nullptr) g_error_free(error);
  // Back to null because GLib expects an empty error slot at the next call, and the action loops
  // reuse one variable.
  error = nullptr;
}

Accessible child(AtspiAccessible* parent, int index) {
  GError* error = nullptr;
  Accessible c(atspi_accessible_get_child_at_index(parent, index, &error));
  drop(error);
  return c;
}

int childCount(AtspiAccessible* object) {
  GError* error = nullptr;
  const int n = atspi_accessible_get_child_count(object, &error);
  drop(error);
  return n;
}

// Tests root itself before its children, so root can be the result. The searches here pass depth
// 6: root is tested with 6, its children with 5, and objects six levels down with 0, where the
// descent ends.
Accessible find(AtspiAccessible* root, const std::function<bool(AtspiAccessible*)>& wanted,
                int depth) {
  // The extra reference gives the caller one of its own, independent of the one held for root.
  if (wanted(root)) return Accessible(static_cast<AtspiAccessible*>(g_object_ref(root)));
  // The table's cells are not searched: a table is a leaf here.
  if (depth == 0 || role(root) == ATSPI_ROLE_TABLE) return nullptr;
  const int n = childCount(root);
  for (int i = 0; i < n; ++i) {
    Accessible c = child(root, i);
    if (!c) continue;
    if (Accessible found = find(c.get(), wanted, depth - 1)) return found;
  }
  return nullptr;
}

}  // namespace

bool connect() {
  // atspi_init reports a repeated initialisation with a positive number, so every non-negative
  // result counts as connected.
  static const bool connected = atspi_init() >= 0;
  return connected;
}

void pump(std::chrono::milliseconds duration) {
  const QDeadlineTimer deadline(duration.count());
  // Runs at least once, even for a duration of zero. The inner loop handles what is ready without
  // blocking, and the short sleep keeps the wait from using a full processor.
  do {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    g_usleep(2000);
  } while (!deadline.hasExpired());
}

Accessible application(std::int64_t pid, std::chrono::milliseconds timeout) {
  const QDeadlineTimer deadline(timeout.count());
  // The time is checked only between passes over the desktop's children, so the last pass and its
  // pump may run past the timeout, and a timeout of zero looks at nothing.
  while (!deadline.hasExpired()) {
    Accessible desktop(atspi_get_desktop(0));
    const int n = childCount(desktop.get());
    for (int i = 0; i < n; ++i) {
      Accessible app = child(desktop.get(), i);
      if (!app) continue;
      GError* error = nullptr;
      const guint appPid = atspi_accessible_get_process_id(app.get(), &error);
      drop(error);
      if (static_cast<std::int64_t>(appPid) == pid) return app;
    }
    pump(std::chrono::milliseconds(100));
  }
  return nullptr;
}

Accessible findRole(AtspiAccessible* root, AtspiRole r) {
  return find(
      root, [r](AtspiAccessible* o) { return role(o) == r; }, 6);
}

Accessible findNamed(AtspiAccessible* root, AtspiRole r, const std::string& n) {
  // The role is compared first, so the name, which is read afresh from the program, is requested
  // only for objects of the right role.
  return find(
      root, [&](AtspiAccessible* o) { return role(o) == r && name(o) == n; }, 6);
}

std::string name(AtspiAccessible* object) {
  // Without this, an object held across a change could still give its old name, such as "tot"
  // after a toggle made the cell "lebend".
  atspi_accessible_clear_cache(object);
  GError* error = nullptr;
  std::string s = take(atspi_accessible_get_name(object, &error));
  drop(error);
  return s;
}

std::string description(AtspiAccessible* object) {
  atspi_accessible_clear_cache(object);
  GError* error = nullptr;
  std::string s = take(atspi_accessible_get_description(object, &error));
  drop(error);
  return s;
}

AtspiRole role(AtspiAccessible* object) {
  GError* error = nullptr;
  const AtspiRole r = atspi_accessible_get_role(object, &error);
  drop(error);
  return r;
}

int indexInParent(AtspiAccessible* object) {
  GError* error = nullptr;
  const int i = atspi_accessible_get_index_in_parent(object, &error);
  drop(error);
  return i;
}

std::optional<AtspiRect> extents(AtspiAccessible* object) {
  AtspiComponent* component = atspi_accessible_get_component_iface(object);
  if (component == nullptr) return std::nullopt;
  GError* error = nullptr;
  AtspiRect* rect = atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, &error);
  g_object_unref(component);
  drop(error);
  if (rect == nullptr) return std::nullopt;
  // Copied out so that the rectangle libatspi allocated can be freed before returning.
  const AtspiRect r = *rect;
  g_free(rect);
  return r;
}

std::vector<std::string> actionNames(AtspiAccessible* object) {
  std::vector<std::string> names;
  AtspiAction* action = atspi_accessible_get_action_iface(object);
  if (action == nullptr) return names;
  GError* error = nullptr;
  const int n = atspi_action_get_n_actions(action, &error);
  drop(error);
  for (int i = 0; i < n; ++i) {
    names.push_back(take(atspi_action_get_action_name(action, i, &error)));
    drop(error);
  }
  g_object_unref(action);
  return names;
}

// Tries the actions in order until one with the wanted name is carried out. False covers a missing
// action interface, no matching name and an action that was refused.
bool doAction(AtspiAccessible* object, const std::string& wanted) {
  AtspiAction* action = atspi_accessible_get_action_iface(object);
  if (action == nullptr) return false;
  GError* error = nullptr;
  bool done = false;
  const int n = atspi_action_get_n_actions(action, &error);
  drop(error);
  for (int i = 0; i < n && !done; ++i) {
    if (take(atspi_action_get_action_name(action, i, &error)) == wanted) {
      // Empties the slot left by the name query before the action call uses it.
      drop(error);
      done = atspi_action_do_action(action, i, &error) != FALSE;
    }
    drop(error);
  }
  g_object_unref(action);
  return done;
}

int rows(AtspiAccessible* table) {
  AtspiTable* t = atspi_accessible_get_table_iface(table);
  // Keeps an object without a table interface apart from a table with zero rows.
  if (t == nullptr) return -1;
  GError* error = nullptr;
  const int n = atspi_table_get_n_rows(t, &error);
  drop(error);
  g_object_unref(t);
  return n;
}

int columns(AtspiAccessible* table) {
  AtspiTable* t = atspi_accessible_get_table_iface(table);
  if (t == nullptr) return -1;
  GError* error = nullptr;
  const int n = atspi_table_get_n_columns(t, &error);
  drop(error);
  g_object_unref(t);
  return n;
}

// Row and column count from 0 and the row comes first: the cell described as column 12, row 5 is
// cellAt(table, 4, 11).
Accessible cellAt(AtspiAccessible* table, int row, int column) {
  AtspiTable* t = atspi_accessible_get_table_iface(table);
  if (t == nullptr) return nullptr;
  GError* error = nullptr;
  Accessible cell(atspi_table_get_accessible_at(t, row, column, &error));
  drop(error);
  g_object_unref(t);
  return cell;
}

// The listener holds this object's address as its user data, so the recorder must stay where it is
// until the destructor deregisters it. The type is kept because deregistering needs the same
// string.
EventRecorder::EventRecorder(const char* type)
    : m_type(type), m_listener(atspi_event_listener_new(heard, this, nullptr)) {
  GError* error = nullptr;
  atspi_event_listener_register(m_listener, type, &error);
  drop(error);
}

EventRecorder::~EventRecorder() {
  GError* error = nullptr;
  atspi_event_listener_deregister(m_listener, m_type.c_str(), &error);
  drop(error);
  g_object_unref(m_listener);
}

void EventRecorder::heard(AtspiEvent* event, void* self) {
  auto* recorder = static_cast<EventRecorder*>(self);
  // Index and name are asked for when the event is handled, so they show the source as it is then,
  // not as it was when the event was sent.
  recorder->m_events.push_back({event->detail1, indexInParent(event->source), name(event->source)});
  // The callback owns the event it receives and has to free it.
  g_boxed_free(ATSPI_TYPE_EVENT, event);
}

}  // namespace atspi_test
