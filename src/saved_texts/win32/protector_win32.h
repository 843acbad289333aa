#pragma once
// The protection of secret texts for the current user: the Windows data protection API
// (CryptProtectData / CryptUnprotectData). On Windows the key is the user's own, kept by the
// system and unlocked by the user's logon, so another user, or the same file on another
// computer, cannot make the text clear.
//
// Wine's implementation is not a protection of that kind: its key comes from a constant of its
// own and the user's name, so a protected form made under Wine opens for anyone running Wine
// under the same user name, in any prefix, and for no other name. Forms made on Windows do not
// open under Wine, nor Wine's on Windows.

#include <windows.h>

#include "saved_texts/protector.h"

namespace keyrelay::saved_texts::win32 {

class DataProtector : public Protector {
 public:
  Result protect(std::string_view clear) override;
  Result unprotect(std::string_view sealed) override;
};

}  // namespace keyrelay::saved_texts::win32
