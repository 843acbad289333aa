// Any text in the handle box. Beyond no crash, hang or sanitizer report: a reading has a
// handle or a reason, never both; the reason quotes a bounded part of the box; every handle
// written the way the list writes it reads back as itself, whatever text follows it; and a
// number outside the signed 32-bit range of handles, in decimal, "&H" or "&O", is refused
// rather than wrapped onto some other window's handle.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "delivery/handle_text.h"
#include "fuzz_text.h"

using namespace keyrelay;
using namespace keyrelay::delivery;

namespace {

Text ascii(const std::string& s) { return Text(s.begin(), s.end()); }

bool ends_a_number(const Text& rest) {
  if (rest.empty()) return true;
  const char16_t next = rest.front();
  return !((next >= u'0' && next <= u'9') || next == u'.' || next == u'e' || next == u'E' ||
           next == u' ' || next == u'\t' || next == u'\n');
}

void expect_refused(const Text& text) {
  const HandleReading reading = read_handle(text);
  KEYRELAY_FUZZ_CHECK(!reading.handle.has_value());
  KEYRELAY_FUZZ_CHECK(!reading.problem.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Text text = fuzz::text_from_bytes(data, size);
  const HandleReading reading = read_handle(text);
  KEYRELAY_FUZZ_CHECK(reading.handle.has_value() == reading.problem.empty());
  // The message quotes at most 40 characters of the box, whatever it holds.
  KEYRELAY_FUZZ_CHECK(reading.problem.size() < 400);

  if (size >= 4) {
    std::int32_t handle = 0;
    std::memcpy(&handle, data, sizeof handle);
    const Text written = ascii(std::to_string(handle));
    KEYRELAY_FUZZ_CHECK(read_handle(written).handle == handle);
    // A character that cannot continue a number ends it.
    const Text rest = fuzz::text_from_bytes(data + 4, size - 4);
    if (ends_a_number(rest)) KEYRELAY_FUZZ_CHECK(read_handle(written + rest).handle == handle);

    // Every handle has a value just outside the range to go with it: 2147483648 and up for
    // the non-negative ones, -2147483649 and down for the negative ones.
    const std::int64_t outside = handle >= 0 ? std::int64_t{handle} + 2147483648LL
                                             : std::int64_t{handle} - 2147483648LL;
    const Text beyond = ascii(std::to_string(outside));
    expect_refused(beyond);
    if (ends_a_number(rest)) expect_refused(beyond + rest);
    if (outside > 0) {
      char hex[24];
      char octal[32];
      std::snprintf(hex, sizeof hex, "&H%llX", static_cast<unsigned long long>(outside));
      std::snprintf(octal, sizeof octal, "&O%llo", static_cast<unsigned long long>(outside));
      expect_refused(ascii(hex));
      expect_refused(ascii(octal));
      // More digits only make it larger.
      expect_refused(ascii(hex) + rest);
    }
  }
  if (size >= 8) {
    // Far outside too, up to the 64-bit limits.
    std::int64_t wide = 0;
    std::memcpy(&wide, data, sizeof wide);
    if (wide < -2147483648LL || wide > 2147483647LL) expect_refused(ascii(std::to_string(wide)));
  }
  return 0;
}
