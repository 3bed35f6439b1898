#include "UMain.h"

#include <QIcon>
#include <functional>

#include "iconsizes.h"
#include "toolkit/intervaltimer.h"
#include "ui_UMain.h"
#include "unitvorla.h"

using namespace unitvorla;

TfrmMain* frmMain = nullptr;

TfrmMain::TfrmMain(QWidget* parent) : DialogForm(parent) {
  frmMain = this;
  Ui::TfrmMain layout;
  layout.setupUi(this);
  btnZufall = layout.btnZufall;
  btnNext = layout.btnNext;
  btnStart = layout.btnStart;
  btnStopp = layout.btnStopp;
  btnLeer = layout.btnLeer;
  Spielfeld = layout.Spielfeld;
  pnlBottom = layout.pnlBottom;
  // The one handler bound here and not in the form: the grid calls it
  // directly, once per cell, as a signal would cost more than the painting.
  Spielfeld->setOnDrawCell(std::bind_front(&TfrmMain::SpielfeldDrawCell, this));
  QIcon icon;
  for (const int size : kIconSizes)
    icon.addFile(QStringLiteral(":/icons/vorla-%1.png").arg(size), QSize(size, size));
  setWindowIcon(icon);
  // A timer has no place in a widget form; it counts from here on.
  // NOLINTNEXTLINE(cppcoreguidelines-prefer-member-initializer)
  tmrAnimation = new IntervalTimer(kAnimationInterval, this);
  tmrAnimation->setObjectName(QStringLiteral("tmrAnimation"));
  connect(tmrAnimation, &IntervalTimer::onTimer, this, &TfrmMain::Auswerten);
  emit onCreate();
}

TfrmMain::~TfrmMain() {
  if (frmMain == this) frmMain = nullptr;
}

void TfrmMain::btnLeerClick() {
  A = {};
  B = {};
  Spielfeld->repaintNow();
}

void TfrmMain::Auswerten() {
  Spiel(A, B);
  // Copy before painting, so the screen shows the generation a click edits.
  A = B;
  Spielfeld->repaintNow();
}

void TfrmMain::btnStoppClick() {
  tmrAnimation->setEnabled(false);
  A = B;
  Spielfeld->repaintNow();
}

void TfrmMain::btnStartClick() { tmrAnimation->setEnabled(true); }

void TfrmMain::btnZufallClick() {
  Zufall(A);
  Spielfeld->repaintNow();
}

void TfrmMain::FormClose(DialogForm::CloseAction& /*CloseAction*/) {
  tmrAnimation->setEnabled(false);
  X = XA;
  AbbauX(X);
  Y = YA;
  AbbauY(Y);
}

void TfrmMain::FormCreate() {
  Aufbau();
  A = {};
  B = {};
}

void TfrmMain::SpielfeldDrawCell(int aCol, int aRow, const QRect& aRect,
                                 DrawGrid::DrawState /*aState*/) {
  GridCanvas* canvas = Spielfeld->canvas();
  canvas->setBrushColor(A(aCol + 1, aRow + 1) ? kLivingColor : kDeadColor);
  canvas->fillRect(aRect);
}

void TfrmMain::SpielfeldSelectCell(int aCol, int aRow, bool& /*CanSelect*/) {
  A(aCol + 1, aRow + 1) = !A(aCol + 1, aRow + 1);
}
