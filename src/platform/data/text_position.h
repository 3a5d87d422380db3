#pragma once
// Where in a text file a JSON parse error is, as the game's messages name it.

#include <cstddef>
#include <string>
#include <string_view>

namespace fps {

// "line L, column C" of the character a parse error stopped at. `error_byte` is the parser's
// byte count, which counts that character from 1 (one past its offset); past the end of the
// text it names the end.
std::string parse_error_position(std::string_view text, std::size_t error_byte);

}  // namespace fps
