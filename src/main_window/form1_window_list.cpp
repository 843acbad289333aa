#include "main_window/form1.h"

namespace keyrelay {

void Form1::cmdListWindows_Click() {}
void Form1::lstWindow_Click() {}
void Form1::HwndProp(WindowHandle lWindow) { hwndSelected_ = lWindow; }

}  // namespace keyrelay
