#pragma once
// The ways of pressing a window's buttons other than a click, as the window's options set them.
// The window holds this seam; the Win32 side of pressing implements it.

#include "pressing/scan_order.h"

namespace keyrelay::pressing {

class PressModes {
 public:
  virtual ~PressModes() = default;
  PressModes() = default;
  PressModes(const PressModes&) = delete;
  PressModes& operator=(const PressModes&) = delete;

  // Resting the pointer on a button for `period_ms` presses it; 0 turns this off.
  virtual void set_hover_ms(int period_ms) = 0;
  virtual int hover_ms() const = 0;
  // Scanning with one switch, the highlight moving every `step_ms`; 0 turns this off.
  virtual void set_scan_ms(int step_ms) = 0;
  virtual int scan_ms() const = 0;
  // What the highlight visits first after every press: the rows, or the likeliest keys.
  virtual void set_scan_order(ScanOrder order) = 0;
};

}  // namespace keyrelay::pressing
