#include "toolkit/core/form.h"

namespace toolkit {

CloseOutcome closeOutcome(CloseAction action) {
  switch (action) {
    case caNone:
      return CloseOutcome::StayOpen;
    case caMinimize:
      return CloseOutcome::Minimize;
    case caHide:
    case caFree:
      return CloseOutcome::Close;
  }
  // A value outside the enumeration: close, as the action arrived.
  return CloseOutcome::Close;
}

}  // namespace toolkit
