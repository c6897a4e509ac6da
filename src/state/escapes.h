// The control characters that have a two-character escape both in C and in
// JSON (\n, \t, \r): the run report's strings and the names in messages
// escape them alike.
#pragma once

namespace match {

// "\\n", "\\t" or "\\r" for those three; null for any other character.
inline const char* short_escape(char c) {
    switch (c) {
        case '\n':
            return "\\n";
        case '\t':
            return "\\t";
        case '\r':
            return "\\r";
        default:
            return nullptr;
    }
}

}  // namespace match
