// The model test's random inputs, drawn through RapidCheck so that a failing
// sequence can be shrunk: numbers towards the low end of their range, table
// entries towards the first.
#ifndef VORLA_TESTS_WINDOW_MODEL_INPUTS_H
#define VORLA_TESTS_WINDOW_MODEL_INPUTS_H

#include "window_model.h"

namespace window_model {

// One input that suits the window's state as the model has it: drags while
// the left button is held, every kind of input otherwise.
Input randomInput(const Model& m);

}  // namespace window_model

#endif  // VORLA_TESTS_WINDOW_MODEL_INPUTS_H
