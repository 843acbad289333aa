#include "delivery/win32/clipboard_win32.h"

#include <windows.h>

namespace keyrelay::win32 {
namespace {
class SystemClipboard : public Clipboard {};
}  // namespace
std::unique_ptr<Clipboard> make_clipboard() { return std::make_unique<SystemClipboard>(); }
}  // namespace keyrelay::win32
