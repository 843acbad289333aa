#include "main_window/form1.h"

namespace keyrelay {

void Form1::cmdSendKeys_Click() {}
void Form1::Command51_Click() {}

}  // namespace keyrelay
