#include "suggestion_row/win32/suggestion_row_win32.h"

#include <commctrl.h>

#include "platform/win32/wide_text.h"
#include "prediction/builtin_dictionary.h"

namespace keyrelay::main_window::win32 {
namespace {

using platform::win32::to_wide;

constexpr UINT_PTR kSubclassId = 0x5752;  // "WR"
// What the reading thread posts to the form when it is done; the lparam owns the result.
constexpr UINT kReadMessage = WM_APP + 0x52;
// Posted to the form when the row is made, so that the reading waits for the window.
constexpr UINT kStartMessage = WM_APP + 0x53;

}  // namespace

struct SuggestionRowWin32::Loaded {
  std::unique_ptr<prediction::Dictionary> dictionary;
  prediction::LoadedWords words;
};

SuggestionRowWin32::SuggestionRowWin32(HWND form, prediction::WordStore& store)
    : form_(form), store_(store), suggestions_(*this, store_) {
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(form_, GWLP_HINSTANCE));
  for (const layout::ControlSpec& entry : layout::suggestion_controls()) {
    buttons_[static_cast<std::size_t>(layout::suggestion_index(entry))].reset(CreateWindowExW(
        0, WC_BUTTONW, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | BS_PUSHBUTTON,
        0, 0, 0, 0, form_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(layout::control_id(entry))), instance,
        nullptr));
  }
  SetWindowSubclass(form_, &SuggestionRowWin32::form_proc, kSubclassId,
                    reinterpret_cast<DWORD_PTR>(this));
  // The reading starts once the window has come up and waits for input (see form_proc).
  PostMessageW(form_, kStartMessage, 0, 0);
}

void SuggestionRowWin32::start_reading() {
  if (reader_.joinable() || suggestions_.ready()) return;
  // Read away from the window: the program's dictionary and the learned words' file.
  reader_ = std::thread([form = form_, store = &store_] {
    auto loaded = std::make_unique<Loaded>();
    if (auto dictionary =
            prediction::Dictionary::from_table(prediction::builtin_dictionary_table())) {
      loaded->dictionary = std::make_unique<prediction::Dictionary>(std::move(*dictionary));
    }
    loaded->words = prediction::load_words(*store);
    if (PostMessageW(form, kReadMessage, 0, reinterpret_cast<LPARAM>(loaded.get()))) {
      loaded.release();  // the form's queue has it now
    }
  });
}

SuggestionRowWin32::~SuggestionRowWin32() {
  if (reader_.joinable()) reader_.join();
  RemoveWindowSubclass(form_, &SuggestionRowWin32::form_proc, kSubclassId);
  // A result still in the queue is no one's now.
  MSG message;
  while (PeekMessageW(&message, form_, kReadMessage, kReadMessage, PM_REMOVE)) {
    delete reinterpret_cast<Loaded*>(message.lParam);
  }
}

void SuggestionRowWin32::place(int dpi, HFONT font) {
  for (const layout::ControlSpec& entry : layout::suggestion_controls()) {
    HWND button = buttons_[static_cast<std::size_t>(layout::suggestion_index(entry))].get();
    if (button == nullptr) continue;
    const layout::PixelRect rect = layout::pixel_rect(entry, dpi);
    SetWindowPos(button, nullptr, rect.left, rect.top, rect.width, rect.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  }
}

void SuggestionRowWin32::show_words(std::span<const Text> words) {
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    if (buttons_[i].get() == nullptr) continue;
    // A word holds no "&", so nothing in it is taken for a mnemonic.
    const std::wstring caption = i < words.size() ? to_wide(words[i]) : std::wstring();
    SetWindowTextW(buttons_[i].get(), caption.c_str());
  }
}

void SuggestionRowWin32::take(std::unique_ptr<Loaded> loaded) {
  if (reader_.joinable()) reader_.join();
  const Text problem = suggestions_.loaded(std::move(loaded->dictionary), std::move(loaded->words));
  // As every problem of the window's shows.
  if (!problem.empty()) {
    MessageBoxW(form_, to_wide(problem).c_str(), L"keyrelay", MB_OK | MB_ICONWARNING);
  }
}

Text SuggestionRowWin32::forget() {
  start_reading();
  if (reader_.joinable()) reader_.join();
  // The words read may still wait in the queue: take them first, then forget them.
  MSG message;
  while (PeekMessageW(&message, form_, kReadMessage, kReadMessage, PM_REMOVE)) {
    take(std::unique_ptr<Loaded>(reinterpret_cast<Loaded*>(message.lParam)));
  }
  return suggestions_.forget();
}

LRESULT CALLBACK SuggestionRowWin32::form_proc(HWND form, UINT message, WPARAM wparam,
                                               LPARAM lparam, UINT_PTR, DWORD_PTR self) {
  if (message == kReadMessage) {
    reinterpret_cast<SuggestionRowWin32*>(self)->take(
        std::unique_ptr<Loaded>(reinterpret_cast<Loaded*>(lparam)));
    return 0;
  }
  if (message == kStartMessage) {
    reinterpret_cast<SuggestionRowWin32*>(self)->start_reading();
    return 0;
  }
  return DefSubclassProc(form, message, wparam, lparam);
}

Text forget_learned_words(HWND owner, SuggestionRowWin32* row, prediction::WordStore& store) {
  const int answer = MessageBoxW(
      owner,
      L"Forget every word keyrelay has learned from the texts you sent and copied?\r\n\r\n"
      L"The word suggestions then start again from the dictionary alone.",
      L"keyrelay", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
  if (answer != IDYES) return {};
  if (row != nullptr) return row->forget();
  const Text problem = store.erase();
  if (problem.empty()) return {};
  return u"keyrelay could not remove the words it learned, in " + store.location() + u": " +
         problem;
}

}  // namespace keyrelay::main_window::win32
