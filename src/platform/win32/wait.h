#pragma once
// Waiting on the user interface thread without freezing other programs.

namespace keyrelay::platform::win32 {

// Lets `milliseconds` pass while this thread keeps answering the messages other threads send
// it (an activation, a clipboard viewer's request), without running any of the user's own
// input: posted messages such as a second click stay queued for the caller's loop.
void wait_answering_sent_messages(int milliseconds);

}  // namespace keyrelay::platform::win32
