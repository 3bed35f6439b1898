#ifndef VORLA_TOOLKIT_CORE_FORM_H
#define VORLA_TOOLKIT_CORE_FORM_H

namespace toolkit {

// What a form's close handler asks for. The action arrives as caFree.
enum CloseAction { caNone, caHide, caFree, caMinimize };

// What a form does about a close request once its close handler has run.
enum class CloseOutcome {
  StayOpen,  // the close is refused
  Minimize,  // the form is minimised and stays open
  Close,     // the form closes for good and silences its components
};

// The outcome of a close whose handler left action: caNone keeps the form
// open, caMinimize minimises it instead, caHide and caFree close it (which
// ends the program for its main form).
CloseOutcome closeOutcome(CloseAction action);

}  // namespace toolkit

#endif  // VORLA_TOOLKIT_CORE_FORM_H
