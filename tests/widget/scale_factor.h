// The scale factor a widget test program runs at, taken from the
// environment so that one program runs at every scale: VORLA_TEST_SCALE_FACTOR,
// a whole number from 1, or 1 where it is unset. Qt takes the factor as it
// takes a user's QT_SCALE_FACTOR, before the application object exists.
#ifndef VORLA_TESTS_SCALE_FACTOR_H
#define VORLA_TESTS_SCALE_FACTOR_H

#include <QString>
#include <optional>

namespace scale_factor {

// The factor this process is asked to run at; nullopt, with the reason in
// *error, where VORLA_TEST_SCALE_FACTOR holds anything but a whole number
// from 1.
std::optional<int> requested(QString* error);

// Whether the application's screen has `factor` device pixels to a logical
// pixel, as asked; where not, *error says what it has.
bool applied(int factor, QString* error);

}  // namespace scale_factor

#endif
