/*
 * Remembers the button whose double click already pressed, so the click from that same release is
 * swallowed once.
 */
#include "main_window/button_clicks.h"

namespace keyrelay::main_window {

bool ButtonClicks::press(int button, Report report, bool on_release) {
  if (report == Report::DoubleClick) {
    counted_ = button;
    return true;
  }
  if (on_release && counted_ == button) {
    counted_ = kNone;
    return false;
  }
  return true;
}

}  // namespace keyrelay::main_window
