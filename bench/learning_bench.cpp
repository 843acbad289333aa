// What a send costs the window after it has ended, with word suggestions on and the store full
// (100,000 learned words and pairs in the real file): the row's learning of the sent text and
// the keeping of what it learned, timed on the thread that asks for it (the window's), against
// the learning alone. Whatever the window waits for here delays the next key press and the first
// key of the next send. Then the learning alone over many texts, with the session's memory of
// what followed two words full as well, against the budget of one learning after a send: its
// median in the table, its slowest in the notes. How soon the words are on disk, and how long
// the exit waits for them, are for information.

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench.h"
#include "suggestion_row/word_suggestions.h"
#include "prediction/builtin_dictionary.h"
#include "prediction/predictor.h"
#include "prediction/win32/word_file_win32.h"

namespace {

using keyrelay::Text;
namespace prediction = keyrelay::prediction;

class NoRow : public keyrelay::main_window::SuggestionRowView {
 public:
  void show_words(std::span<const Text>) override {}
};

prediction::LearnedWords full_store() {
  prediction::LearnedWords learned;
  std::mt19937 random(42);
  std::vector<std::string> words;
  while (learned.entries() < 50'000) {
    words.push_back(keyrelay::bench::made_up_word(random));
    learned.add_word(words.back(), 1 + static_cast<std::uint32_t>(random() % 20));
  }
  std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
  while (learned.entries() < prediction::LearnedWords::kDefaultCap) {
    learned.add_pair(words[pick(random)], words[pick(random)]);
  }
  learned.tick();
  return learned;
}

// A word no round before has used, so every send has something new to keep.
std::string round_word(int round) {
  std::string word = "zorb";
  for (int n = round; n >= 0; n = n / 26 - 1) word += static_cast<char>('a' + n % 26);
  return word;
}

bool on_disk(const std::wstring& path, const std::string& word) {
  const std::string content = prediction::win32::WordFile(path).read().content;
  return content.find("\n" + word + "\t1\n") != std::string::npos;
}

}  // namespace

int wmain() {
  wchar_t base[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, base);
  const std::wstring folder =
      std::wstring(base) + L"keyrelay-learning-bench-" + std::to_wstring(GetCurrentProcessId());
  const std::wstring path = folder + L"\\words.txt";
  prediction::win32::WordFile store(path);
  if (!store.write(full_store().serialize()).empty()) return 1;

  auto dictionary = prediction::Dictionary::from_table(prediction::builtin_dictionary_table());
  if (!dictionary) return 1;

  constexpr int kRounds = 21;
  constexpr int kTexts = 400;
  std::vector<double> window_ms, disk_ms, learning_ms, full_ms;
  {
    NoRow row;
    keyrelay::main_window::WordSuggestions suggestions(row, store);
    auto shared = std::make_unique<prediction::Dictionary>(std::move(*dictionary));
    // The baseline: the same texts learned by a predictor alone, from the same store.
    prediction::Predictor predictor(*shared);
    predictor.replace_learned(prediction::load_words(store).words);
    if (!suggestions.loaded(std::move(shared), prediction::load_words(store)).empty()) return 1;
    // In turn, so that a change in the machine's load falls on both alike.
    for (int round = 0; round < kRounds; ++round) {
      const std::string word = round_word(round);
      const Text text = keyrelay::to_text("we met the " + word + " in the garden today");
      double start = keyrelay::bench::now_ms();
      predictor.learn(text);
      learning_ms.push_back(keyrelay::bench::now_ms() - start);

      start = keyrelay::bench::now_ms();
      if (!suggestions.learn(text).empty()) return 1;
      window_ms.push_back(keyrelay::bench::now_ms() - start);
      // Until it is kept, so that each round starts from a quiet store.
      while (!on_disk(path, word)) {
        if (keyrelay::bench::now_ms() - start > 20'000) return 1;
        Sleep(2);
      }
      disk_ms.push_back(keyrelay::bench::now_ms() - start);
    }

    // The session's triples filled to their cap by texts of made-up words, crowded behind "of
    // the" and "and the", as prediction_bench.cpp fills them; then short texts, each with a new
    // word, so that each learning also drops the least used entries past the cap.
    std::mt19937 random(7);
    std::vector<std::string> words(50'000);
    for (std::string& word : words) word = keyrelay::bench::made_up_word(random);
    std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
    for (int text = 0;
         predictor.recent_triples() < prediction::RecentTriples::kDefaultCap && text < 1'000;
         ++text) {
      std::string sentence;
      for (int i = 0; i < 250; ++i) {
        sentence += words[pick(random)];
        sentence += i % 2 == 0 ? " of the " : " and the ";
      }
      predictor.learn(keyrelay::to_text(sentence));
    }
    for (int round = kRounds; round < kRounds + kTexts; ++round) {
      const Text text = keyrelay::to_text("we met the " + round_word(round) + " of the " +
                                          words[pick(random)] + " in the garden today");
      const double start = keyrelay::bench::now_ms();
      predictor.learn(text);
      full_ms.push_back(keyrelay::bench::now_ms() - start);
    }
  }

  // What the exit waits for: a text learned just before the window closes.
  double exit_ms = 0;
  {
    NoRow row;
    auto suggestions = std::make_unique<keyrelay::main_window::WordSuggestions>(row, store);
    suggestions->loaded(nullptr, prediction::load_words(store));
    suggestions->learn(u"we met the zorbexit in the garden today");
    const double start = keyrelay::bench::now_ms();
    suggestions.reset();
    exit_ms = keyrelay::bench::now_ms() - start;
    if (!on_disk(path, "zorbexit")) return 1;
  }

  store.erase();
  RemoveDirectoryW(folder.c_str());

  keyrelay::bench::report("a sent text learned and kept, on the window's thread, 100,000 entries",
                          keyrelay::bench::median(window_ms), "ms", "learning it alone",
                          keyrelay::bench::median(learning_ms), 1.5);
  keyrelay::bench::report("a sent text learned, 100,000 entries and the session's triples full",
                          keyrelay::bench::median(full_ms), "ms",
                          "budget of a learning after a send", 5.0, 1.0);
  std::sort(full_ms.begin(), full_ms.end());
  keyrelay::bench::note("a sent text learned with everything full: median %.3f ms, 99th "
                        "percentile %.3f ms, slowest %.3f ms of %d texts",
                        keyrelay::bench::median(full_ms), full_ms[full_ms.size() * 99 / 100],
                        full_ms.back(), kTexts);
  std::sort(disk_ms.begin(), disk_ms.end());
  keyrelay::bench::note("a sent text's words on disk after %.1f ms (median; slowest %.1f ms of %d)",
                        keyrelay::bench::median(disk_ms), disk_ms.back(), kRounds);
  keyrelay::bench::note("the window's close waited %.1f ms for a text learned just before it",
                        exit_ms);
  return 0;
}
