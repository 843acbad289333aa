#pragma once
// Hover to press: resting the pointer on a button for a set time presses it, as a click would.
// A plain state machine on a clock the caller supplies, so its timing is tested without waiting.

#include <cstdint>

namespace keyrelay::pressing {

class HoverPress {
 public:
  using Millis = std::int64_t;
  static constexpr int kNone = 0;  // no button under the pointer

  // 0 turns hover off. The rest under way starts its period again from `now`; a rest that has
  // already pressed stays spent, so changing the period never presses the same rest twice.
  void set_period(int period_ms, Millis now);
  int period() const { return period_ms_; }
  bool on() const { return period_ms_ > 0; }

  // Where the pointer is now: the button under it (kNone for none) and whether a mouse button is
  // held. Returns the button to press now, or kNone. A rest presses once: the button presses
  // again only after the pointer has left it and come back, however long it stays.
  int update(int button, bool held, Millis now);

  // A click of `button` by the mouse or the keyboard: when it is the button the pointer rests
  // on, the click is that rest's press, and the rest presses nothing more.
  void clicked(int button);

  // The button the pointer rests on (kNone when off or nowhere), and how much of its period
  // has run, in thousandths, for the bar the button shows; 0 once the rest has pressed.
  int resting() const { return on() ? button_ : kNone; }
  bool spent() const { return spent_; }
  int progress_permille(Millis now) const;

 private:
  int period_ms_ = 0;
  int button_ = kNone;
  Millis since_ = 0;
  bool spent_ = false;  // this rest has pressed, or was clicked
};

}  // namespace keyrelay::pressing
