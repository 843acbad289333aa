#include "main_window/button_clicks.h"

namespace keyrelay::main_window {

bool ButtonClicks::press(int button, Report report) {
  if (report == Report::DoubleClick) {
    counted_ = button;
    return true;
  }
  const bool already = counted_ == button;
  counted_ = kNone;
  return !already;
}

}  // namespace keyrelay::main_window
