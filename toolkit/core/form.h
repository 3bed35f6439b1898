#ifndef VORLA_TOOLKIT_CORE_FORM_H
#define VORLA_TOOLKIT_CORE_FORM_H

namespace toolkit {

// What a form's close handler asks for: the action arrives as caFree, which
// closes the form (and ends the program for its main form); caNone keeps it
// open, caMinimize minimises it instead, caHide closes it like caFree.
enum CloseAction { caNone, caHide, caFree, caMinimize };

}  // namespace toolkit

#endif  // VORLA_TOOLKIT_CORE_FORM_H
