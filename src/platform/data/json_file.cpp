/*
 * Reads JSON text or files with comments allowed and turns failures into short messages.
 * read_json_file loads at most kDataFileMaxBytes and passes the text to parse_json_text, which
 * catches the library's exceptions, so callers only test the returned bool.
 */
#include "platform/data/json_file.h"

#include "platform/data/json.h"
#include "platform/data/text_file.h"

#include <optional>

namespace fps {

bool parse_json_text(const std::string& text, Json& out, std::string& error) {
    try {
        // The last two arguments turn exceptions on and skip comments. When parsing throws,
        // nothing is assigned and `out` keeps its old value.
        out = Json::parse(text, nullptr, true, true);
        return true;
    } catch (const Json::parse_error& e) {
        // The library's message reads "[json.exception.parse_error.101] parse error at line L,
        // column C: detail"; keep the position and the detail.
        std::string what = e.what();
        auto at = what.find("line ");
        error = at == std::string::npos ? "not valid JSON: " + what : what.substr(at);
        if (auto colon = error.find(": "); colon != std::string::npos && at != std::string::npos)
            error = error.substr(0, colon) + ": not valid JSON: " + error.substr(colon + 2);
    } catch (const Json::exception& e) {
        error = std::string("not valid JSON: ") + e.what();
    }
    return false;
}

bool read_json_file(const std::string& file_path, Json& out, std::string& error) {
    TextFileError read_error;
    std::optional<std::string> text = read_text_file(file_path, kDataFileMaxBytes, read_error);
    if (!text) {
        // Only these two kinds pass on their own message.
        const bool said = read_error.kind == TextFileError::Kind::TooLarge ||
                          read_error.kind == TextFileError::Kind::NotRegular;
        error = said ? read_error.message : "cannot be read";
        return false;
    }
    return parse_json_text(*text, out, error);
}

std::string describe(const Json& j) {
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        // The cut counts bytes: 61 bytes become the first 60 and "...".
        return "\"" + (s.size() > 60 ? s.substr(0, 60) + "..." : s) + "\"";
    }
    if (j.is_object()) return "an object";
    if (j.is_array()) return "a list";
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace fps
