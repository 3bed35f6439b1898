#ifndef VORLA_TOOLKIT_CORE_GRIDACCESSIBILITY_H
#define VORLA_TOOLKIT_CORE_GRIDACCESSIBILITY_H

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "toolkit/core/geometry.h"
#include "toolkit/core/grid.h"

// What a draw grid is to assistive technology, whatever the platform: a
// table of colCount x rowCount cells, each named and described by the grid's
// owner, that can be toggled as a click toggles it, and the rules for when
// the grid tells of its changes. A backend translates it into its platform's
// interfaces (Qt's accessibility bridge, MSAA, UI Automation).
namespace toolkit {

// A text for cell (col, row), UTF-8.
using CellText = std::function<std::string(int col, int row)>;

// Whether cell (col, row) is checked: its toggle is on.
using CellState = std::function<bool(int col, int row)>;

// What a screen reader reads of the grid, UTF-8, and which cells are
// checked: supplied by its owner, who alone knows what the cells mean. A
// missing text reads as "", a missing state as unchecked.
struct AccessibleGridTexts {
  std::string name;
  std::function<std::string()> description;
  CellText cellName;
  CellText cellDescription;
  CellState cellChecked;

  std::string describe() const { return description ? description() : std::string(); }
  std::string nameOf(Point cell) const {
    return cellName ? cellName(cell.x, cell.y) : std::string();
  }
  std::string descriptionOf(Point cell) const {
    return cellDescription ? cellDescription(cell.x, cell.y) : std::string();
  }
  bool isChecked(Point cell) const { return cellChecked && cellChecked(cell.x, cell.y); }
};

// What a cell's toggle action is called, as a German Windows names it.
inline constexpr const char* kToggleActionName = "Umschalten";

// The cells in reading order, row by row: index row * colCount + col, from 0.
int cellIndex(const GridGeometry& cells, Point cell);
// The cell at index, or none outside 0 .. colCount * rowCount - 1.
std::optional<Point> cellOfIndex(const GridGeometry& cells, int index);

// Where a screen reader steps from a cell; First and Last are the table's
// first and last cell in reading order.
enum class CellStep { Left, Right, Up, Down, First, Last };
// The cell one step from cell, or none past the table's edge (the table
// does not wrap, though the field it shows may).
std::optional<Point> stepFrom(const GridGeometry& cells, Point cell, CellStep step);
// The cell under a client point, or none for a point outside the cells.
std::optional<Point> cellUnder(const GridGeometry& cells, Point client);

// When the grid tells assistive technology of its changes, so that a
// screen reader follows the current cell without being flooded by a running
// animation:
// - the current cell moved with the grid focused: a focus event for it;
// - the grid took the focus: a focus event for the current cell, once the
//   platform has told of the grid's own focus (a zero-delay timer later);
// - a repaint changed cells: one "visible data changed" for the whole table,
//   none when nothing changed;
// - the focused cell's name changed: a name change for it, at most once a
//   second; a change held back is told when the second is up, by a timer,
//   and without another "visible data changed";
// - a cell was toggled through its action: its name change at once.
// The grid calls these only while assistive technology listens.
class GridAnnouncer {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  enum class Timer { FocusEntered, HeldBackName };

  static constexpr std::chrono::milliseconds kAnnounceInterval{1000};

  class Host {
   public:
    virtual bool hasFocus() const = 0;
    virtual Point currentCell() const = 0;
    virtual std::string cellName(Point cell) const = 0;
    // Tell assistive technology: the cell has the focus; its name changed;
    // the table's visible data changed.
    virtual void tellFocus(Point cell) = 0;
    virtual void tellNameChanged(Point cell) = 0;
    virtual void tellVisibleDataChanged() = 0;
    // A one-shot timer that calls timerFired(timer) after delay, from the
    // event loop; starting a running one restarts it.
    virtual void scheduleTimer(Timer timer, std::chrono::milliseconds delay) = 0;
    virtual void cancelTimer(Timer timer) = 0;

    virtual ~Host() = default;

   protected:
    Host() = default;
    Host(const Host&) = default;
    Host(Host&&) = default;
    Host& operator=(const Host&) = default;
    Host& operator=(Host&&) = default;
  };

  // clock gives the time the once-a-second rule counts by.
  explicit GridAnnouncer(Host& host, Clock clock = std::chrono::steady_clock::now)
      : m_host(host), m_clock(std::move(clock)) {}

  // The current cell moved.
  void currentCellMoved();
  // The grid took the keyboard focus.
  void focusEntered();
  // A repaint changed the pixels of some cells.
  void cellsChanged();
  // Cell was selected through its toggle action, as by a click.
  void cellToggled(Point cell);
  // A timer started through the host ran out.
  void timerFired(Timer timer);

 private:
  void announceIfChanged();
  void announceFocusedCell();

  Host& m_host;
  Clock m_clock;
  // The focused cell and the name it was last told with.
  std::optional<Point> m_announcedCell;
  std::string m_announcedName;
  std::optional<std::chrono::steady_clock::time_point> m_lastAnnounced;
  bool m_heldBack = false;
};

}  // namespace toolkit

#endif  // VORLA_TOOLKIT_CORE_GRIDACCESSIBILITY_H
