#pragma once
// Waiting for another program to read the keys typed into it.

#include <windows.h>

namespace keyrelay::platform::win32 {

// The keys a send typed can still wait in the target's input queue when the send is over, and a
// window that comes to the front before the target has read them takes them away from it: under
// Wine they are lost. No call tells when another program has read its input, so this waits until
// the target's program has answered and then used no processor time for a while (handling keys
// takes some), up to a bound for a long text still being handled. Sent messages are answered
// meanwhile.
void wait_until_input_read(HWND target);

}  // namespace keyrelay::platform::win32
