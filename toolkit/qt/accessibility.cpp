/*
 * Presents the form, panels and grid to assistive technology through Qt's accessibility classes. A
 * factory chooses the interface by class name; the grid's table makes cell interfaces on request,
 * keeps their ids and has Qt delete them when the cell count changes or the table goes. Cells
 * store only a grid pointer and a position, and read the rest from the grid at each call. For
 * changes, DrawGridAccessibility passes the grid's signals and two timers to an announcer, and its
 * tell methods send the matching Qt events.
 */
#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <optional>
#include <vector>

#include "dialogform.h"
#include "drawgrid.h"
#include "panel.h"

namespace {

// The form: a dialog, active while it is the active window.
class FormAccessible : public QAccessibleWidget {
 public:
  explicit FormAccessible(QWidget* form) : QAccessibleWidget(form, QAccessible::Dialog) {}

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.active = widget()->isActiveWindow();
    return s;
  }
};

class GridAccessible;

// One cell of the grid. Made on demand by the table, which owns it.
class CellAccessible : public QAccessibleInterface,
                       public QAccessibleTableCellInterface,
                       public QAccessibleActionInterface {
 public:
  CellAccessible(DrawGrid* grid, int col, int row) : m_grid(grid), m_col(col), m_row(row) {}

  // QAccessibleInterface
  bool isValid() const override { return !m_grid.isNull(); }
  // A cell is no QObject; Qt finds it by the id under which the table registered it.
  QObject* object() const override { return nullptr; }
  // The handle belongs to the top-level window and is null until the native window exists.
  QWindow* window() const override { return m_grid ? m_grid->window()->windowHandle() : nullptr; }
  QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
  QAccessibleInterface* parent() const override { return table(); }
  QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
  QString text(QAccessible::Text t) const override {
    if (!m_grid) return {};
    switch (t) {
      case QAccessible::Name:
        return m_grid->accessibleCellName(m_col, m_row);
      case QAccessible::Description:
        return m_grid->accessibleCellDescription(m_col, m_row);
      default:
        return {};
    }
  }
  void setText(QAccessible::Text /*t*/, const QString& /*text*/) override {}
  QRect rect() const override {
    if (!m_grid) return {};
    // cellRect counts from inside the sunken edge, so the client corner is added before mapping to
    // the screen. With the default cell size, cell (1, 2) starts at (64, 48) there and at (66, 50)
    // in the widget.
    const QRect cell = m_grid->cellRect(m_col, m_row).translated(m_grid->clientRect().topLeft());
    return {m_grid->mapToGlobal(cell.topLeft()), cell.size()};
  }
  QAccessible::Role role() const override { return QAccessible::Cell; }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (!m_grid) {
      s.invalid = true;
      return s;
    }
    s.focusable = true;
    // The widget holds the keyboard focus, not the cell; the current cell stands for it while the
    // grid has it.
    s.focused = m_grid->hasFocus() && m_grid->currentCell() == QPoint(m_col, m_row);
    // Follows the grid alone: a cell lying beyond the client area is not marked invisible.
    s.invisible = !m_grid->isVisible();
    return s;
  }
  // The caller casts the void pointer straight to the requested type, so the step to the right
  // base class has to be made here.
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TableCellInterface)
      return static_cast<QAccessibleTableCellInterface*>(this);
    if (t == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
  }

  // QAccessibleTableCellInterface
  bool isSelected() const override { return false; }
  QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return m_col; }
  int rowIndex() const override { return m_row; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override {
    // Qt hands back the interface it already holds for the grid, or has the factory make one, so a
    // cell need not store its table.
    return m_grid ? QAccessible::queryAccessibleInterface(m_grid) : nullptr;
  }

  // QAccessibleActionInterface
  QStringList actionNames() const override { return {toggleAction()}; }
  void doAction(const QString& actionName) override {
    // Names that actionNames() does not offer are ignored, as is a request after the grid has
    // gone.
    if (!m_grid || actionName != toggleAction()) return;
    m_grid->clickCell(m_col, m_row);
  }
  QStringList keyBindingsForAction(const QString& /*actionName*/) const override { return {}; }

 private:
  // Turns null when the grid is destroyed, so a cell that outlives it gives empty texts and an
  // invalid state.
  QPointer<DrawGrid> m_grid;
  int m_col;
  int m_row;
};

