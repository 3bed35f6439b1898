#ifndef VORLA_TOOLKIT_QT_ACCESSIBILITY_H
#define VORLA_TOOLKIT_QT_ACCESSIBILITY_H

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QTimer>

class DrawGrid;

// Gives the toolkit's widgets the accessible interfaces screen readers
// expect: the form is a dialog that says whether it is active, the panel a
// panel (Qt takes any QFrame for a frame, a top-level window's role), and
// the draw grid a table whose cells are named by the grid's owner and offer
// a "toggle" action that selects the cell as a click does. Installed once;
// Qt asks for the interfaces only while assistive technology listens.
void installAccessibleInterfaces();

// What a draw grid tells assistive technology, from the grid's signals
// (sent while one listens): a focus event naming the current cell whenever
// it moves with the grid focused, and, per repaint that changed cells, one
// "visible data changed" for the whole table (never one per cell) and a
// name change of the focused cell if its state changed, at most once a
// second. The grid's accessible table keeps one.
class DrawGridAccessibility : public QObject {
  Q_OBJECT

 public:
  static constexpr int kAnnounceIntervalMs = 1000;

  explicit DrawGridAccessibility(DrawGrid* grid);

 private:
  // The current cell moved.
  void currentCellMoved();
  // The grid took the focus: the current cell's focus is told once Qt has
  // told of the grid's, which comes after the grid's focus-in handler.
  void focusEntered();
  // A repaint changed the pixels of some cells.
  void cellsChanged();
  // Cell (col, row) was selected as by a click, through its action: its
  // new name is told at once.
  void cellToggled(int col, int row);
  // Names the focused cell anew if its name changed since it was last
  // told, or holds that back until a second has passed since the last time.
  void announceIfChanged();
  void announceFocusedCell();

  DrawGrid* m_grid;
  // The focused cell and the name it was last announced with.
  QPoint m_announcedCell{-1, -1};
  QString m_announcedName;
  QElapsedTimer m_sinceAnnounced;
  // Announces a change held back by the once-a-second limit when it runs out.
  QTimer m_heldBack;
  QTimer m_focusEntered;
};

#endif  // VORLA_TOOLKIT_QT_ACCESSIBILITY_H
