#pragma once
// The saved texts as a file a user can read and change by hand (UTF-8, CR LF):
//
//   # keyrelay saved texts 1
//   (comment lines that say how to write an entry)
//
//   name: Greeting
//   | Dear Ms Smith,
//   |
//   | thank you for your letter.
//
//   name: Bank PIN
//   secret: AQAAANCMnd8BFdERjHoAwE/Cl+sBAAAA...
//
// One block an entry: its "name:" line, then either its text, each line of it after "| " (a
// line break in the text, CR LF, is the start of the next such line), or "secret:" and the
// base64 of the text's protected form. A line of the text that holds a control character other
// than a tab (a CR or LF on its own, say) is written after "\ " instead, with \r, \n, \t, \\ and
// \xHH for them, so that every text comes back exactly as it was saved. Lines that begin with
// "#" are comments, empty lines stand between blocks, and nothing else may stand there.

#include <optional>
#include <string>
#include <string_view>

#include "core/types.h"
#include "saved_texts/saved_texts.h"

namespace keyrelay::saved_texts {

// The file's first line; its number is the format's version.
inline constexpr std::string_view kFormatHeader = "# keyrelay saved texts 1";

std::string serialize(const SavedTexts& texts);

struct Parsed {
  std::optional<SavedTexts> texts;
  // When the file is not one whole: what is wrong and where ("line 12: ..."), for the user.
  Text problem;
};
Parsed parse(std::string_view file);

}  // namespace keyrelay::saved_texts
