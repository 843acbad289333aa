#pragma once
// Hover to press: resting the pointer on a button for a set time presses it, as a click would.
// A plain state machine on a clock the caller supplies, so its timing is tested without waiting.

#include <cstdint>
#include <optional>

namespace keyrelay::pressing {

class HoverPress {
 public:
  using Millis = std::int64_t;
  static constexpr int kNone = 0;  // no button under the pointer
  struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
  };

  // 0 turns hover off. The rest under way starts its period again from `now`; a rest that has
  // already pressed stays spent, so changing the period never presses the same rest twice.
  void set_period(int period_ms, Millis now);
  // The same, with where the pointer is now: the next sample tells from it whether the pointer
  // has moved since hover was turned on.
  void set_period(int period_ms, Millis now, Point pointer);
  int period() const { return period_ms_; }
  bool on() const { return period_ms_ > 0; }

  // Where the pointer is now (`pointer`, in screen pixels), the button under it (kNone for none)
  // and whether a mouse button is held. Returns the button to press now, or kNone. A rest
  // presses once: the button presses again only after the pointer has left it and come back,
  // however long it stays. A rest counts only once the pointer has moved: a pointer that stood
  // still while a button came under it (at start, or as the window moved) presses nothing until
  // the hand moves it, and its period runs from that movement.
  int update(int button, bool held, Millis now, Point pointer);

  // A click of `button` by the mouse or the keyboard: when it is the button the pointer rests
  // on, the click is that rest's press, and the rest presses nothing more.
  void clicked(int button);

  // The button the pointer rests on (kNone when off or nowhere), and how much of its period
  // has run, in thousandths, for the bar the button shows; 0 once the rest has pressed.
  int resting() const { return on() ? button_ : kNone; }
  bool spent() const { return spent_; }
  int progress_permille(Millis now) const;

 private:
  int period_ms_ = 0;
  int button_ = kNone;
  Millis since_ = 0;
  bool spent_ = false;  // this rest has pressed, or was clicked
  bool moved_ = false;  // the pointer has moved since this rest began, or brought it about
  std::optional<Point> pointer_;  // where the last sample found the pointer
};

}  // namespace keyrelay::pressing
