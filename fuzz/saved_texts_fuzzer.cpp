// The saved texts' file, read from anything: it never crashes, and a file it reads is one it
// would write the same way again (the entries it holds come back from their own file exactly).
// The same bytes as a text a user saves: it comes back from the file exactly, or is refused.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_text.h"
#include "saved_texts/store_format.h"

using namespace keyrelay;
using namespace keyrelay::saved_texts;

namespace {

// Protects nothing: the fuzzer looks at the format, not at secrecy.
class OpenProtector : public Protector {
 public:
  Result protect(std::string_view clear) override { return {std::string(clear), {}}; }
  Result unprotect(std::string_view sealed) override { return {std::string(sealed), {}}; }
};

bool same(const SavedTexts& a, const SavedTexts& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const SavedText& x = a.entries()[i];
    const SavedText& y = b.entries()[i];
    if (x.name != y.name || x.secret != y.secret || x.text != y.text || x.sealed != y.sealed) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  const Parsed parsed = parse(file);
  KEYRELAY_FUZZ_CHECK(parsed.texts.has_value() == parsed.problem.empty());
  if (parsed.texts) {
    const std::string written = serialize(*parsed.texts);
    const Parsed again = parse(written);
    KEYRELAY_FUZZ_CHECK(again.texts && same(*again.texts, *parsed.texts));
    KEYRELAY_FUZZ_CHECK(serialize(*again.texts) == written);
  }

  const Text text = fuzz::text_from_bytes(data, size);
  OpenProtector protector;
  SavedTexts texts;
  if (!texts.add(u"fuzz", text, false, protector).empty()) {
    KEYRELAY_FUZZ_CHECK(text_fault(text) != TextFault::None);
    return 0;
  }
  KEYRELAY_FUZZ_CHECK(texts.add(u"secret", text, true, protector).empty());
  const Parsed back = parse(serialize(texts));
  KEYRELAY_FUZZ_CHECK(back.texts && same(*back.texts, texts));
  return 0;
}
