#pragma once
// Form1 on stand-ins: fake controls, a simulated desktop, a recording key sink and an
// in-memory clipboard. Tests reach every part through the members.

#include "main_window/form1.h"
#include "support/fake_clipboard.h"
#include "support/fake_controls.h"
#include "support/recording_key_sink.h"
#include "support/sim_desktop.h"

namespace keyrelay::testing {

using main_window::Form1;
using main_window::Form1Parts;

struct Form1Fixture {
  Form1Fixture() { lstWindow.on_selection_change = [this] { form.lstWindow_Click(); }; }

  FakeTextBox Text1{u"Text1"};
  FakeTextBox txtHwnd;
  FakeListBox lstWindow;
  RecordingNotifier notifier;
  SimDesktop desktop;
  RecordingKeySink keys;
  FakeClipboard clipboard;
  Form1 form{Form1Parts{Text1, txtHwnd, lstWindow, notifier, desktop, keys, clipboard}};
};

}  // namespace keyrelay::testing
