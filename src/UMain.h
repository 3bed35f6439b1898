#ifndef VORLA_UMAIN_H
#define VORLA_UMAIN_H

#include <filesystem>
#include <optional>
#include <string>

#include "UHistory.h"
#include "classicbutton.h"
#include "clipboard.h"
#include "dialogform.h"
#include "drawgrid.h"
#include "intervaltimer.h"
#include "panel.h"
#include "toolkit/core/geometry.h"
#include "toolkit/core/grid.h"

namespace patterns {
struct ReadResult;
}

// The main window: the field, the five command buttons and the animation
// timer. Its layout, captions, tab order and the binding of every event to
// its handler live in UMain_layout.h; the handlers work on the automaton's
// module-level fields directly. Written once for every toolkit backend.
class TfrmMain : public DialogForm {
 public:
  using Rect = toolkit::Rect;
  using DrawState = toolkit::DrawState;

  TfrmMain();
  ~TfrmMain() override;
  TfrmMain(const TfrmMain&) = delete;
  TfrmMain& operator=(const TfrmMain&) = delete;
  TfrmMain(TfrmMain&&) = delete;
  TfrmMain& operator=(TfrmMain&&) = delete;

  ClassicButton* btnZufall = nullptr;
  ClassicButton* btnNext = nullptr;
  ClassicButton* btnStart = nullptr;
  ClassicButton* btnStopp = nullptr;
  ClassicButton* btnLeer = nullptr;
  DrawGrid* Spielfeld = nullptr;
  Panel* pnlBottom = nullptr;
  IntervalTimer* tmrAnimation = nullptr;

  void btnLeerClick();
  void Auswerten();
  void btnStoppClick();
  void btnStartClick();
  void btnZufallClick();
  void FormClose(DialogForm::CloseAction& CloseAction);
  void FormCreate();
  void SpielfeldDrawCell(int aCol, int aRow, const Rect& aRect, DrawState aState);
  void SpielfeldSelectCell(int aCol, int aRow, bool& CanSelect);
  // What a screen reader reads of the field (UMain_layout.h, kGridTexts).
  std::string SpielfeldDescription();
  std::string SpielfeldCellName(int aCol, int aRow);
  std::string SpielfeldCellDescription(int aCol, int aRow);
  bool SpielfeldCellChecked(int aCol, int aRow);
  // Patterns in and out: Ctrl+C, Ctrl+V and a drop on the window.
  void FormCopy();
  void FormPaste();
  void FormDropText(const std::string& aText);
  void FormDropFile(const std::filesystem::path::string_type& aPath);
  // Ctrl+Z, and Ctrl+Y or Ctrl+Shift+Z: the field as it was before the last
  // step, and again after it.
  void FormUndo();
  void FormRedo();
  // A press, key or wheel turn on the grid begins and ends: what its
  // notifications changed is one step.
  void SpielfeldInputBegin();
  void SpielfeldInputEnd();

 private:
  using Handler = void (TfrmMain::*)();
  using Recall = std::optional<THistory::TState> (THistory::*)(const THistory::TState&, bool);

  // Places a pattern read, centred, or tells the user why it was refused.
  void PlacePattern(const patterns::ReadResult& aResult);
  // A button's click, as one step.
  void ButtonClick(Handler aOnClick);
  // What an edit changes between BeginStep and EndStep is one step. A press
  // held on the grid meanwhile ends its step at BeginStep and starts a new
  // one at EndStep.
  THistory::TEdit BeginStep();
  void EndStep(const THistory::TEdit& aEdit);
  // Brings back the field aRecall gives, if any, and stops the animation.
  void RecallStep(Recall aRecall);
  // A and B as the history keeps them.
  THistory::TState Generations() const;
  bool Running() const;

  THistory m_history;
  std::optional<THistory::TEdit> m_gridEdit;  // a press held on the grid
};

// The program's one window, set as soon as its construction begins.
extern TfrmMain* frmMain;

#endif  // VORLA_UMAIN_H
