#include "delivery/win32/key_sink_win32.h"

#include <windows.h>

namespace keyrelay::win32 {
namespace {
class SendInputKeySink : public KeySink {};
}  // namespace
std::unique_ptr<KeySink> make_key_sink() { return std::make_unique<SendInputKeySink>(); }
}  // namespace keyrelay::win32
