#include "command_line/run.h"

#include <algorithm>

#include "command_line/window_pattern.h"
#include "core/message.h"
#include "delivery/handle_text.h"
#include "delivery/key_sink.h"
#include "delivery/notation.h"
#include "delivery/notation_escape.h"
#include "delivery/send_request.h"
#include "saved_texts/by_name.h"
#include "saved_texts/text_store.h"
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

// The saved texts as the store holds them now, or nothing when it cannot be read (and that has
// been said). Read only, whatever the file holds: the window owns it (it sets a damaged file
// aside and writes every change) and may be running while a script calls keyrelay, so the
// command line never moves, mends or writes it.
std::optional<saved_texts::SavedTexts> saved_texts_now(const RunServices& services) {
  saved_texts::Peeked read = saved_texts::read_saved_texts(services.saved);
  if (!read.texts) services.output.problem(escaped(read.problem));
  return std::move(read.texts);
}

int list_saved(const RunServices& services) {
  const std::optional<saved_texts::SavedTexts> texts = saved_texts_now(services);
  if (!texts) return kNotTyped;
  if (texts->empty()) {
    // On standard error: a script that reads the names from standard output finds none, not
    // the note.
    services.output.problem(saved_texts::list_names(*texts).note);
    return kTyped;
  }
  // Escaped as the window list's titles are: a name holds no line break, but may hold a line
  // separator or a character that turns the text around.
  Text lines;
  for (const Text& name : texts->names()) lines += escaped(name) + u"\r\n";
  services.output.write(lines);
  return kTyped;
}

// The text a /saved NAME types, with its name as saved, or nothing when there is none to type
// (and that has been said).
struct SavedText {
  Text text;
  bool secret = false;
  Text name;
};
std::optional<SavedText> saved_text(TextView name, const RunServices& services) {
  const std::optional<saved_texts::SavedTexts> texts = saved_texts_now(services);
  if (!texts) return std::nullopt;
  saved_texts::Found found = saved_texts::saved_text_named(*texts, name, services.protector);
  if (!found.text) {
    // The name the user gave, and the names saved, are quoted in it.
    services.output.problem(escaped(found.problem));
    return std::nullopt;
  }
  const std::optional<std::size_t> index = texts->find(saved_texts::trimmed_name(name));
  return SavedText{std::move(*found.text), found.secret,
                   index ? texts->entries()[*index].name : saved_texts::trimmed_name(name)};
}

void wipe(Text& text) { std::fill(text.begin(), text.end(), u'\0'); }

// The send's refusals of the text itself begin so, and quote the part they refuse ("Unknown
// key name {PGUP}", "The character \u00e9 at character 5 ..."); every other message names only
// the window and the keys.
constexpr TextView kTextRefused = u"Nothing was typed. ";

// What the user is told in place of such a refusal for a secret text, which is never shown.
Text secret_refused(const SavedText& saved, bool literal) {
  const Text name = u"\u201C" + escaped(saved.name) + u"\u201D";
  // Read as the send reads it, for where it goes wrong.
  Text notation = literal ? delivery::escape_notation(saved.text) : saved.text;
  const auto error = delivery::parse_notation(notation).error;
  wipe(notation);
  if (error) {
    return Message() << "Nothing was typed: keyrelay cannot read the secret saved text " << name
                     << " as keystrokes from character " << error->position
                     << " on (a mistake in its notation there, or more keystrokes than one send "
                        "types). Its text is not shown; mend it in keyrelay's window"
                     << (literal ? "." : ", or give /literal to type it as it stands.");
  }
  return Message() << "Nothing was typed: a character of the secret saved text " << name
                   << " cannot be typed into that window in this typing mode. Which one is not "
                      "shown, as it is part of the secret; try another /mode.";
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
  // Read before the wait: a name that is not saved fails at once, not after it.
  std::optional<SavedText> saved;
  if (command.saved_name) {
    saved = saved_text(*command.saved_name, services);
    if (!saved) return kNotTyped;
  }
  // Time for the user to bring the target to the front, or for it to open: both the window in
  // front and the titles are read at the end of the wait.
  if (command.wait_ms > 0) services.keys.wait(command.wait_ms);

  delivery::SendRequest request = command.request;
  if (saved) request.text = saved->text;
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
    View(Output& output, const SavedText* secret, bool literal)
        : output_(output), secret_(secret), literal_(literal) {}
    void show_problem(TextView message, const std::optional<window_access::Rect>&) override {
      if (secret_ != nullptr && message.starts_with(kTextRefused)) {
        output_.problem(secret_refused(*secret_, literal_));
      } else {
        output_.problem(message);
      }
    }

   private:
    Output& output_;
    const SavedText* secret_;
    bool literal_;
  } view(services.output, saved && saved->secret ? &*saved : nullptr, request.literal);
  window_access::Window target(services.windows);
  send_flow::SendFlow flow({services.windows, services.keys, services.clipboard, target,
                            send_flow::steady_clock(), view});
  send_flow::Request flow_request;
  flow_request.origin = send_flow::Origin::CommandLine;
  flow_request.send = std::move(request);
  flow_request.from_clipboard = command.from_clipboard;
  const bool typed = flow.run(flow_request).ended == send_flow::Outcome::Ended::Typed;
  // A secret text made clear is not left in memory longer than the send needs it.
  if (saved && saved->secret) {
    wipe(saved->text);
    wipe(flow_request.send.text);
  }
  return typed ? kTyped : kNotTyped;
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
    case Command::Action::ListSaved:
      return list_saved(services);
    case Command::Action::Send:
      break;
  }
  return send(*parsed.command, services);
}

}  // namespace keyrelay::command_line
