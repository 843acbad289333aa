#pragma once
// The dictionary the program carries, as the table the build makes from the SCOWL word lists
// (make_dictionary.cmake says its form). Linked only into what asks for it: the tests of the
// engine use small dictionaries of their own.

#include <string_view>

namespace keyrelay::prediction {

std::string_view builtin_dictionary_table();

}  // namespace keyrelay::prediction
