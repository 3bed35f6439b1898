#include "UMain.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string>

#include "UMain_layout.h"
#include "patterns.h"
#include "unitvorla.h"

using namespace unitvorla;

TfrmMain* frmMain = nullptr;

TfrmMain::TfrmMain() {
  frmMain = this;
  // Loads the layout: every component is set up before FormCreate runs.
  using namespace umain_layout;
  using Bound = Bindings<TfrmMain>;
  setName(this, kForm.name);
  setClientSize(kForm.clientSize);
  setFormPosition(kForm.position);
  // The components, in the layout's order; captions and handlers follow once
  // all of them exist.
  // NOLINTNEXTLINE(cppcoreguidelines-prefer-member-initializer)
  pnlBottom = new Panel(this);
  setName(pnlBottom, kPanel.name);
  setBounds(pnlBottom, kPanel.bounds);
  // The panel comes first in the form's tab order, then the grid.
  static_assert(kPanel.tabOrder < kGrid.control.tabOrder);
  std::array<Control*, kButtons.size() + 1> tabOrder{};
  for (std::size_t i = 0; i < kButtons.size(); ++i) {
    auto* button = new ClassicButton(pnlBottom);
    this->*Bound::buttons.at(i).component = button;
    setName(button, kButtons.at(i).name);
    setBounds(button, kButtons.at(i).bounds);
    tabOrder.at(static_cast<std::size_t>(kButtons.at(i).tabOrder)) = button;
  }
  // NOLINTNEXTLINE(cppcoreguidelines-prefer-member-initializer)
  Spielfeld = new DrawGrid(this);
  setName(Spielfeld, kGrid.control.name);
  setBounds(Spielfeld, kGrid.control.bounds);
  Spielfeld->setColCount(kGrid.colCount);
  Spielfeld->setRowCount(kGrid.rowCount);
  Spielfeld->setDefaultColWidth(kGrid.defaultColWidth);
  Spielfeld->setDefaultRowHeight(kGrid.defaultRowHeight);
  tabOrder.back() = Spielfeld;
  setTabOrder(tabOrder);

  setCaption(kForm.caption);
  for (std::size_t i = 0; i < kButtons.size(); ++i)
    (this->*Bound::buttons.at(i).component)->setCaption(kButtons.at(i).caption);

  setOnCreate(std::bind_front(Bound::onCreate, this));
  setOnClose(std::bind_front(Bound::onClose, this));
  // Every click is a step of the history; the timer's ticks are not.
  for (const Bound::Button& button : Bound::buttons) {
    (this->*button.component)
        ->setOnClick(std::bind_front(&TfrmMain::ButtonClick, this, button.onClick));
  }
  Spielfeld->setOnSelectCell(std::bind_front(Bound::onSelectCell, this));
  Spielfeld->setOnInputBegin(std::bind_front(Bound::onInputBegin, this));
  Spielfeld->setOnInputEnd(std::bind_front(Bound::onInputEnd, this));
  // The grid calls its cell painter directly, once per cell, as a queued or
  // signalled call would cost more than the painting.
  Spielfeld->setOnDrawCell(std::bind_front(Bound::onDrawCell, this));
  Spielfeld->setAccessibleTexts(kGridTexts.name, std::bind_front(Bound::onDescribe, this),
                                std::bind_front(Bound::onCellName, this),
                                std::bind_front(Bound::onCellDescription, this));
  setOnCopy(std::bind_front(Bound::onCopy, this));
  setOnPaste(std::bind_front(Bound::onPaste, this));
  setOnUndo(std::bind_front(Bound::onUndo, this));
  setOnRedo(std::bind_front(Bound::onRedo, this));
  setOnDropText(std::bind_front(Bound::onDropText, this));
  setOnDropFile(std::bind_front(Bound::onDropFile, this));
  Spielfeld->setAccessibleCellChecked(std::bind_front(Bound::onCellChecked, this));
  setIcon(kForm.icon);

  // The timer counts from here on.
  // NOLINTNEXTLINE(cppcoreguidelines-prefer-member-initializer)
  tmrAnimation = new IntervalTimer(kTimer.interval, this);
  setName(tmrAnimation, kTimer.name);
  tmrAnimation->setOnTimer(std::bind_front(Bound::onTimer, this));
  created();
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
  // The timer has run since the layout was loaded: its run starts here.
  m_history.RunStarts(Generations());
}

void TfrmMain::SpielfeldDrawCell(int aCol, int aRow, const Rect& aRect, DrawState /*aState*/) {
  GridCanvas* canvas = Spielfeld->canvas();
  canvas->setBrushColor(A(aCol + 1, aRow + 1) ? umain_layout::kLivingColor
                                              : umain_layout::kDeadColor);
  canvas->fillRect(aRect);
}

