#include "delivery/win32/key_sink_win32.h"

#include <imm.h>

#include <array>
#include <map>

#include "delivery/keys.h"
#include "platform/win32/error.h"
#include "platform/win32/wait.h"

namespace keyrelay::delivery::win32 {
namespace {

// WM_IME_CONTROL's question "is the input method open?", as documented; mingw-w64's imm.h
// does not carry it.
constexpr WPARAM kImeGetOpenStatus = 0x0005;

INPUT key_input(WORD code, bool extended, bool up, WORD scan = 0) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = code;
  // Some programs ignore key events whose scan code is 0, and some read nothing else.
  input.ki.wScan = scan != 0 ? scan : static_cast<WORD>(MapVirtualKeyW(code, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = (extended ? KEYEVENTF_EXTENDEDKEY : 0) | (up ? KEYEVENTF_KEYUP : 0);
  return input;
}

// The questions the character-to-key table is built from, put to one keyboard layout. Each is
// asked on a keyboard state of its own with only the modifiers in question down and Caps Lock
// off, as the send types with Caps Lock off.
class LayoutQuestions : public delivery::LayoutProbe {
 public:
  explicit LayoutQuestions(HKL layout) : layout_(layout) {
    // The main block first: letters, digits, Space and the punctuation keys. The numeric keypad
    // depends on Num Lock and is left out.
    for (WORD code = '0'; code <= '9'; ++code) keys_.push_back(code);
    for (WORD code = 'A'; code <= 'Z'; ++code) keys_.push_back(code);
    for (WORD code = VK_OEM_1; code <= VK_OEM_3; ++code) keys_.push_back(code);
    keys_.push_back(0xC1);  // the two keys of Brazilian keyboards
    keys_.push_back(0xC2);
    for (WORD code = VK_OEM_4; code <= VK_OEM_8; ++code) keys_.push_back(code);
    for (WORD code = 0xE1; code <= 0xE4; ++code) keys_.push_back(code);  // VK_OEM_102 among them
    keys_.push_back(VK_SPACE);
  }

  std::span<const std::uint16_t> keys() override { return keys_; }

  delivery::KeyAnswer press(std::uint16_t code, delivery::Modifiers modifiers) override {
    std::array<BYTE, 256> state{};
    if (modifiers & delivery::kShift) state[VK_SHIFT] = state[VK_LSHIFT] = 0x80;
    if (modifiers & delivery::kControl) state[VK_CONTROL] = state[VK_LCONTROL] = 0x80;
    if (modifiers & delivery::kAlt) state[VK_MENU] = state[VK_LMENU] = 0x80;
    WCHAR buffer[8]{};
    const int count = ToUnicodeEx(code, scan_code(code), state.data(), buffer, 8, 0, layout_);
    delivery::KeyAnswer answer;
    if (count > 0) {
      answer.kind = delivery::KeyAnswer::Kind::Characters;
      answer.text.assign(reinterpret_cast<const char16_t*>(buffer),
                         static_cast<std::size_t>(count));
    } else if (count < 0) {
      // A dead key: Space after it gives its character alone, and ends the dead state, which
      // would otherwise change the answer to the next question.
      std::array<BYTE, 256> plain{};
      WCHAR composed[8]{};
      const int after =
          ToUnicodeEx(VK_SPACE, scan_code(VK_SPACE), plain.data(), composed, 8, 0, layout_);
      answer.kind = delivery::KeyAnswer::Kind::Dead;
      if (after > 0) {
        answer.text.assign(reinterpret_cast<const char16_t*>(composed),
                           static_cast<std::size_t>(after));
      }
    }
    return answer;
  }

  std::uint16_t scan_code(std::uint16_t code) override {
    return static_cast<std::uint16_t>(MapVirtualKeyExW(code, MAPVK_VK_TO_VSC, layout_));
  }
  std::uint16_t space_code() override { return VK_SPACE; }

 private:
  HKL layout_;
  std::vector<std::uint16_t> keys_;
};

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

  delivery::TargetKeyboard keyboard_of(WindowHandle target) override {
    const HWND window = reinterpret_cast<HWND>(static_cast<std::intptr_t>(target));
    const DWORD thread = GetWindowThreadProcessId(window, nullptr);
    const HKL layout = GetKeyboardLayout(thread);
    // A layout answers the same for as long as the program runs, and asking it every key in
    // every shift state takes longer than the typing of a short text (some 25 ms under Wine):
    // each layout is asked once.
    auto known = layouts_.find(layout);
    if (known == layouts_.end()) {
      LayoutQuestions probe(layout);
      known = layouts_.emplace(layout, delivery::LayoutTable::build(probe)).first;
    }
    delivery::TargetKeyboard keyboard{known->second, false};
    // The input method's window answers for the target's thread, also across processes.
    if (const HWND ime = ImmGetDefaultIMEWnd(window); ime != nullptr) {
      DWORD_PTR open = 0;
      if (SendMessageTimeoutW(ime, WM_IME_CONTROL, kImeGetOpenStatus, 0, SMTO_ABORTIFHUNG, 500,
                              &open) != 0) {
        keyboard.ime_open = open != 0;
      }
    }
    return keyboard;
  }

  delivery::KeyboardState keyboard_state() override {
    delivery::KeyboardState state;
    state.caps_lock = (GetKeyState(VK_CAPITAL) & 1) != 0;
    // Every side's modifier key the send knows how to let go of; the mask key is never held.
    for (const delivery::HeldKeyRow& row : delivery::held_key_rows()) {
      if (row.key == delivery::HeldKey::Mask) continue;
      if (GetAsyncKeyState(row.virtual_key) & 0x8000) state.held.push_back(row.key);
    }
    return state;
  }

  bool pause(int milliseconds) override {
    const DWORD start = GetTickCount();
    for (;;) {
      MSG message;
      PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
      // A click on any of keyrelay's windows, in the client area or on the frame.
      if (PeekMessageW(&message, nullptr, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE) ||
          PeekMessageW(&message, nullptr, WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, PM_REMOVE)) {
        return true;
      }
      const DWORD elapsed = GetTickCount() - start;
      if (elapsed >= static_cast<DWORD>(milliseconds)) return false;
      MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(milliseconds) - elapsed,
                                QS_SENDMESSAGE | QS_MOUSEBUTTON);
    }
  }

