/*
 * Turns a parser's byte count into a line and column by counting the newlines before that byte.
 */
#include "platform/data/text_position.h"

#include <algorithm>

namespace fps {

std::string parse_error_position(std::string_view text, std::size_t error_byte) {
    const std::size_t end = std::min(error_byte > 0 ? error_byte - 1 : 0, text.size());
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace fps
