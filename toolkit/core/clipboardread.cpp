/*
 * Takes one clipboard read at a time from start() through answer() or expire() to finish(), which
 * hands the result to the done handler. The caller supplies the time, and the deadline divides the
 * two endings: from that instant on answer() refuses and expire() succeeds.
 */
#include "toolkit/core/clipboardread.h"

#include <utility>

namespace toolkit {

std::uint64_t ClipboardReads::start(Clock::time_point now, Done done) {
  if (m_current) return 0;
  // Counting up before use makes the first number 1, which keeps 0 free to mean refused.
  m_current = Current{++m_lastId, now + kAnswerBound, std::move(done)};
  return m_current->id;
}

bool ClipboardReads::answer(std::uint64_t id, const ClipboardRead& read, Clock::time_point now) {
  if (!m_current || m_current->id != id || now >= m_current->deadline) return false;
  finish(read);
  return true;
}

bool ClipboardReads::expire(Clock::time_point now) {
  if (!m_current || now < m_current->deadline) return false;
  finish({ClipboardRead::Result::NoAnswer, {}});
  return true;
}

ClipboardReads::Clock::time_point ClipboardReads::deadline() const {
  return m_current ? m_current->deadline : Clock::time_point{};
}

void ClipboardReads::finish(const ClipboardRead& read) {
  // Ended before done runs, so that done may start the next read.
  const Done done = std::move(m_current->done);
  m_current.reset();
  if (done) done(read);
}

}  // namespace toolkit
