#pragma once
// Which of the buttons' click reports are presses. Every click of a button is one press, however
// quickly it follows the one before: a button the window draws itself (and a button that asks for
// notifications) reports the second click of a quick pair as a double click instead of a click,
// and that report is a press too. Should a system report both for the one click, the click that
// the release of that same click reports (no mouse button or key gone down since the double
// click) presses nothing; a press made another way (hover, the keyboard) always counts.

namespace keyrelay::main_window {

class ButtonClicks {
 public:
  enum class Report { Click, DoubleClick };

  // A mouse button or a key went down in the window: what it reports next is a new click.
  void input_down() { counted_ = kNone; }

  // Whether this report of the button `button` (never 0) is a press to carry out;
  // `on_release` when it comes from the release of a mouse button.
  bool press(int button, Report report, bool on_release);

 private:
  static constexpr int kNone = 0;
  int counted_ = kNone;  // the button whose double click pressed for the click under way
};

}  // namespace keyrelay::main_window
