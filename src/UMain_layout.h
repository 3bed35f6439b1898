// The layout of the main window TfrmMain, written once: every component's
// name, place, size, caption and tab order, the grid's and the timer's
// settings, the cell colours, and the handler each event is bound to. The
// window is built from it on every platform (UMain.cpp); the tests and the
// benchmarks take their numbers from it.
#ifndef VORLA_UMAIN_LAYOUT_H
#define VORLA_UMAIN_LAYOUT_H

#include <array>
#include <cstddef>

#include "toolkit/core/geometry.h"

class ClassicButton;

namespace umain_layout {

using toolkit::Color;
using toolkit::Point;
using toolkit::Rect;
using toolkit::Size;

struct FormLayout {
  const char* name = "";
  const char* caption = "";  // UTF-8, as every caption here
  Point position;            // the top-left corner of the frame on the desktop
  Size clientSize;           // the frame and title bar lie outside it
  const char* icon = "";     // the application icon's resource name
};

struct ControlLayout {
  const char* name = "";
  const char* caption = "";  // "&" marks the accelerator letter
  Rect bounds;               // in the parent's client coordinates
  int tabOrder = 0;          // among the parent's children
};

struct GridLayout {
  ControlLayout control;
  int colCount = 0;
  int rowCount = 0;
  int defaultColWidth = 0;
  int defaultRowHeight = 0;
};

struct TimerLayout {
  const char* name = "";
  int interval = 0;  // ms; enabled from creation on
};

inline constexpr FormLayout kForm{"frmMain", "vorla", {413, 201}, {1236, 621}, "vorla"};

// On the form: the panel at the bottom, the grid at the top-left.
inline constexpr ControlLayout kPanel{"pnlBottom", "", Rect::withSize(0, 569, 1236, 52), 0};
inline constexpr GridLayout kGrid{
    {"Spielfeld", "", Rect::withSize(0, 0, 809, 488), 1}, 80, 24, 10, 20};

// On the panel, in tab order.
inline constexpr std::array<ControlLayout, 5> kButtons{{
    {"btnNext", "&N\u00e4chster Zeittakt", Rect::withSize(8, 6, 89, 33), 0},
    {"btnStart", "&Start", Rect::withSize(110, 6, 89, 33), 1},
    {"btnStopp", "Sto&pp", Rect::withSize(206, 5, 89, 33), 2},
    {"btnLeer", "&leer", Rect::withSize(310, 5, 89, 33), 3},
    {"btnZufall", "&Zufall", Rect::withSize(408, 5, 89, 33), 4},
}};

inline constexpr TimerLayout kTimer{"tmrAnimation", 40};

// What a screen reader reads of the grid: its name; a cell's state as its
// name; "<column> 12, <row> 5" (1-based) as a cell's description; and
// "80 \u00d7 24, 312 <living>" as the grid's.
struct GridTexts {
  const char* name = "";
  const char* living = "";
  const char* dead = "";
  const char* column = "";
  const char* row = "";
};
inline constexpr GridTexts kGridTexts{"Spielfeld", "lebend", "tot", "Spalte", "Zeile"};

// What the window says when Ctrl+V finds no text on the clipboard, and
// when the clipboard's owner does not answer in time; the pattern library
// words its own refusals.
struct PatternTexts {
  const char* noClipboardText = "";
  const char* noClipboardAnswer = "";
};
inline constexpr PatternTexts kPatternTexts{
    "Die Zwischenablage enth\u00e4lt keinen Text.",
    "Die Zwischenablage hat nicht geantwortet: das Programm, dem sie geh\u00f6rt, reagiert nicht."};

// The cells SpielfeldDrawCell paints; the grid draws its own lines.
inline constexpr Color kLivingColor{0x000000};
inline constexpr Color kDeadColor{0xFFFFFF};

// What each component is in the form class Form (TfrmMain) and which of its
// handlers each event runs. A template, so that the numbers above need
// neither the form nor a backend.
template <class Form>
struct Bindings {
  using Handler = void (Form::*)();
  struct Button {
    ClassicButton* Form::*component;
    Handler onClick;
  };

  static constexpr Handler onCreate = &Form::FormCreate;
  static constexpr auto onClose = &Form::FormClose;
  // Row i is kButtons[i].
  static constexpr std::array<Button, kButtons.size()> buttons{{
      {&Form::btnNext, &Form::Auswerten},
      {&Form::btnStart, &Form::btnStartClick},
      {&Form::btnStopp, &Form::btnStoppClick},
      {&Form::btnLeer, &Form::btnLeerClick},
      {&Form::btnZufall, &Form::btnZufallClick},
  }};
  static constexpr auto onDrawCell = &Form::SpielfeldDrawCell;
  static constexpr auto onSelectCell = &Form::SpielfeldSelectCell;
  static constexpr auto onDescribe = &Form::SpielfeldDescription;
  static constexpr auto onCellName = &Form::SpielfeldCellName;
  static constexpr auto onCellDescription = &Form::SpielfeldCellDescription;
  static constexpr auto onCellChecked = &Form::SpielfeldCellChecked;
  static constexpr Handler onInputBegin = &Form::SpielfeldInputBegin;
  static constexpr Handler onInputEnd = &Form::SpielfeldInputEnd;
  static constexpr Handler onTimer = &Form::Auswerten;
  static constexpr Handler onCopy = &Form::FormCopy;
  static constexpr Handler onPaste = &Form::FormPaste;
  static constexpr Handler onUndo = &Form::FormUndo;
  static constexpr Handler onRedo = &Form::FormRedo;
  static constexpr auto onDropText = &Form::FormDropText;
  static constexpr auto onDropFile = &Form::FormDropFile;
};

}  // namespace umain_layout

#endif  // VORLA_UMAIN_LAYOUT_H
