#pragma once
// Base64 (RFC 4648, the standard alphabet, padded) for the protected blobs of secret texts, which
// the store keeps as text. Decoding is strict: one canonical spelling per byte string, no
// whitespace, so a blob damaged by hand-editing is found here rather than by the system's
// decryption, which can only say "wrong".

#include <optional>
#include <string>
#include <string_view>

namespace keyrelay::saved_texts {

std::string base64_encode(std::string_view bytes);
// The bytes back, or nothing when `text` is not canonical padded base64.
std::optional<std::string> base64_decode(std::string_view text);

}  // namespace keyrelay::saved_texts
