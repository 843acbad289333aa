/*
 * Gives hover and scanning the same form to work on.
 */
#include "pressing/win32/pressing_win32.h"

namespace keyrelay::pressing::win32 {

PressingWin32::PressingWin32(HWND form, const PressTargets& targets) : hover_(form, targets.buttons), scan_(form, targets) {}

}  // namespace keyrelay::pressing::win32
