#pragma once
// Hover to press: resting the pointer on a button for a set time presses it, as a click would.
// A plain state machine on a clock the caller supplies, so its timing is tested without waiting.

#include <cstdint>

namespace keyrelay::main_window {

class HoverPress {
 public:
  using Millis = std::int64_t;
  static constexpr int kNone = 0;  // no button under the pointer

  // 0 turns hover off. A new period starts every rest afresh.
  void set_period(int period_ms, Millis now);
  int period() const { return period_ms_; }
  bool on() const { return period_ms_ > 0; }

  // Where the pointer is now: the button under it (kNone for none) and whether a mouse button is
  // held. Returns the button to press now, or kNone. A press starts the rest again, so a resting
  // hand presses again only after a further full period; leaving the button starts over.
  int update(int button, bool held, Millis now);

  // A click of `button` by the mouse or the keyboard: it is the press of the rest under way,
  // which starts again, so a click while resting counts once.
  void clicked(int button, Millis now);

  // The button the pointer rests on (kNone when off or nowhere), and how much of its period
  // has run, in thousandths, for the progress the button shows.
  int resting() const { return on() ? button_ : kNone; }
  int progress_permille(Millis now) const;

 private:
  int period_ms_ = 0;
  int button_ = kNone;
  Millis since_ = 0;
};

}  // namespace keyrelay::main_window
