// scan_replay [--order rows|likeliest] [--suggestions] [--shape A,F,G,W,S] FILE
//
// Composes each line of FILE (UTF-8) on keyrelay's keyboard by scanning with one switch, as a
// switch user who never misses would (scan_user.h), from the program's dictionary and nothing
// learned, and sends each line before the next. The last line printed is always
//   steps_per_char=N.NN presses_per_char=N.NN wpm_at_1s=N.N characters=N
// --order chooses the scan order (rows, the default, or likeliest letters first), --suggestions
// turns the row of suggestions on. --shape tries another shape of the likeliest-first groups than
// the program's: at most A things alone, each at least F likely, a group of G, a word's odds
// weighed W, and the row of suggestions after the group (S=1) or before it (S=0).

#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "prediction/builtin_dictionary.h"
#include "prediction/predictor.h"
#include "scan_user.h"

namespace {

int usage() {
  std::cerr << "usage: scan_replay [--order rows|likeliest] [--suggestions] [--shape A,F,G,W,S] FILE\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  namespace kr = keyrelay;
  kr::scan_replay::Options options;
  std::string file;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--order" && i + 1 < argc) {
      const std::string order = argv[++i];
      if (order == "rows") {
        options.order = kr::pressing::ScanOrder::Rows;
      } else if (order == "likeliest") {
        options.order = kr::pressing::ScanOrder::Likeliest;
      } else {
        return usage();
      }
    } else if (arg == "--suggestions") {
      options.suggestions = true;
    } else if (arg == "--shape" && i + 1 < argc) {
      int after = 1;
      kr::pressing::LikelyShape& shape = options.shape;
      if (std::sscanf(argv[++i], "%d,%lf,%d,%lf,%d", &shape.most_alone, &shape.alone_from, &shape.group_size,
                      &shape.word_weight, &after) != 5) {
        return usage();
      }
      shape.suggestions_after_group = after != 0;
    } else if (file.empty() && !arg.starts_with("--")) {
      file = arg;
    } else {
      return usage();
    }
  }
  if (file.empty()) return usage();

  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::cerr << "scan_replay: cannot read " << file << "\n";
    return 1;
  }
  std::vector<kr::Text> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(kr::to_text(line));
  }
  const std::optional<kr::prediction::Dictionary> dictionary =
      kr::prediction::Dictionary::from_table(kr::prediction::builtin_dictionary_table());
  if (!dictionary) {
    std::cerr << "scan_replay: the built-in dictionary is malformed\n";
    return 1;
  }
  kr::prediction::Predictor predictor(*dictionary);
  kr::scan_replay::ScanUser user(predictor, options);
  std::size_t unsent = 0;
  for (const kr::Text& line : lines) {
    if (!user.compose_and_send(line)) ++unsent;
  }
  const kr::scan_replay::Tally& tally = user.tally();
  if (tally.off_keyboard > 0) {
    std::fprintf(stderr, "scan_replay: %zu characters have no key; each was put in at no cost\n",
                 tally.off_keyboard);
  }
  if (unsent > 0) std::fprintf(stderr, "scan_replay: %zu lines could not be composed and sent\n", unsent);
  std::printf("steps_per_char=%.2f presses_per_char=%.2f wpm_at_1s=%.1f characters=%zu\n",
              tally.steps_per_char(), tally.presses_per_char(), tally.words_per_minute(), tally.characters);
  return unsent == 0 ? 0 : 1;
}