  void wait(int milliseconds) override {
    // Only messages that other threads send are run here (an activation sends some); posted
    // input such as a second click on Send stays queued until the handler has finished.
    platform::win32::wait_answering_sent_messages(milliseconds);
  }

  int wait_for_window_change(int milliseconds) override {
    const DWORD start = GetTickCount();
    window_changes_.wait(milliseconds);
    return static_cast<int>(GetTickCount() - start);
  }

 private:
  // Watching from the start, so the change a raise causes is seen however soon it comes.
  platform::win32::WindowChangeWatch window_changes_;
  std::map<HKL, delivery::LayoutTable> layouts_;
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
        const delivery::KeyRow& key = delivery::row_of(static_cast<Key>(event.value));
        inputs.push_back(key_input(key.virtual_key, key.extended, event.up));
        break;
      }
      case KeyEvent::Kind::Layout:
        // The layout's keys for characters lie on the main block, none of them extended.
        inputs.push_back(key_input(event.value, false, event.up, event.scan));
        break;
      case KeyEvent::Kind::Held: {
        const delivery::HeldKeyRow& key =
            delivery::row_of(static_cast<delivery::HeldKey>(event.value));
        inputs.push_back(key_input(key.virtual_key, key.extended, event.up));
        break;
      }
      case KeyEvent::Kind::Pause:
        break;  // the send waits there; no key goes to the system
    }
  }
  return inputs;
}

std::unique_ptr<KeySink> make_key_sink() { return std::make_unique<SendInputKeySink>(); }

}  // namespace keyrelay::delivery::win32
