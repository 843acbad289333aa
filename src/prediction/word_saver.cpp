#include "prediction/word_saver.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

namespace keyrelay::prediction {

// Everything the worker uses, owned with it: at the end the worker may be left to finish a slow
// write while the program exits, and then nothing it touches may go before it does.
struct WordSaver::Shared {
  std::unique_ptr<WordStore> store;
  std::shared_ptr<const Dictionary> dictionary;
  Dictionary no_words;
  std::size_t cap = LearnedWords::kDefaultCap;
  Timing timing;

  std::mutex mutex;                  // guards what follows
  std::condition_variable wake;      // to the worker: a text, a hurry, the end
  std::condition_variable settled;   // from the worker: a write ended, or it stopped
  std::vector<Text> pending;         // handed over, not yet written
  bool failed = false;               // the last write failed: tried again with the next text
  bool writing = false;
  int hurrying = 0;                  // flushes waiting
  bool stopping = false;
  bool stopped = false;
  std::uint64_t generation = 0;      // moved on by forget(): a write taken before is dropped
  Text message;

  std::mutex store_mutex;            // held across each use of the store

  const Dictionary& words() const { return dictionary ? *dictionary : no_words; }
};

WordSaver::WordSaver(std::unique_ptr<WordStore> store,
                     std::shared_ptr<const Dictionary> dictionary, std::size_t cap, Timing timing)
    : shared_(std::make_shared<Shared>()) {
  shared_->store = std::move(store);
  shared_->dictionary = std::move(dictionary);
  shared_->cap = cap;
  shared_->timing = timing;
  worker_ = std::thread(&WordSaver::work, shared_);
}

WordSaver::~WordSaver() {
  bool done = false;
  {
    std::unique_lock lock(shared_->mutex);
    shared_->stopping = true;
    shared_->wake.notify_all();
    done = shared_->settled.wait_for(lock, shared_->timing.exit_limit,
                                     [&] { return shared_->stopped; });
  }
  // Left behind, it owns everything it uses; the store stays whole whenever the process ends
  // under it, since a write replaces the file only once it is complete.
  if (done) {
    worker_.join();
  } else {
    worker_.detach();
  }
}

void WordSaver::keep(TextView text) {
  Text copy(text);  // made before the lock, which the worker may be waiting for
  {
    std::lock_guard lock(shared_->mutex);
    shared_->pending.push_back(std::move(copy));
    shared_->failed = false;
  }
  // Woken after the lock is let go, so that it does not wake only to wait for it.
  shared_->wake.notify_all();
}

bool WordSaver::flush(std::chrono::milliseconds limit) {
  std::unique_lock lock(shared_->mutex);
  ++shared_->hurrying;
  shared_->wake.notify_all();
  const bool done = shared_->settled.wait_for(lock, limit, [&] {
    return (shared_->pending.empty() || shared_->failed || shared_->stopped) && !shared_->writing;
  });
  --shared_->hurrying;
  return done;
}

Text WordSaver::forget() {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->pending.clear();
    shared_->failed = false;
    ++shared_->generation;
  }
  // After a write under way, so that it cannot bring the words back.
  std::lock_guard store_lock(shared_->store_mutex);
  return shared_->store->erase();
}

Text WordSaver::take_message() {
  std::lock_guard lock(shared_->mutex);
  return std::exchange(shared_->message, {});
}

void WordSaver::work(std::shared_ptr<Shared> shared) {
  Shared& s = *shared;
  std::unique_lock lock(s.mutex);
  for (;;) {
    s.wake.wait(lock, [&] { return s.stopping || (!s.pending.empty() && !s.failed); });
    if (s.pending.empty()) break;
    // Texts sent one after another are written once.
    if (!s.stopping && s.hurrying == 0) {
      s.wake.wait_for(lock, s.timing.gather, [&] { return s.stopping || s.hurrying > 0; });
      // Forgotten meanwhile: nothing to write, and no empty file to bring back.
      if (s.pending.empty()) continue;
    }
    const bool last_try = s.stopping && s.failed;
    std::vector<Text> batch = std::exchange(s.pending, {});
    const std::uint64_t generation = s.generation;
    s.writing = true;
    lock.unlock();
    Kept kept{true, {}};
    {
      std::lock_guard store_lock(s.store_mutex);
      bool current = false;
      {
        std::lock_guard check(s.mutex);
        current = s.generation == generation;
      }
      if (current) kept = keep_learned(*s.store, s.words(), batch, s.cap);
    }
    lock.lock();
    s.writing = false;
    if (!kept.kept && s.generation == generation) {
      // Kept for the next try, before whatever came meanwhile.
      batch.insert(batch.end(), std::make_move_iterator(s.pending.begin()),
                   std::make_move_iterator(s.pending.end()));
      s.pending = std::move(batch);
      s.failed = true;
    }
    if (!kept.message.empty()) s.message = std::move(kept.message);
    s.settled.notify_all();
    if (last_try || (s.stopping && s.failed)) break;
  }
  s.stopped = true;
  s.settled.notify_all();
}

}  // namespace keyrelay::prediction
