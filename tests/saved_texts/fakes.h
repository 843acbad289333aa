#pragma once
// Stand-ins for the saved texts' seams: a protector whose protected form bears no trace of the
// clear bytes and opens only for the user who made it, and a store in memory.

#include <string>
#include <string_view>

#include "saved_texts/protector.h"
#include "saved_texts/text_store.h"

namespace keyrelay::testing {

class FakeProtector : public saved_texts::Protector {
 public:
  explicit FakeProtector(std::string user = "alice") : user_(std::move(user)) {}

  Result protect(std::string_view clear) override {
    ++protects;
    if (!failure.empty()) return {std::nullopt, failure};
    // The user's tag, then the bytes reversed and scrambled: nothing of the clear text shows.
    std::string sealed = "sealed-for:" + user_ + ":";
    for (auto at = clear.rbegin(); at != clear.rend(); ++at) sealed.push_back(static_cast<char>(*at ^ 0x5A));
    return {std::move(sealed), {}};
  }
  Result unprotect(std::string_view sealed) override {
    ++unprotects;
    const std::string tag = "sealed-for:" + user_ + ":";
    if (sealed.substr(0, tag.size()) != tag) return {std::nullopt, u"the key is another user's"};
    std::string clear;
    for (std::size_t i = sealed.size(); i > tag.size(); --i) clear.push_back(static_cast<char>(sealed[i - 1] ^ 0x5A));
    return {std::move(clear), {}};
  }

  // When set, every protect fails with it.
  Text failure;
  int protects = 0, unprotects = 0;

 private:
  std::string user_;
};

class MemoryStore : public saved_texts::TextStore {
 public:
  Read read() override {
    if (!read_failure.empty()) return {Read::Outcome::Failed, {}, read_failure};
    if (!content) return {};
    return {Read::Outcome::Read, *content, {}};
  }
  Text write(const std::string& written) override {
    ++writes;
    if (!write_failure.empty()) return write_failure;
    content = written;
    return {};
  }
  Text set_aside(Text& where) override {
    if (!aside_failure.empty()) return aside_failure;
    if (!content && read_failure.empty()) return {};
    aside = content;
    content.reset();
    read_failure.clear();
    where = u"saved-texts.txt.damaged";
    return {};
  }
  Text location() const override { return u"saved-texts.txt"; }

  std::optional<std::string> content, aside;
  Text read_failure, write_failure, aside_failure;
  int writes = 0;
};

}  // namespace keyrelay::testing