// The grid: a table of colCount x rowCount cells, row by row. Its cells'
// interfaces are made when first asked for and live as long as it does, as
// does what tells of the grid's changes.
class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit GridAccessible(DrawGrid* grid)
      : QAccessibleWidget(grid, QAccessible::Table), m_changes(grid) {}
  // The vector holds ids alone; without this call the cell interfaces would stay behind in Qt's
  // cache.
  ~GridAccessible() override { forgetCells(); }
  // A copy would hold the same ids and delete the same cells a second time.
  GridAccessible(const GridAccessible&) = delete;
  GridAccessible& operator=(const GridAccessible&) = delete;
  GridAccessible(GridAccessible&&) = delete;
  GridAccessible& operator=(GridAccessible&&) = delete;

  DrawGrid* grid() const { return static_cast<DrawGrid*>(widget()); }

  // QAccessibleInterface
  QString text(QAccessible::Text t) const override {
    // Asked of the grid at each call, so the answer cannot lag behind it; other kinds of text come
    // from the base class.
    if (t == QAccessible::Description) return grid()->accessibleDescriptionNow();
    return QAccessibleWidget::text(t);
  }
  int childCount() const override { return grid()->colCount() * grid()->rowCount(); }
  QAccessibleInterface* child(int index) const override {
    const std::optional<toolkit::Point> cell = toolkit::cellOfIndex(grid()->cellGeometry(), index);
    // In the point x is the column and y the row, while cellAt takes the row first. An index
    // without a cell gives null.
    return cell ? cellAt(cell->y, cell->x) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const auto* cell = dynamic_cast<const CellAccessible*>(child);
    // A cell of another grid passes the cast too, so its parent is compared; otherwise it would be
    // given an index in this table.
    if (cell == nullptr || cell->parent() != this) return -1;
    return toolkit::cellIndex(grid()->cellGeometry(), {cell->columnIndex(), cell->rowIndex()});
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    // Takes off the same client corner that CellAccessible::rect adds, so hit testing and reported
    // rectangles agree.
    const QPoint client = grid()->mapFromGlobal(QPoint(x, y)) - grid()->clientRect().topLeft();
    const std::optional<toolkit::Point> cell =
        toolkit::cellUnder(grid()->cellGeometry(), {client.x(), client.y()});
    return cell ? cellAt(cell->y, cell->x) : nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    if (!grid()->hasFocus()) return nullptr;
    return cellAt(grid()->currentCell().y(), grid()->currentCell().x());
  }
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }

  // QAccessibleTableInterface
  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  // Ids lie row by row: with 5 columns, row 2 and column 3 use slot 13. A position outside the
  // table gives null before any slot is touched.
  QAccessibleInterface* cellAt(int row, int column) const override {
    const int cols = grid()->colCount();
    const int rows = grid()->rowCount();
    if (row < 0 || row >= rows || column < 0 || column >= cols) return nullptr;
    const auto count = static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows);
    // A different cell count drops the registered cells and starts over with empty slots, where 0
    // means not made yet.
    if (m_cellIds.size() != count) {
      forgetCells();
      m_cellIds.assign(count, 0);
    }
    // A reference, so the id registered below is stored in its slot and the next request finds it.
    QAccessible::Id& id = m_cellIds[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) +
                                    static_cast<std::size_t>(column)];
    if (id == 0) {
      // Registered, the cell belongs to Qt's cache, which deletes it in forgetCells.
      // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks)
      id = QAccessible::registerAccessibleInterface(new CellAccessible(grid(), column, row));
    }
    return QAccessible::accessibleInterface(id);
  }
  // The grid reports a current cell but no selection: the selection queries answer zero, false or
  // empty, and requests to change it return false.
  int selectedCellCount() const override { return 0; }
  QList<QAccessibleInterface*> selectedCells() const override { return {}; }
  QString columnDescription(int /*column*/) const override { return {}; }
  QString rowDescription(int /*row*/) const override { return {}; }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return 0; }
  int columnCount() const override { return grid()->colCount(); }
  int rowCount() const override { return grid()->rowCount(); }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override { return {}; }
  bool isColumnSelected(int /*column*/) const override { return false; }
  bool isRowSelected(int /*row*/) const override { return false; }
  bool selectRow(int /*row*/) override { return false; }
  bool selectColumn(int /*column*/) override { return false; }
  bool unselectRow(int /*row*/) override { return false; }
  bool unselectColumn(int /*column*/) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent* /*event*/) override {}

 private:
  void forgetCells() const {
    for (const QAccessible::Id id : m_cellIds) {
      if (id != 0) QAccessible::deleteAccessibleInterface(id);
    }
    m_cellIds.clear();
  }

  // Mutable because cellAt, const in Qt's table interface, fills it on demand.
  mutable std::vector<QAccessible::Id> m_cellIds;
  DrawGridAccessibility m_changes;
};

