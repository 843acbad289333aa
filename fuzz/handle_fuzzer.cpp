// Any text in the handle box. Beyond no crash, hang or sanitizer report: a reading has a
// handle or a reason, never both; the reason quotes a bounded part of the box; and every
// handle written the way the list writes it reads back as itself, whatever text follows it.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "delivery/handle_text.h"
#include "fuzz_text.h"

using namespace keyrelay;
using namespace keyrelay::delivery;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Text text = fuzz::text_from_bytes(data, size);
  const HandleReading reading = read_handle(text);
  KEYRELAY_FUZZ_CHECK(reading.handle.has_value() == reading.problem.empty());
  // The message quotes at most 40 characters of the box, whatever it holds.
  KEYRELAY_FUZZ_CHECK(reading.problem.size() < 400);

  if (size >= 4) {
    std::int32_t handle = 0;
    std::memcpy(&handle, data, sizeof handle);
    const std::string digits = std::to_string(handle);
    Text written(digits.begin(), digits.end());
    KEYRELAY_FUZZ_CHECK(read_handle(written).handle == handle);
    // A character that cannot continue a number ends it.
    const Text rest = fuzz::text_from_bytes(data + 4, size - 4);
    if (!rest.empty()) {
      const char16_t next = rest.front();
      const bool continues = (next >= u'0' && next <= u'9') || next == u'.' || next == u'e' ||
                             next == u'E' || next == u' ' || next == u'\t' || next == u'\n';
      if (!continues) KEYRELAY_FUZZ_CHECK(read_handle(written + rest).handle == handle);
    }
  }
  return 0;
}
