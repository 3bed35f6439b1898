// A client of the accessibility bus through libatspi, as a screen reader
// is one: finds a program's objects, reads them and listens for events.
// The session bus must carry an accessibility bus (at-spi-bus-launcher).
#ifndef VORLA_TESTS_ACCESSIBILITY_ATSPI_H
#define VORLA_TESTS_ACCESSIBILITY_ATSPI_H

#include <atspi/atspi.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace atspi_test {

// A reference to an accessible object, released with it.
struct Unref {
  void operator()(void* object) const { g_object_unref(object); }
};
using Accessible = std::unique_ptr<AtspiAccessible, Unref>;

// Connects to the accessibility bus once per process; false if it cannot.
bool connect();
// Lets libatspi take in what has arrived (events, replies) for a while.
void pump(std::chrono::milliseconds duration);

// The application whose process is pid, once it shows on the bus.
Accessible application(std::int64_t pid, std::chrono::milliseconds timeout);
// The first object under root, depth first, with the role.
Accessible findRole(AtspiAccessible* root, AtspiRole role);
// The first object under root, depth first, with the role and name.
Accessible findNamed(AtspiAccessible* root, AtspiRole role, const std::string& name);

// Read afresh, not from libatspi's cache.
std::string name(AtspiAccessible* object);
std::string description(AtspiAccessible* object);
AtspiRole role(AtspiAccessible* object);
int indexInParent(AtspiAccessible* object);
// The object's rectangle on the screen: x, y, width, height.
std::optional<AtspiRect> extents(AtspiAccessible* object);
std::vector<std::string> actionNames(AtspiAccessible* object);
bool doAction(AtspiAccessible* object, const std::string& wanted);

// The table's size and cells.
int rows(AtspiAccessible* table);
int columns(AtspiAccessible* table);
Accessible cellAt(AtspiAccessible* table, int row, int column);

// Records the events of one type ("object:state-changed:focused") while
// it lives: for each, the source's index in its parent and its name.
class EventRecorder {
 public:
  struct Event {
    int detail1 = 0;
    int index = -1;
    std::string name;
  };

  explicit EventRecorder(const char* type);
  ~EventRecorder();
  EventRecorder(const EventRecorder&) = delete;
  EventRecorder& operator=(const EventRecorder&) = delete;

  const std::vector<Event>& events() const { return m_events; }
  void clear() { m_events.clear(); }

 private:
  static void heard(AtspiEvent* event, void* self);

  std::string m_type;
  AtspiEventListener* m_listener = nullptr;
  std::vector<Event> m_events;
};

}  // namespace atspi_test

#endif  // VORLA_TESTS_ACCESSIBILITY_ATSPI_H
