#pragma once
// The row of word suggestions on the Win32 window: five push buttons above the keys, made when
// the option goes on and gone when it goes off. Their presses reach Form1 the way every
// button's do (their ids are in the layout). The dictionary and the learned words are read on
// a thread of their own, so the window shows at once; the row fills in when they are read.
//
// Takes: two messages of its own on the form (a subclass of the form): the start of the reading
// and the reading's result. Every other message goes on to the form untouched; the row's
// presses are the buttons' own BN_CLICKED, which reach the form as every button's do.

#include <windows.h>

#include <array>
#include <cstdint>
#include <memory>
#include <thread>

#include "layout/layout.h"
#include "suggestion_row/word_suggestions.h"
#include "platform/win32/owners.h"
#include "prediction/word_store.h"

namespace keyrelay::main_window::win32 {

class SuggestionRowWin32 : public SuggestionRowView {
 public:
  // Makes the buttons in `form` and starts reading; whoever shows the row hands `suggestions()`
  // to Form1. Keep `store` alive as long as this.
  SuggestionRowWin32(HWND form, prediction::WordStore& store);
  ~SuggestionRowWin32() override;
  SuggestionRowWin32(const SuggestionRowWin32&) = delete;
  SuggestionRowWin32& operator=(const SuggestionRowWin32&) = delete;

  WordSuggestions& suggestions() { return suggestions_; }

  // Places the buttons as the window lays out its controls at `dpi` (the keys' size included).
  void place(int dpi, HFONT font);
  void show_words(std::span<const Text> words) override;

  // Forgets the learned words (waits for the reading first, so none come back after).
  Text forget();

 private:
  struct Loaded;
  static LRESULT CALLBACK form_proc(HWND form, UINT message, WPARAM wparam, LPARAM lparam,
                                    UINT_PTR, DWORD_PTR self);
  void start_reading();
  void take(std::unique_ptr<Loaded> loaded);

  HWND form_;
  prediction::WordStore& store_;
  WordSuggestions suggestions_;
  std::array<platform::win32::OwnedWindow, layout::kSuggestionButtons> buttons_;
  std::thread reader_;
};

// Asks the user whether to forget every learned word; on Yes forgets them, in `row` when the
// row is on and in `store` in any case. Empty when done or answered No; otherwise the problem.
Text forget_learned_words(HWND owner, SuggestionRowWin32* row, prediction::WordStore& store);

}  // namespace keyrelay::main_window::win32
