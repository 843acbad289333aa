#include <utility>

#include "core/message.h"
#include "delivery/key_sink.h"
#include "copy_notice/copy_notice.h"
#include "main_window/form1.h"
#include "layout/layout.h"
#include "window_access/window.h"

namespace keyrelay::main_window {

// What the send flow shows, in the window: its messages as message boxes, the wait before
// typing and a long send's progress in the title bar.
class Form1::SendView : public send_flow::SendView {
 public:
  explicit SendView(Notifier& notifier) : notifier_(notifier) {}

  void show_problem(TextView message,
                    const std::optional<window_access::Rect>& keep_in_sight) override {
    if (keep_in_sight) {
      notifier_.show_problem_clear_of(message, ScreenRect{keep_in_sight->left, keep_in_sight->top,
                                                          keep_in_sight->right,
                                                          keep_in_sight->bottom});
      return;
    }
    notifier_.show_problem(message);
  }

  void show_countdown(int seconds_left) override {
    if (seconds_left <= 0) {
      notifier_.set_title(layout::kWindowTitle);
      return;
    }
    notifier_.set_title(Text(Message() << "Typing in " << seconds_left) + u"\u2026");
  }

  // A long send shows its progress after the title, which comes back when it ends.
  void show_progress(const Text& status) override {
    Text title(layout::kWindowTitle);
    if (!status.empty()) title += u" - " + status;
    notifier_.set_title(title);
  }

 private:
  Notifier& notifier_;
};

// Here, where the view is a whole type.
Form1::Form1(const Form1Parts& parts) : parts_(parts) {}
Form1::~Form1() = default;

send_flow::SendFlow& Form1::flow() {
  if (!flow_) {
    send_view_ = std::make_unique<SendView>(parts_.notifier);
    send_flow::AfterSend after;
    after.learn = [this](TextView text) { learn(text); };
    after.give_front_back = [this](WindowHandle typed_into) {
      if (give_front_back) give_front_back(typed_into);
    };
    flow_ = std::make_unique<send_flow::SendFlow>(send_flow::FlowServices{
        parts_.windows, parts_.keys, parts_.clipboard, objWindow(),
        parts_.clock != nullptr ? *parts_.clock : send_flow::steady_clock(), *send_view_,
        std::move(after)});
  }
  return *flow_;
}

void Form1::set_clock(send_flow::Clock& clock) {
  parts_.clock = &clock;
  flow_.reset();
}

send_flow::Request Form1::send_request() const {
  send_flow::Request request;
  request.origin = scanning_ ? send_flow::Origin::Scanning : send_flow::Origin::SendButton;
  request.send = {parts_.Text1.text(), literal_reserved_, parts_.txtHwnd.text(), send_options_};
  request.picked = picked_;
  request.wait_s = wait_before_typing_s_;
  request.learn = true;
  return request;
}

void Form1::cmdSendKeys_Press() { flow().arm(send_request()); }

void Form1::cmdSendKeys_Release() { flow().confirm_soon(); }

void Form1::ForgetPressedSend() {
  if (flow_) flow_->disarm();
}

// Neither handler touches Text1, CAPS, SHFT, the caret or the focus: after a send the target
// is the active window, and after a copy the focus stays on the button.
void Form1::cmdSendKeys_Click() { flow().run(send_request()); }

void Form1::Command51_Click() {
  const Text text = parts_.Text1.text();
  const Text problem = delivery::copy_text(text, parts_.clipboard);
  if (!problem.empty()) {
    parts_.notifier.show_problem(problem);
    return;
  }
  parts_.notifier.show_notice(copy_notice(text));
  learn(text);
}

}  // namespace keyrelay::main_window
