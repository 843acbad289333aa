// The simulated switch user of tools/scan_replay composes each line exactly, whatever the order
// and the row of suggestions, and a line that ends in a suggested word ends with no space.

#include <gtest/gtest.h>

#include "prediction/builtin_dictionary.h"
#include "prediction/predictor.h"
#include "scan_user.h"

namespace keyrelay::testing {
namespace {

TEST(ScanUser, ComposesEveryLineExactlyInEachOrderWithAndWithoutSuggestions) {
  const auto dictionary = prediction::Dictionary::from_table(prediction::builtin_dictionary_table());
  ASSERT_TRUE(dictionary);
  for (const auto order : {pressing::ScanOrder::Rows, pressing::ScanOrder::Likeliest}) {
    for (const bool suggestions : {false, true}) {
      prediction::Predictor predictor(*dictionary);
      scan_replay::Options options;
      options.order = order;
      options.suggestions = suggestions;
      scan_replay::ScanUser user(predictor, options);
      // The same line twice: learned once sent, its last word is offered the second time.
      for (const char16_t* line : {u"See you at the station", u"See you at the station",
                                   u"Did you read it? NASA said so, then: 42."}) {
        EXPECT_TRUE(user.compose_and_send(line)) << to_utf8(line);
      }
      EXPECT_GT(user.tally().steps, 0u);
      EXPECT_GT(user.tally().presses, 0u);
    }
  }
}

}  // namespace
}  // namespace keyrelay::testing
