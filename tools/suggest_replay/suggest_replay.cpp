// suggest_replay [--passes N] [--weights D,L,P,C[,K,R,H,T]] [--without pairs|common-pairs|triples|learning|case|space-rule]... FILE
//
// Composes each line of FILE (UTF-8) on keyrelay's keyboard with the row of suggestions, from
// the program's dictionary and nothing learned, sending each line before the next. With
// --passes N the text is replayed N times over, learning going on; each pass but the last gets
// a line "pass N: ...", and the last line is always the figures of the last pass alone:
//   ksr=0.xxx clicks_with=N clicks_without=N characters=N
// --without leaves one part of the model out, to measure what it buys; --weights tries other
// weights: the dictionary, the learned words, the learned pairs, the dictionary's pairs, and
// optionally the doubt on little-used previous words, recent use and its half-life, and the
// triples of the session (Weights in src/prediction/predictor.h).

#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "prediction/builtin_dictionary.h"
#include "prediction/predictor.h"
#include "replay.h"

namespace {

using keyrelay::replay::Counts;

int usage() {
  std::cerr << "usage: suggest_replay [--passes N] [--weights D,L,P,C[,K,R,H,T]] "
               "[--without pairs|common-pairs|triples|learning|case|space-rule]... FILE\n";
  return 2;
}

void print(const Counts& counts) {
  std::printf("ksr=%.3f clicks_with=%zu clicks_without=%zu characters=%zu\n", counts.ksr(),
              counts.clicks_with, counts.clicks_without, counts.characters);
}

}  // namespace

int main(int argc, char** argv) {
  int passes = 1;
  std::string file;
  keyrelay::prediction::Weights weights;
  keyrelay::replay::Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--passes" && i + 1 < argc) {
      passes = std::atoi(argv[++i]);
      if (passes < 1) return usage();
    } else if (arg == "--weights" && i + 1 < argc) {
      // dictionary,learned,pair,common pair: for trying other weights than the engine's own
      if (std::sscanf(argv[++i], "%lf,%lf,%lf,%lf,%lf,%lf,%lf,%lf", &weights.dictionary,
                      &weights.learned, &weights.pair, &weights.common_pair, &weights.pair_doubt,
                      &weights.recent, &weights.recent_half_life, &weights.triple) < 4) {
        return usage();
      }
    } else if (arg == "--without" && i + 1 < argc) {
      const std::string part = argv[++i];
      if (part == "pairs") {
        weights.pair = 0;
      } else if (part == "common-pairs") {
        weights.common_pair = 0;
      } else if (part == "triples") {
        weights.triple = 0;
      } else if (part == "learning") {
        options.learn = false;
      } else if (part == "case") {
        weights.case_rules = false;
      } else if (part == "space-rule") {
        options.space_rule = false;
      } else {
        return usage();
      }
    } else if (file.empty() && !arg.starts_with("--")) {
      file = arg;
    } else {
      return usage();
    }
  }
  if (file.empty()) return usage();

  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::cerr << "suggest_replay: cannot read " << file << "\n";
    return 1;
  }
  std::vector<keyrelay::Text> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(keyrelay::to_text(line));
  }

  const std::optional<keyrelay::prediction::Dictionary> dictionary =
      keyrelay::prediction::Dictionary::from_table(keyrelay::prediction::builtin_dictionary_table());
  if (!dictionary) {
    std::cerr << "suggest_replay: the built-in dictionary is malformed\n";
    return 1;
  }
  keyrelay::prediction::Predictor predictor(*dictionary, weights);
  Counts counts;
  for (int pass = 1; pass <= passes; ++pass) {
    counts = {};
    for (const keyrelay::Text& line : lines) {
      counts += keyrelay::replay::compose_line(predictor, line, options);
    }
    if (counts.off_keyboard > 0) {
      std::fprintf(stderr, "suggest_replay: %zu characters have no key; each counted as one press\n",
                   counts.off_keyboard);
    }
    if (pass < passes) {
      std::printf("pass %d: ", pass);
      print(counts);
    }
  }
  std::printf("suggestions pressed: %zu\n", counts.suggestions_pressed);
  print(counts);
  return 0;
}
