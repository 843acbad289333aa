#include "main_window/hover.h"

#include <algorithm>

namespace keyrelay::main_window {

void HoverPress::set_period(int period_ms, Millis now) {
  period_ms_ = std::max(period_ms, 0);
  since_ = now;
}

int HoverPress::update(int button, bool held, Millis now) {
  if (button != button_) {
    button_ = button;
    since_ = now;
    return kNone;
  }
  // A held mouse button is a click on its way; its release presses, the rest must not as well.
  if (held) since_ = now;
  if (!on() || button_ == kNone || now - since_ < period_ms_) return kNone;
  // Timed from now, not from when the period ran out: a late tick never makes a burst.
  since_ = now;
  return button_;
}

void HoverPress::clicked(int button, Millis now) {
  if (button == button_) since_ = now;
}

int HoverPress::progress_permille(Millis now) const {
  if (resting() == kNone) return 0;
  const Millis elapsed = std::clamp<Millis>(now - since_, 0, period_ms_);
  return static_cast<int>(elapsed * 1000 / period_ms_);
}

}  // namespace keyrelay::main_window
