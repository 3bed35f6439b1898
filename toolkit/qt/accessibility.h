#ifndef VORLA_TOOLKIT_QT_ACCESSIBILITY_H
#define VORLA_TOOLKIT_QT_ACCESSIBILITY_H

#include <QObject>
#include <QTimer>
#include <chrono>
#include <string>

#include "toolkit/core/gridaccessibility.h"

class DrawGrid;

// Gives the toolkit's widgets the accessible interfaces screen readers
// expect: the form is a dialog that says whether it is active, the panel a
// panel (Qt takes any QFrame for a frame, a top-level window's role), and
// the draw grid a table whose cells are named by the grid's owner and offer
// a "toggle" action that selects the cell as a click does. Installed once;
// Qt asks for the interfaces only while assistive technology listens.
void installAccessibleInterfaces();

// What a draw grid tells assistive technology: toolkit::GridAnnouncer's
// rules, fed by the grid's signals (sent while one listens) and told through
// Qt's accessibility events, with its timers as QTimers. The grid's
// accessible table keeps one.
class DrawGridAccessibility : public QObject, private toolkit::GridAnnouncer::Host {
  Q_OBJECT

 public:
  explicit DrawGridAccessibility(DrawGrid* grid);

 private:
  // toolkit::GridAnnouncer::Host
  bool hasFocus() const override;
  toolkit::Point currentCell() const override;
  std::string cellName(toolkit::Point cell) const override;
  void tellFocus(toolkit::Point cell) override;
  void tellNameChanged(toolkit::Point cell) override;
  void tellVisibleDataChanged() override;
  void scheduleTimer(toolkit::GridAnnouncer::Timer timer, std::chrono::milliseconds delay) override;
  void cancelTimer(toolkit::GridAnnouncer::Timer timer) override;

  QTimer& qtTimer(toolkit::GridAnnouncer::Timer timer);

  DrawGrid* m_grid;
  toolkit::GridAnnouncer m_announcer{*this};
  QTimer m_focusEntered;
  // Tells a change held back by the once-a-second limit when it runs out.
  QTimer m_heldBack;
};

#endif  // VORLA_TOOLKIT_QT_ACCESSIBILITY_H
