/*
 * Times one rest of the pointer on one button: update begins a rest when the button changes, and
 * since_, spent_ and moved_ describe that rest until the next change.
 */
#include "pressing/hover.h"

#include <algorithm>

namespace keyrelay::pressing {

void HoverPress::set_period(int period_ms, Millis now) {
  period_ms_ = std::max(period_ms, 0);
  since_ = now;
}

void HoverPress::set_period(int period_ms, Millis now, Point pointer) {
  set_period(period_ms, now);
  pointer_ = pointer;
}

int HoverPress::update(int button, bool held, Millis now, Point pointer) {
  // The first sample has no earlier point to differ from, so it counts as not moved.
  const bool moved = pointer_ && *pointer_ != pointer;
  pointer_ = pointer;
  if (button != button_) {
    button_ = button;
    since_ = now;
    spent_ = false;
    moved_ = moved;
    return kNone;
  }
  if (!moved_) {
    if (!moved) return kNone;
    moved_ = true;
    since_ = now;
  }
  // A held mouse button is a click on its way; its release presses, the rest must not as well.
  if (held) since_ = now;
  if (!on() || button_ == kNone || spent_ || now - since_ < period_ms_) return kNone;
  spent_ = true;
  return button_;
}

void HoverPress::clicked(int button) {
  if (button != kNone && button == button_) spent_ = true;
}

int HoverPress::progress_permille(Millis now) const {
  if (resting() == kNone || spent_ || !moved_) return 0;
  // With a period of 800, 200 elapsed gives 250. A period of 0 has already returned above, so the
  // division is never by zero.
  const Millis elapsed = std::clamp<Millis>(now - since_, 0, period_ms_);
  return static_cast<int>(elapsed * 1000 / period_ms_);
}

}  // namespace keyrelay::pressing
