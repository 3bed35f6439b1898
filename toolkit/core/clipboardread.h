#ifndef VORLA_TOOLKIT_CORE_CLIPBOARDREAD_H
#define VORLA_TOOLKIT_CORE_CLIPBOARDREAD_H

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace toolkit {

// What a read of the clipboard's text gave.
struct ClipboardRead {
  enum class Result {
    Text,      // text: the clipboard's text, UTF-8
    NoText,    // the clipboard is empty or holds no text
    NoAnswer,  // its owner did not answer within ClipboardReads::kAnswerBound
  };
  Result result = Result::NoText;
  std::string text;
};

// The reads of the clipboard's text that a backend has under way, on every
// platform: one at a time, each answered once, and never later than
// kAnswerBound after it started. A backend asks the clipboard's owner
// without waiting for it and keeps running its event loop; it hands the
// owner's answer to answer() and calls expire() from a timer at deadline().
// Whatever the read ends in reaches its done handler from there, so a
// clipboard that does not answer never holds up the window.
class ClipboardReads {
 public:
  using Clock = std::chrono::steady_clock;
  using Done = std::function<void(const ClipboardRead&)>;

  // An owner that has not answered by then is taken to never answer.
  static constexpr std::chrono::milliseconds kAnswerBound{2000};

  // Starts a read at now that ends in done. Returns its number, which the
  // backend gives back with the answer; or 0 while another read is under
  // way: a second Ctrl+V then joins the first one, and its done is never
  // called.
  std::uint64_t start(Clock::time_point now, Done done);
  // The owner's answer to read number id, at now. Ends the read through its
  // done if it is the read under way and its bound has not run out; an
  // answer after that, or to a read already ended, is dropped. Returns
  // whether it ended the read.
  bool answer(std::uint64_t id, const ClipboardRead& read, Clock::time_point now);
  // Ends the read under way as NoAnswer if its bound has run out at now.
  // Returns whether it did; the backend then abandons its request.
  bool expire(Clock::time_point now);

  // Whether a read is under way, and until when.
  bool waiting() const { return m_current.has_value(); }
  Clock::time_point deadline() const;

 private:
  struct Current {
    std::uint64_t id = 0;
    Clock::time_point deadline;
    Done done;
  };
  void finish(const ClipboardRead& read);

  std::uint64_t m_lastId = 0;
  std::optional<Current> m_current;
};

}  // namespace toolkit

#endif  // VORLA_TOOLKIT_CORE_CLIPBOARDREAD_H
