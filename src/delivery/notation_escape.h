#pragma once
// The keystroke notation's inverse for plain text: escape_notation(t) is a notation text that
// parse_notation types as exactly t.
//
// "Exactly" means: the characters of t in order, each as itself with no modifier, except that
// the line breaks CR LF, CR and LF are one Enter each and a tab is Tab (the notation reads
// those the same inside and outside braces, so they need no escaping). A lone surrogate stays
// one character of its own. The result parses only while t makes at most kMaxStrokes strokes.

#include "core/types.h"

namespace keyrelay::delivery {

// Every character the notation reserves (+ ^ % ~ ( ) { } [ ]) in braces; the rest as it is.
Text escape_notation(TextView text);

}  // namespace keyrelay::delivery
