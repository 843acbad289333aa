#include "command_line/run.h"

#include "command_line/window_pattern.h"
#include "core/message.h"
#include "delivery/handle_text.h"
#include "delivery/key_sink.h"
#include "delivery/send_request.h"
#include "send_flow/send_flow.h"
#include "window_access/window.h"
#include "window_access/window_list.h"
#include "window_access/window_name.h"
#include "window_access/window_system.h"

namespace keyrelay::command_line {
namespace {

using window_access::escaped;

int list(const Command& command, const RunServices& services) {
  window_access::Window walker(services.windows);
  const auto listing =
      command.list_all ? window_access::Listing::Titled : window_access::Listing::ToTypeInto;
  Text lines;
  // Escaped, a title holds no tab or line break: each window stays one line of three fields.
  for (const auto& entry : window_access::list_windows(walker, services.windows, listing)) {
    lines += Message() << decimal(entry.handle) << "\t" << escaped(entry.title) << "\t"
                       << escaped(services.windows.program_file(entry.handle)) << "\r\n";
  }
  services.output.write(lines);
  return kTyped;
}

// A handle that names no window, said in the command line's words rather than the handle
// box's (the send's own check would ask the user to pick a window in the list).
Text no_such_window(TextView handle_text, window_access::WindowSystem& windows) {
  const delivery::HandleReading reading = delivery::read_handle(handle_text);
  if (!reading.handle || (*reading.handle != 0 && windows.is_window(*reading.handle))) return {};
  return Message() << "No window has the handle " << *reading.handle
                   << ", so nothing was typed. keyrelay /list shows the windows and their "
                      "handles.";
}

int send(const Command& command, const RunServices& services) {
  // Time for the user to bring the target to the front, or for it to open: both the window in
  // front and the titles are read at the end of the wait.
  if (command.wait_ms > 0) services.keys.wait(command.wait_ms);

  delivery::SendRequest request = command.request;
  if (command.window_pattern) {
    window_access::Window walker(services.windows);
    const auto entries = window_access::list_windows(walker);
    const auto handle = find_window(*command.window_pattern, entries);
    if (!handle) {
      services.output.problem(Text(Message() << "No window has a title that matches \""
                                             << escaped(*command.window_pattern)
                                             << "\", so nothing was typed. keyrelay /list "
                                                "shows the titles."));
      return kNotTyped;
    }
    request.handle_text = decimal(*handle);
  } else if (request.handle_text) {
    if (const Text problem = no_such_window(*request.handle_text, services.windows);
        !problem.empty()) {
      services.output.problem(problem);
      return kNotTyped;
    }
  }
  // The same flow as the window's sends; its messages go to the output.
  class View : public send_flow::SendView {
   public:
    explicit View(Output& output) : output_(output) {}
    void show_problem(TextView message, const std::optional<window_access::Rect>&) override {
      output_.problem(message);
    }

   private:
    Output& output_;
  } view(services.output);
  window_access::Window target(services.windows);
  send_flow::SendFlow flow({services.windows, services.keys, services.clipboard, target,
                            send_flow::steady_clock(), view});
  send_flow::Request flow_request;
  flow_request.origin = send_flow::Origin::CommandLine;
  flow_request.send = std::move(request);
  flow_request.from_clipboard = command.from_clipboard;
  return flow.run(flow_request).ended == send_flow::Outcome::Ended::Typed ? kTyped : kNotTyped;
}

}  // namespace

int run(const Parsed& parsed, const RunServices& services) {
  if (!parsed.command) {
    Text text = Message() << parsed.problem << "\r\n\r\n" << usage();
    text.resize(text.size() - 2);  // problem() ends the last line
    services.output.problem(text);
    return kBadCommand;
  }
  switch (parsed.command->action) {
    case Command::Action::Help:
      services.output.write(usage());
      return kTyped;
    case Command::Action::List:
      return list(*parsed.command, services);
    case Command::Action::Send:
      break;
  }
  return send(*parsed.command, services);
}

}  // namespace keyrelay::command_line