void TfrmMain::SpielfeldSelectCell(int aCol, int aRow, bool& /*CanSelect*/) {
  A(aCol + 1, aRow + 1) = !A(aCol + 1, aRow + 1);
}

std::string TfrmMain::SpielfeldDescription() {
  int living = 0;
  for (int row = 1; row <= Zeilen; ++row)
    for (int col = 1; col <= Spalten; ++col) living += A(col, row) ? 1 : 0;
  return std::to_string(Spalten) + " \u00d7 " + std::to_string(Zeilen) + ", " +
         std::to_string(living) + " " + umain_layout::kGridTexts.living;
}

std::string TfrmMain::SpielfeldCellName(int aCol, int aRow) {
  return A(aCol + 1, aRow + 1) ? umain_layout::kGridTexts.living : umain_layout::kGridTexts.dead;
}

bool TfrmMain::SpielfeldCellChecked(int aCol, int aRow) { return A(aCol + 1, aRow + 1); }

std::string TfrmMain::SpielfeldCellDescription(int aCol, int aRow) {
  return std::string(umain_layout::kGridTexts.column) + " " + std::to_string(aCol + 1) + ", " +
         umain_layout::kGridTexts.row + " " + std::to_string(aRow + 1);
}

void TfrmMain::FormCopy() { setClipboardText(patterns::WriteRle(A)); }

void TfrmMain::FormPaste() {
  // The answer comes later, from the event loop: the animation and the
  // input go on while the clipboard's owner is asked.
  requestClipboardText(this, [this](const toolkit::ClipboardRead& aRead) {
    switch (aRead.result) {
      case toolkit::ClipboardRead::Result::Text:
        PlacePattern(patterns::Read(aRead.text));
        break;
      case toolkit::ClipboardRead::Result::NoText:
        showMessage(umain_layout::kPatternTexts.noClipboardText);
        break;
      case toolkit::ClipboardRead::Result::NoAnswer:
        showMessage(umain_layout::kPatternTexts.noClipboardAnswer);
        break;
    }
  });
}

void TfrmMain::FormDropText(const std::string& aText) { PlacePattern(patterns::Read(aText)); }

void TfrmMain::FormDropFile(const std::filesystem::path::string_type& aPath) {
  PlacePattern(patterns::ReadFile(aPath));
}

void TfrmMain::PlacePattern(const patterns::ReadResult& aResult) {
  if (!aResult.ok) {
    // The field, B and the animation stay as they are.
    showMessage(patterns::Message(aResult.refusal));
    return;
  }
  // As a click does: A changes, B keeps the last computed generation.
  const THistory::TEdit edit = BeginStep();
  patterns::Place(aResult.pattern, A);
  Spielfeld->repaintNow();
  EndStep(edit);
}

void TfrmMain::FormUndo() { RecallStep(&THistory::Undo); }

void TfrmMain::FormRedo() { RecallStep(&THistory::Redo); }

void TfrmMain::SpielfeldInputBegin() { m_gridEdit = THistory::Begin(Generations(), Running()); }

void TfrmMain::SpielfeldInputEnd() {
  if (!m_gridEdit) return;
  m_history.End(*m_gridEdit, Generations(), Running());
  m_gridEdit.reset();
}

void TfrmMain::ButtonClick(Handler aOnClick) {
  const THistory::TEdit edit = BeginStep();
  (this->*aOnClick)();
  EndStep(edit);
}

THistory::TEdit TfrmMain::BeginStep() {
  if (m_gridEdit) m_history.End(*m_gridEdit, Generations(), Running());
  return THistory::Begin(Generations(), Running());
}

void TfrmMain::EndStep(const THistory::TEdit& aEdit) {
  m_history.End(aEdit, Generations(), Running());
  if (m_gridEdit) m_gridEdit = THistory::Begin(Generations(), Running());
}

void TfrmMain::RecallStep(Recall aRecall) {
  const THistory::TEdit edit = BeginStep();
  const std::optional<THistory::TState> field = (m_history.*aRecall)(edit.before, edit.running);
  if (field) {
    tmrAnimation->setEnabled(false);
    field->RestoreTo(A, B);
    Spielfeld->repaintNow();
  }
  if (m_gridEdit) m_gridEdit = THistory::Begin(Generations(), Running());
}

THistory::TState TfrmMain::Generations() const { return THistory::TState::Of(A, B); }

bool TfrmMain::Running() const { return tmrAnimation->isEnabled(); }
