#pragma once
// How a failing test shows the program's own values: as keys, strokes and rectangles a reader
// can check against the test, instead of GoogleTest's fallback of raw bytes ("6-byte object
// <06-00 0D-00 00-00>"). Every test target has this header included first (the support
// library's compile options), so all of a program's files print a type the same way.
// Text (std::u16string) needs none: GoogleTest prints it as u"..." itself.
#include <iosfwd>

#include "command_line/command_line.h"
#include "delivery/clean_keyboard.h"
#include "delivery/key_events.h"
#include "delivery/keys.h"
#include "delivery/layout_table.h"
#include "delivery/notation.h"
#include "delivery/send_options.h"
#include "delivery/send_request.h"
#include "layout/layout.h"
#include "message_placement/placement.h"
#include "prediction/next_letters.h"
#include "pressing/hover.h"
#include "pressing/scan.h"
#include "pressing/scan_order.h"
#include "pressing/targets.h"
#include "settings/settings.h"
#include "support/key_model.h"
#include "window_access/window_identity.h"

// GoogleTest finds a PrintTo by argument-dependent lookup: each stands in its type's namespace.
namespace keyrelay::delivery {
void PrintTo(Key key, std::ostream* out);
void PrintTo(HeldKey key, std::ostream* out);
void PrintTo(const KeyEvent& event, std::ostream* out);
void PrintTo(const Pause& pause, std::ostream* out);
void PrintTo(const Stroke& stroke, std::ostream* out);
void PrintTo(const LayoutKey& key, std::ostream* out);
void PrintTo(TypingMode mode, std::ostream* out);
void PrintTo(const SendOptions& options, std::ostream* out);
void PrintTo(const SendRequest& request, std::ostream* out);
void PrintTo(const KeyboardState& state, std::ostream* out);
}  // namespace keyrelay::delivery

namespace keyrelay::window_access {
void PrintTo(const WindowIdentity& identity, std::ostream* out);
}

namespace keyrelay::command_line {
void PrintTo(const Command& command, std::ostream* out);
}

namespace keyrelay::settings {
void PrintTo(const Settings& settings, std::ostream* out);
}

namespace keyrelay::main_window {
void PrintTo(const ScreenRect& rect, std::ostream* out);
namespace layout {
void PrintTo(const PixelRect& rect, std::ostream* out);
}
}  // namespace keyrelay::main_window

namespace keyrelay::pressing {
void PrintTo(const ScanPress::Group& group, std::ostream* out);
void PrintTo(const ScanPress::Highlight& highlight, std::ostream* out);
void PrintTo(const ScanPress::Press& press, std::ostream* out);
void PrintTo(const ScanGroup& group, std::ostream* out);
void PrintTo(const HoverPress::Point& point, std::ostream* out);
void PrintTo(const Likely& likely, std::ostream* out);
}  // namespace keyrelay::pressing

namespace keyrelay::prediction {
void PrintTo(const LetterOdds& odds, std::ostream* out);
}

namespace keyrelay::testing {
void PrintTo(const TypedPress& press, std::ostream* out);
}
