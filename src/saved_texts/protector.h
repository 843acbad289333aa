#pragma once
// The seam to the system's protection of data for the current user: what a secret saved text
// is kept as. Bytes in, bytes out; only the same user (on Windows, on the same account) gets
// the clear bytes back. The Win32 adapter is in win32/; tests use a stand-in.

#include <optional>
#include <string>
#include <string_view>

#include "core/types.h"

namespace keyrelay::saved_texts {

class Protector {
 public:
  virtual ~Protector() = default;
  Protector() = default;
  Protector(const Protector&) = delete;
  Protector& operator=(const Protector&) = delete;

  struct Result {
    std::optional<std::string> bytes;  // the outcome, when it worked
    Text problem;                      // otherwise what the system said
  };
  virtual Result protect(std::string_view clear) = 0;
  virtual Result unprotect(std::string_view sealed) = 0;
};

}  // namespace keyrelay::saved_texts
