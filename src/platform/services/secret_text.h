#pragma once
// The text of a setting (an ad key or zone), kept apart from plain strings so that it cannot
// end up in a log by accident: it logs and formats as "<hidden>". Settings::text gives them.

#include <string>
#include <utility>

namespace fps {

class SecretText {
public:
    SecretText() = default;
    explicit SecretText(std::string value) : value_(std::move(value)) {}
    const std::string& reveal() const { return value_; }
    bool empty() const { return value_.empty(); }
    bool operator==(const SecretText&) const = default;

private:
    std::string value_;
};

// How a SecretText shows in the log.
inline std::string log_text(const SecretText&) {
    return "<hidden>";
}

}  // namespace fps
