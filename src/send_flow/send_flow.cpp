#include "send_flow/send_flow.h"

#include <chrono>
#include <utility>
#include <variant>

#include "delivery/key_sink.h"
#include "window_access/window_system.h"

namespace keyrelay::send_flow {
namespace {

Outcome::Ended ended_of(delivery::SendResult::Outcome outcome) {
  switch (outcome) {
    case delivery::SendResult::Outcome::Typed: return Outcome::Ended::Typed;
    case delivery::SendResult::Outcome::Refused: return Outcome::Ended::Refused;
    case delivery::SendResult::Outcome::CutShort: return Outcome::Ended::CutShort;
    case delivery::SendResult::Outcome::Stopped: return Outcome::Ended::Stopped;
  }
  return Outcome::Ended::Refused;
}

// Keeps `running` set for as long as a run lasts, whichever way it ends.
class Running {
 public:
  explicit Running(bool& running) : running_(running) { running_ = true; }
  ~Running() { running_ = false; }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;

 private:
  bool& running_;
};

class SteadyClock : public Clock {
 public:
  std::int64_t now_ms() override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
};

}  // namespace

Clock& steady_clock() {
  static SteadyClock clock;
  return clock;
}

bool same_send(const Request& a, const Request& b) {
  if (a.from_clipboard != b.from_clipboard) return false;
  if (!a.from_clipboard && a.send.text != b.send.text) return false;
  return a.send.literal == b.send.literal && a.send.handle_text == b.send.handle_text &&
         a.send.options == b.send.options && a.picked == b.picked && a.origin == b.origin &&
         a.wait_s == b.wait_s && a.learn == b.learn;
}

SendFlow::SendFlow(const FlowServices& services) : services_(services) {}

delivery::SendServices SendFlow::send_services() {
  return {services_.windows, services_.keys, services_.target,
          [this](const Text& status) { services_.view.show_progress(status); }};
}

std::optional<delivery::SendRequest> SendFlow::text_of(const Request& request, Text& problem) {
  if (!request.from_clipboard) return request.send;
  delivery::ClipboardText clipboard = delivery::clipboard_text(services_.clipboard);
  if (!clipboard.text) {
    problem = std::move(clipboard.problem);
    return std::nullopt;
  }
  delivery::SendRequest send = request.send;
  send.text = std::move(*clipboard.text);
  return send;
}

void SendFlow::arm(const Request& request) {
  armed_.reset();
  if (running_ || request.wait_s > 0) return;
  const std::int64_t at = services_.clock.now_ms();
  Text problem;
  std::optional<delivery::SendRequest> send = text_of(request, problem);
  if (!send) return;
  std::variant<delivery::PlannedSend, delivery::SendResult> plan =
      delivery::plan(*send, send_services(), &request.picked);
  // A refusal is left to the run, which makes the whole send again and says why.
  auto* planned = std::get_if<delivery::PlannedSend>(&plan);
  if (planned == nullptr) return;
  Request armed_request = request;
  armed_request.send = std::move(*send);
  armed_ = Armed{std::move(armed_request), std::move(*planned), at};
}

void SendFlow::confirm_soon() {
  if (armed_) delivery::ask_if_still_as_planned(armed_->plan, services_.windows);
}

bool SendFlow::fresh(const Armed& armed, const Request& request) {
  const std::int64_t age = services_.clock.now_ms() - armed.at_ms;
  if (age < 0 || age > kArmedPlanMaxAgeMs || !same_send(armed.request, request)) return false;
  // The window in front when the plan was made is the target only while it still is, and a
  // window in front shows and takes input; nothing else about it is read again, so its typing
  // starts at once. A window named by its handle is read again for what can have changed.
  if (!request.send.handle_text) {
    return services_.windows.foreground_window() == armed.plan.handle;
  }
  return delivery::still_as_planned(armed.plan, services_.windows);
}

bool SendFlow::count_down(int seconds) {
  for (int left = seconds; left > 0; --left) {
    services_.view.show_countdown(left);
    // A click on keyrelay's window ends the pause early and is used up by it.
    if (services_.keys.pause(1000)) {
      services_.view.show_countdown(0);
      return false;
    }
  }
  if (seconds > 0) services_.view.show_countdown(0);
  return true;
}

Outcome SendFlow::run(const Request& request) {
  // A run never starts inside another: the second one is dropped unseen, and the first goes on.
  if (running_) {
    Outcome busy;
    busy.ended = Outcome::Ended::Busy;
    return busy;
  }
  const Running running(running_);
  std::optional<Armed> armed = std::exchange(armed_, std::nullopt);
  const Outcome outcome = carry_out(request, std::move(armed));
  after(request, outcome);
  return outcome;
}

Outcome SendFlow::carry_out(const Request& request, std::optional<Armed> armed) {
  Outcome outcome;
  if (!count_down(request.wait_s)) {
    outcome.ended = Outcome::Ended::Cancelled;
    return outcome;
  }
  const delivery::SendServices services = send_services();
  delivery::SendResult result;
  if (armed && fresh(*armed, request)) {
    outcome.used_armed_plan = true;
    outcome.target = armed->plan.handle;
    // A plan for the window in front was made with it in front, and it still is.
    result = delivery::type_planned(armed->plan, services, !request.send.handle_text);
  } else {
    Text problem;
    const std::optional<delivery::SendRequest> send = text_of(request, problem);
    if (!send) {
      services_.view.show_problem(problem, std::nullopt);
      outcome.ended = Outcome::Ended::Refused;
      outcome.problem = std::move(problem);
      return outcome;
    }
    std::variant<delivery::PlannedSend, delivery::SendResult> plan =
        delivery::plan(*send, services, &request.picked);
    if (auto* planned = std::get_if<delivery::PlannedSend>(&plan)) {
      outcome.target = planned->handle;
      result = delivery::type_planned(*planned, services);
    } else {
      result = std::move(std::get<delivery::SendResult>(plan));
    }
  }
  outcome.ended = ended_of(result.outcome);
  outcome.events_sent = result.events_sent;
  outcome.problem = result.problem;
  if (!result.problem.empty()) services_.view.show_problem(result.problem, result.keep_in_sight);
  return outcome;
}

void SendFlow::after(const Request& request, const Outcome& outcome) {
  // What arrived is learned, unless it went into a password box.
  if (request.learn && services_.after.learn && outcome.ended == Outcome::Ended::Typed &&
      outcome.problem.empty() && outcome.target != 0 &&
      !services_.windows.focus_is_password(outcome.target)) {
    const Text text = request.send.text;
    services_.after.learn(text);
  }
  if (request.origin == Origin::Scanning && services_.after.give_front_back) {
    // The target raised for the send has keys to read, even from an empty text: it was raised.
    const bool typed_into = outcome.events_sent > 0 || outcome.ended == Outcome::Ended::Typed;
    services_.after.give_front_back(typed_into ? outcome.target : 0);
  }
}

}  // namespace keyrelay::send_flow
