// The release's README.txt (packaging/README.txt.in) against the program: the only help a
// Windows user with the zip has, so an option it leaves out is one nobody finds.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "settings/options.h"
#include "support/option_entries.h"

namespace keyrelay::testing {
namespace {

std::vector<std::string> readme_lines() {
  std::ifstream file(KEYRELAY_RELEASE_README);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

// The entries of the "Options" section: each option's line stands two spaces in, what it
// does below it, further in. A section is a title over a line of dashes.
std::vector<std::string> listed_options(const std::vector<std::string>& lines) {
  std::vector<std::string> entries;
  bool inside = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i + 1 < lines.size() && !lines[i + 1].empty() &&
        lines[i + 1].find_first_not_of('-') == std::string::npos) {
      inside = lines[i] == "Options";
      continue;
    }
    if (inside && lines[i].starts_with("  ") && lines[i].size() > 2 && lines[i][2] != ' ') {
      entries.push_back(lines[i].substr(2));
    }
  }
  return entries;
}

// The menu's labels in plain ASCII, as the release's text files are written.
std::string in_ascii(std::string text) {
  const std::string ellipsis = "\xE2\x80\xA6";
  for (std::size_t at; (at = text.find(ellipsis)) != std::string::npos;) {
    text.replace(at, ellipsis.size(), "...");
  }
  return text;
}

TEST(ReleaseReadmeTest, ListsEveryOptionWithItsItemsInMenuOrder) {
  std::vector<std::string> expected;
  for (const settings::OptionRow& row : settings::options()) {
    expected.push_back(in_ascii(readme_entry(row)));
  }
  EXPECT_EQ(listed_options(readme_lines()), expected)
      << "the Options section of " << KEYRELAY_RELEASE_README
      << " should list every option of src/settings/options.cpp, two spaces in, as the menu "
         "names it";
}

// A file without a byte-order mark opens in Notepad of an older Windows in the ANSI code page:
// any byte above 127 would show there as the wrong characters.
TEST(ReleaseReadmeTest, IsPlainAscii) {
  const std::vector<std::string> lines = readme_lines();
  ASSERT_FALSE(lines.empty()) << "cannot read " << KEYRELAY_RELEASE_README;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool plain = std::all_of(lines[i].begin(), lines[i].end(), [](unsigned char c) {
      return c >= 0x20 && c < 0x7F;
    });
    EXPECT_TRUE(plain) << KEYRELAY_RELEASE_README << ":" << i + 1
                       << " holds a byte that is not plain ASCII: " << lines[i];
  }
}

}  // namespace
}  // namespace keyrelay::testing
