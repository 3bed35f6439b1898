#ifndef VORLA_UMAIN_H
#define VORLA_UMAIN_H

#include <QRect>

#include "toolkit/dialogform.h"
#include "toolkit/drawgrid.h"

class ClassicButton;
class IntervalTimer;
class QFrame;

// The main window: the field, the five command buttons and the animation
// timer. Its layout, captions, tab order and the binding of every event to
// its handler live in UMain.ui; the handlers work on the automaton's
// module-level fields directly.
class TfrmMain : public DialogForm {
  Q_OBJECT

 public:
  static constexpr int kAnimationInterval = 40;  // ms
  static constexpr QRgb kLivingColor = 0x000000;
  static constexpr QRgb kDeadColor = 0xFFFFFF;

  explicit TfrmMain(QWidget* parent = nullptr);
  ~TfrmMain() override;
  Q_DISABLE_COPY_MOVE(TfrmMain)

  ClassicButton* btnZufall = nullptr;
  ClassicButton* btnNext = nullptr;
  ClassicButton* btnStart = nullptr;
  ClassicButton* btnStopp = nullptr;
  ClassicButton* btnLeer = nullptr;
  DrawGrid* Spielfeld = nullptr;
  QFrame* pnlBottom = nullptr;
  IntervalTimer* tmrAnimation = nullptr;

  void btnLeerClick();
  void Auswerten();
  void btnStoppClick();
  void btnStartClick();
  void btnZufallClick();
  void FormClose(DialogForm::CloseAction& CloseAction);
  void FormCreate();
  void SpielfeldDrawCell(int aCol, int aRow, const QRect& aRect, DrawGrid::DrawState aState);
  void SpielfeldSelectCell(int aCol, int aRow, bool& CanSelect);
};

// The program's one window, set as soon as its construction begins.
extern TfrmMain* frmMain;

#endif  // VORLA_UMAIN_H
