// Drags data onto a window of a private X server as a file manager or a
// browser does, through the XDND protocol (version 5): the tests' own drag
// source, since no command-line tool of Debian's drops on a given point.
#ifndef VORLA_TESTS_SUPPORT_XDND_SOURCE_H
#define VORLA_TESTS_SUPPORT_XDND_SOURCE_H

#include <QByteArray>
#include <QPoint>
#include <QString>

#include <chrono>
#include <utility>
#include <vector>

namespace x11_test {

// What a drag carries: each target type (a MIME type or an X target such as
// UTF8_STRING) with its bytes.
using DragData = std::vector<std::pair<QByteArray, QByteArray>>;

// How a drop went, as the target answered.
struct DropOutcome {
  bool accepted = false;   // the target's last XdndStatus accepted the drop
  bool finished = false;   // it sent XdndFinished after the drop
  bool succeeded = false;  // and said there that it took the data
  QString problem;         // why the drag did not get that far
};

// Drags `data` from a window of its own onto the top-level window `target`
// (which must carry XdndAware), to the point `at` on the root window, and
// drops it there: enter, position, the target's status, drop, the data as
// the target asks for it, and its finish. Waits at most `timeout` for each
// answer. Leaves without dropping if the target does not accept.
DropOutcome dragAndDrop(const QString& display, unsigned long target, QPoint at,
                        const DragData& data,
                        std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));

}  // namespace x11_test

#endif
