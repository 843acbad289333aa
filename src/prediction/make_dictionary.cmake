# Builds the dictionary table the program carries from the SCOWL word lists (Debian's package
# scowl, installed by scripts/install-deps.sh) and the project's own ranked list of the most
# common words. Run as:
#   cmake -DSCOWL_DIR=<dir> -DCOMMON=<common_words.txt> -DPAIRS=<common_pairs.txt>
#         -DOUTPUT=<file.cpp> -P make_dictionary.cmake
#
# SCOWL sorts words into size levels: level 10 holds the few thousand most common words, each
# level above adds rarer ones. The level is the frequency the table records for a word; the
# ranked list orders the top. Levels up to 50 hold the words of a good desk dictionary
# (about 70,000 here), which is what the row of five should draw from.
#
# The table is one text of lines, sorted by the word in lower case, each written against the
# line before it: the number of leading characters it shares with the previous word, the rest
# of the word, then one digit for its level (1 = level 10 ... 5 = level 50):
#   0the1  2ir1  4m1  ...
# The ranked list follows after a line "#", one word a line, most common first; then, after
# another "#", the project's list of common word pairs, one pair a line, most common first.

cmake_policy(VERSION 3.20)

foreach(var SCOWL_DIR COMMON PAIRS OUTPUT)
  if(NOT ${var})
    message(FATAL_ERROR "make_dictionary.cmake: ${var} is not set")
  endif()
endforeach()

set(levels 10 20 35 40 50)
# Plain words first, so that where a word is also a name ("may", "May") the plain form wins.
set(kinds english-words american-words english-contractions english-upper american-upper
          english-proper-names american-proper-names)

if(NOT EXISTS "${SCOWL_DIR}/english-words.10")
  message(FATAL_ERROR "The SCOWL word lists are missing from ${SCOWL_DIR}: the dictionary of "
                      "word suggestions is built from them. Install the Debian package scowl "
                      "(scripts/install-deps.sh does, as root).")
endif()

file(STRINGS "${COMMON}" common_lines ENCODING UTF-8)
set(common "")
foreach(word IN LISTS common_lines)
  if(word MATCHES "^#" OR word STREQUAL "")
    continue()
  endif()
  list(APPEND common "${word}")
endforeach()
set(common_lower "${common}")
list(TRANSFORM common_lower TOLOWER)

# Keys seen so far, kept in a variable per key so a lookup costs no list search.
set(entries "")
set(level_digit 0)
foreach(level IN LISTS levels)
  math(EXPR level_digit "${level_digit} + 1")
  foreach(kind IN LISTS kinds)
    set(file "${SCOWL_DIR}/${kind}.${level}")
    if(NOT EXISTS "${file}")
      continue()
    endif()
    file(STRINGS "${file}" words ENCODING UTF-8)
    foreach(word IN LISTS words)
      # Words the keyboard can type: ASCII letters with an apostrophe inside ("don't").
      if(NOT word MATCHES "^[A-Za-z]+('[A-Za-z]+)?$")
        continue()
      endif()
      string(TOLOWER "${word}" key)
      if(DEFINED seen_${key})
        continue()
      endif()
      # A possessive doubles the list for little use; the common ones ("it's", "that's") are
      # in the ranked list and come back below.
      if(key MATCHES "'s$")
        continue()
      endif()
      set(seen_${key} 1)
      # string(APPEND) grows the text in place, where list(APPEND) would copy it every time.
      string(APPEND entries ";${key}\t${word}\t${level_digit}")
    endforeach()
  endforeach()
endforeach()
# Every word of the ranked list is in the table, at the top level.
foreach(word IN LISTS common)
  string(TOLOWER "${word}" key)
  if(NOT DEFINED seen_${key})
    set(seen_${key} 1)
    string(APPEND entries ";${key}\t${word}\t1")
  endif()
endforeach()
list(REMOVE_AT entries 0)  # the empty element before the first ";"
list(SORT entries COMPARE STRING)

set(table "")
set(previous "")
set(count 0)
foreach(entry IN LISTS entries)
  string(REPLACE "\t" ";" fields "${entry}")
  list(GET fields 1 word)
  list(GET fields 2 digit)
  string(LENGTH "${word}" length)
  string(LENGTH "${previous}" previous_length)
  set(shared 0)
  while(shared LESS length AND shared LESS previous_length)
    string(SUBSTRING "${word}" ${shared} 1 a)
    string(SUBSTRING "${previous}" ${shared} 1 b)
    if(NOT a STREQUAL b)
      break()
    endif()
    math(EXPR shared "${shared} + 1")
  endwhile()
  string(SUBSTRING "${word}" ${shared} -1 rest)
  string(APPEND table "${shared}${rest}${digit}\n")
  set(previous "${word}")
  math(EXPR count "${count} + 1")
endforeach()
string(APPEND table "#\n")
foreach(word IN LISTS common)
  string(APPEND table "${word}\n")
endforeach()

string(APPEND table "#\n")
file(STRINGS "${PAIRS}" pair_lines ENCODING UTF-8)
foreach(pair IN LISTS pair_lines)
  if(pair MATCHES "^#" OR pair STREQUAL "")
    continue()
  endif()
  if(NOT pair MATCHES "^([A-Za-z']+|[.]) [A-Za-z']+$")
    message(FATAL_ERROR "${PAIRS}: \"${pair}\" is not two words")
  endif()
  string(APPEND table "${pair}\n")
endforeach()

if(count LESS 50000)
  message(FATAL_ERROR "The SCOWL word lists in ${SCOWL_DIR} gave only ${count} words")
endif()

file(WRITE "${OUTPUT}.new"
  "// Generated by src/prediction/make_dictionary.cmake from the SCOWL word lists: do not edit.\n"
  "#include \"prediction/builtin_dictionary.h\"\n\n"
  "namespace keyrelay::prediction {\n\n"
  "std::string_view builtin_dictionary_table() {\n"
  "  static constexpr char kTable[] = R\"table(${table})table\";\n"
  "  return {kTable, sizeof kTable - 1};\n"
  "}\n\n"
  "}  // namespace keyrelay::prediction\n")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
message(STATUS "Dictionary of word suggestions: ${count} words")
