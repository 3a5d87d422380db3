#include "platform/data/text_position.h"

#include "platform/core/core.h"
#include "platform/data/json.h"

#include <gtest/gtest.h>

namespace {

// The position we print must be the one the parser itself reports in its message.
TEST(TextPositionTest, NamesTheCharacterTheParserStoppedAt) {
    const char* texts[] = {
        R"({"a": 1,, "b": 2})",
        "{\n  \"steps\": [\n    {\"wait\": 1},\n    x\n  ]\n}",
        "{\"a\": [1, 2",  // ends early
        "\n\n   }",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        try {
            const fps::Json parsed = fps::Json::parse(text);
            ADD_FAILURE() << "parsed: " << parsed.dump();
        } catch (const fps::Json::parse_error& e) {
            const std::string what = e.what();
            const std::string ours = fps::parse_error_position(text, e.byte);
            EXPECT_NE(what.find("at " + ours), std::string::npos) << what << " vs " << ours;
        }
    }
}

}  // namespace