// Qt tries the object's own class name first and then those of its base classes, so a subclass of
// DialogForm is matched by its base's name. Returning null lets that search go on.
QAccessibleInterface* toolkitInterface(const QString& className, QObject* object) {
  if (object == nullptr || !object->isWidgetType()) return nullptr;
  auto* widget = static_cast<QWidget*>(object);
  // Compared with the name in the meta-object: renaming one of these classes means changing its
  // string here, or Qt falls back to another interface.
  if (className == QLatin1String("DrawGrid"))
    return new GridAccessible(static_cast<DrawGrid*>(widget));
  if (className == QLatin1String("Panel")) return new QAccessibleWidget(widget, QAccessible::Pane);
  if (className == QLatin1String("DialogForm")) return new FormAccessible(widget);
  return nullptr;
}

// The cell (col, row) of grid's table.
QAccessibleInterface* cellInterface(DrawGrid* grid, int col, int row) {
  // Goes through Qt's lookup, so the cell comes from the same table that clients see. The result
  // is null without a table or for a position outside it.
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
  QAccessibleTableInterface* cells = table != nullptr ? table->tableInterface() : nullptr;
  return cells != nullptr ? cells->cellAt(row, col) : nullptr;
}

}  // namespace

void installAccessibleInterfaces() {
  // The initialiser of a static local runs once, so repeated calls install the factory a single
  // time.
  static const bool installed = [] {
    QAccessible::installFactory(toolkitInterface);
    return true;
  }();
  (void)installed;
}

DrawGridAccessibility::DrawGridAccessibility(DrawGrid* grid) : m_grid(grid) {
  using Timer = toolkit::GridAnnouncer::Timer;
  // Single shot: one start gives the announcer one timerFired, and it hears no more until the
  // timer is scheduled again.
  m_focusEntered.setSingleShot(true);
  connect(&m_focusEntered, &QTimer::timeout, this,
          [this] { m_announcer.timerFired(Timer::FocusEntered); });
  m_heldBack.setSingleShot(true);
  connect(&m_heldBack, &QTimer::timeout, this,
          [this] { m_announcer.timerFired(Timer::HeldBackName); });
  // With this as context, Qt drops the connections when this object goes. It lives inside the
  // table interface, which can be deleted while the grid still emits.
  connect(grid, &DrawGrid::currentCellChanged, this, [this] { m_announcer.currentCellMoved(); });
  connect(grid, &DrawGrid::focusEntered, this, [this] { m_announcer.focusEntered(); });
  connect(grid, &DrawGrid::cellsRepainted, this, [this] { m_announcer.cellsChanged(); });
  connect(grid, &DrawGrid::cellClicked, this, [this](int col, int row) {
    m_announcer.cellToggled({col, row});
  });
}

bool DrawGridAccessibility::hasFocus() const { return m_grid->hasFocus(); }

toolkit::Point DrawGridAccessibility::currentCell() const {
  return {m_grid->currentCell().x(), m_grid->currentCell().y()};
}

std::string DrawGridAccessibility::cellName(toolkit::Point cell) const {
  return m_grid->accessibleTexts().nameOf(cell);
}

void DrawGridAccessibility::tellFocus(toolkit::Point cell) {
  // The table's child names the cell; Qt's bridge sends the focus for it.
  QAccessibleEvent focus(m_grid, QAccessible::Focus);
  // The index must count as GridAccessible::child does, since clients use it to fetch the cell
  // from the table.
  focus.setChild(toolkit::cellIndex(m_grid->cellGeometry(), cell));
  QAccessible::updateAccessibility(&focus);
}

void DrawGridAccessibility::tellNameChanged(toolkit::Point cell) {
  // This event carries the cell's own interface, which is made now if nobody has asked for it
  // before; a position outside the table sends nothing.
  QAccessibleInterface* named = cellInterface(m_grid, cell.x, cell.y);
  if (named == nullptr) return;
  QAccessibleEvent event(named, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&event);
}

void DrawGridAccessibility::tellVisibleDataChanged() {
  // Names no child, so one event stands for the whole grid however many cells were repainted.
  QAccessibleEvent changed(m_grid, QAccessible::VisibleDataChanged);
  QAccessible::updateAccessibility(&changed);
}

QTimer& DrawGridAccessibility::qtTimer(toolkit::GridAnnouncer::Timer timer) {
  // Whatever is not FocusEntered gets the held-back timer, so a further kind would need its own
  // branch.
  return timer == toolkit::GridAnnouncer::Timer::FocusEntered ? m_focusEntered : m_heldBack;
}

void DrawGridAccessibility::scheduleTimer(toolkit::GridAnnouncer::Timer timer,
                                          std::chrono::milliseconds delay) {
  // Starting a running QTimer restarts it: a new delay replaces the pending one and does not add a
  // second expiry.
  qtTimer(timer).start(delay);
}

void DrawGridAccessibility::cancelTimer(toolkit::GridAnnouncer::Timer timer) {
  // Stopping an idle timer does nothing, so callers need not know whether it is running.
  qtTimer(timer).stop();
}
