#include "saved_texts/win32/protector_win32.h"

#include <wincrypt.h>

#include "platform/win32/error.h"
#include "platform/win32/owners.h"

namespace keyrelay::saved_texts::win32 {
namespace {

using platform::win32::OwnedLocalMemory;
using platform::win32::Win32Error;

// Stored in the clear inside the protected form, as the system's own label of what it holds.
constexpr wchar_t kDescription[] = L"keyrelay saved text";

DATA_BLOB blob_of(std::string_view bytes) {
  // The calls only read their input, though they take it without const.
  return {static_cast<DWORD>(bytes.size()),
          reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data()))};
}

}  // namespace

Protector::Result DataProtector::protect(std::string_view clear) {
  DATA_BLOB in = blob_of(clear);
  DATA_BLOB out{};
  // Never a dialog: the program asks for nothing the user has not already given by logging on.
  if (!CryptProtectData(&in, kDescription, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                        &out)) {
    return {std::nullopt, Win32Error::last(L"CryptProtectData").text()};
  }
  const OwnedLocalMemory owned(out.pbData);
  return {std::string(reinterpret_cast<const char*>(out.pbData), out.cbData), {}};
}

Protector::Result DataProtector::unprotect(std::string_view sealed) {
  DATA_BLOB in = blob_of(sealed);
  DATA_BLOB out{};
  if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                          &out)) {
    return {std::nullopt, Win32Error::last(L"CryptUnprotectData").text()};
  }
  const OwnedLocalMemory owned(out.pbData);
  std::string clear(reinterpret_cast<const char*>(out.pbData), out.cbData);
  // The system's copy of the clear text goes before its memory is given back.
  SecureZeroMemory(out.pbData, out.cbData);
  return {std::move(clear), {}};
}

}  // namespace keyrelay::saved_texts::win32
