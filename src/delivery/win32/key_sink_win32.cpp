#include "delivery/win32/key_sink_win32.h"

#include "platform/win32/error.h"
#include "platform/win32/wait.h"

namespace keyrelay::delivery::win32 {
namespace {

struct VirtualKey {
  WORD code;
  bool extended;  // on the extended part of the keyboard: the scan code alone names another key
};

VirtualKey virtual_key(Key key) {
  switch (key) {
    case Key::Backspace: return {VK_BACK, false};
    case Key::Break: return {VK_CANCEL, true};
    case Key::CapsLock: return {VK_CAPITAL, false};
    case Key::Delete: return {VK_DELETE, true};
    case Key::Down: return {VK_DOWN, true};
    case Key::End: return {VK_END, true};
    case Key::Enter: return {VK_RETURN, false};
    case Key::Escape: return {VK_ESCAPE, false};
    case Key::Help: return {VK_HELP, false};
    case Key::Home: return {VK_HOME, true};
    case Key::Insert: return {VK_INSERT, true};
    case Key::Left: return {VK_LEFT, true};
    case Key::NumLock: return {VK_NUMLOCK, true};
    case Key::PageDown: return {VK_NEXT, true};
    case Key::PageUp: return {VK_PRIOR, true};
    case Key::PrintScreen: return {VK_SNAPSHOT, true};
    case Key::Right: return {VK_RIGHT, true};
    case Key::ScrollLock: return {VK_SCROLL, false};
    case Key::Tab: return {VK_TAB, false};
    case Key::Up: return {VK_UP, true};
    case Key::Add: return {VK_ADD, false};
    case Key::Subtract: return {VK_SUBTRACT, false};
    case Key::Multiply: return {VK_MULTIPLY, false};
    case Key::Divide: return {VK_DIVIDE, true};
    case Key::Shift: return {VK_SHIFT, false};
    case Key::Control: return {VK_CONTROL, false};
    case Key::Alt: return {VK_MENU, false};
    default: break;
  }
  const int function = static_cast<int>(key) - static_cast<int>(Key::F1);
  return {static_cast<WORD>(VK_F1 + function), false};
}

INPUT key_input(WORD code, bool extended, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = code;
  // Some programs ignore key events whose scan code is 0.
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(code, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = (extended ? KEYEVENTF_EXTENDEDKEY : 0) | (up ? KEYEVENTF_KEYUP : 0);
  return input;
}

class SendInputKeySink : public KeySink {
 public:
  Accepted send(std::span<const KeyEvent> events) override {
    if (events.empty()) return {};
    std::vector<INPUT> inputs = to_inputs(events);
    // Cleared first: a refusal that sets no code must not show an older call's error.
    SetLastError(0);
    const UINT taken = SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    if (taken >= inputs.size()) return {taken, {}};
    // Read before anything else can overwrite it. Input blocked by a program of higher
    // integrity sets no code at all; then there is no reason to name.
    const DWORD code = GetLastError();
    return {taken, code != 0 ? platform::win32::Win32Error(L"SendInput", code).text() : Text()};
  }

  std::optional<LayoutKey> layout_key(char32_t character) override {
    if (character > 0xFFFF) return std::nullopt;
    const SHORT found = VkKeyScanW(static_cast<WCHAR>(character));
    if (found == -1) return std::nullopt;
    const unsigned shift_state = (static_cast<unsigned>(found) >> 8) & 0xFF;
    if (shift_state & ~7u) return std::nullopt;  // needs a key the notation cannot hold
    Modifiers modifiers = 0;
    if (shift_state & 1) modifiers |= kShift;
    if (shift_state & 2) modifiers |= kControl;
    if (shift_state & 4) modifiers |= kAlt;
    return LayoutKey{static_cast<std::uint16_t>(found & 0xFF), modifiers};
  }

  void wait(int milliseconds) override {
    // Only messages that other threads send are run here (an activation sends some); posted
    // input such as a second click on Send stays queued until the handler has finished.
    platform::win32::wait_answering_sent_messages(milliseconds);
  }
};

}  // namespace

std::vector<INPUT> to_inputs(std::span<const KeyEvent> events) {
  std::vector<INPUT> inputs;
  inputs.reserve(events.size());
  for (const KeyEvent& event : events) {
    switch (event.kind) {
      case KeyEvent::Kind::Unit: {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wScan = event.value;
        input.ki.dwFlags = KEYEVENTF_UNICODE | (event.up ? KEYEVENTF_KEYUP : 0);
        inputs.push_back(input);
        break;
      }
      case KeyEvent::Kind::Named: {
        const VirtualKey key = virtual_key(static_cast<Key>(event.value));
        inputs.push_back(key_input(key.code, key.extended, event.up));
        break;
      }
      case KeyEvent::Kind::Layout:
        // The layout's keys for characters lie on the main block, none of them extended.
        inputs.push_back(key_input(event.value, false, event.up));
        break;
    }
  }
  return inputs;
}

std::unique_ptr<KeySink> make_key_sink() { return std::make_unique<SendInputKeySink>(); }

}  // namespace keyrelay::delivery::win32
