#pragma once
// The ways of pressing other than a click, on the real window: what the window's options turn
// on and off through the PressModes seam.

#include <windows.h>

#include "pressing/modes.h"
#include "pressing/targets.h"
#include "pressing/win32/hover_win32.h"
#include "pressing/win32/scan_win32.h"

namespace keyrelay::pressing::win32 {

class PressingWin32 : public PressModes {
 public:
  // Keep `form` alive as long as this, or destroy this first.
  PressingWin32(HWND form, const PressTargets& targets);

  void set_hover_ms(int period_ms) override { hover_.set_period(period_ms); }
  int hover_ms() const override { return hover_.period(); }
  void set_scan_ms(int step_ms) override { scan_.set_step(step_ms); }
  int scan_ms() const override { return scan_.step(); }
  void set_scan_order(ScanOrder order) override { scan_.set_order(order); }

  ScanWin32& scan() { return scan_; }

 private:
  HoverWin32 hover_;
  ScanWin32 scan_;
};

}  // namespace keyrelay::pressing::win32
