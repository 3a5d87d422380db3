/*
 * Turns numbers into text by working on a string of decimal digits, so rounding and scaling
 * involve no floating-point arithmetic. Floating-point values pass through to_chars and integers
 * through to_string into a Decimal, which format_decimal sends to the default text, a standard
 * letter or format_custom. A custom pattern is split into sections, its layout is measured, the
 * value is scaled and rounded to that layout, and the section is then walked again to write the
 * result. The digit readers cut without rounding, so round_decimal has to run before them. No
 * state is kept between calls.
 */
#include "platform/core/text_format.h"

#include "platform/core/log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace fps {

namespace {

// A number as decimal digits: value = 0.d1 d2 d3 ... * 10^scale. Digits carry no leading or
// trailing zeros, so zero is the empty string.
struct Decimal {
    bool negative = false;
    std::string digits;
    // Position of the point relative to the first digit, and it may be negative: 1234.5 is "12345"
    // with scale 4, 0.05 is "5" with scale -1.
    int scale = 0;

    bool is_zero() const { return digits.empty(); }
};

// Restores the no-outer-zeros rule that is_zero and the digit readers rely on. The sign is left
// alone even when the value becomes zero, so callers test is_zero before they write a minus.
void trim_digits(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    size_t lead = 0;
    while (lead < d.digits.size() && d.digits[lead] == '0') ++lead;
    d.digits.erase(0, lead);
    // Dropping a leading zero moves the first digit one place down, so the scale follows; trailing
    // zeros don't affect it. "005" with scale 2 becomes "5" with scale 0, still 0.5.
    d.scale -= static_cast<int>(lead);
    if (d.digits.empty()) d.scale = 0;
}

// Parses to_chars scientific output: "[-]d[.ddd]e(+|-)xx".
Decimal parse_scientific(std::string_view text) {
    Decimal d;
    size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        d.negative = true;
        ++i;
    }
    for (; i < text.size() && text[i] != 'e'; ++i) {
        if (text[i] != '.') d.digits.push_back(text[i]);
    }
    int exponent = 0;
    // The copy gives atoi the terminating null that a string_view lacks; atoi accepts the leading
    // '+' or '-'.
    if (i < text.size()) exponent = std::atoi(std::string(text.substr(i + 1)).c_str());
    // Scientific form has one digit before the point, Decimal has none, hence the extra one:
    // "1.2345e+03" becomes "12345" with scale 4.
    d.scale = exponent + 1;
    trim_digits(d);
    return d;
}

// Correctly rounded to `significant` digits.
template <typename F>
Decimal to_decimal(F v, int significant) {
    char buf[64];
    // The precision argument counts digits after the point, and one digit stands before it, so 7
    // significant digits need a precision of 6. The output isn't null-terminated; its length comes
    // from res.ptr.
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, significant - 1);
    return parse_scientific(std::string_view(buf, static_cast<size_t>(res.ptr - buf)));
}

// Shortest digits that read back as v, cut to at most `max_significant` digits.
template <typename F>
Decimal shortest_decimal(F v, int max_significant) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    Decimal d = parse_scientific(std::string_view(buf, static_cast<size_t>(res.ptr - buf)));
    // Rounds again from v instead of shortening the digit string, so the value is rounded once.
    // 0.90000004 has eight digits and becomes 0.9 at seven.
    if (static_cast<int>(d.digits.size()) > max_significant) d = to_decimal(v, max_significant);
    return d;
}

Decimal integer_decimal(bool negative, unsigned long long magnitude) {
    Decimal d;
    d.negative = negative;
    d.digits = std::to_string(magnitude);
    // Has to be set before trimming, because the trailing zeros then survive in the scale alone:
    // 1200 becomes "12" with scale 4.
    d.scale = static_cast<int>(d.digits.size());
    trim_digits(d);
    return d;
}

// Half away from zero, keeping `decimals` digits after the point.
void round_decimal(Decimal& d, int decimals) {
    if (d.is_zero()) return;
    // Index of the first digit to drop. For 1234.56 with one decimal it is 4 + 1 = 5, which picks
    // the '6' and rounds up to 1234.6.
    const long long keep = static_cast<long long>(d.scale) + decimals;
    if (keep >= static_cast<long long>(d.digits.size())) return;
    // The first digit lies at least one place below the rounding digit, so the value is less than
    // a tenth of the last kept unit and becomes zero: 0.05 with no decimals. When keep is 0 the
    // first digit still decides, so 0.6 becomes 1.
    if (keep < 0) {
        d.digits.clear();
        d.scale = 0;
        return;
    }
    const bool round_up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    // Trailing nines would turn into zeros, which aren't stored, so they are popped and the digit
    // before them is raised. If nothing is left, the carry makes a new leading 1: 9.96 with one
    // decimal goes "996", "99", "" and then "1" with scale 2, which is 10.
    if (round_up) {
        while (!d.digits.empty() && d.digits.back() == '9') d.digits.pop_back();
        if (d.digits.empty()) {
            d.digits.push_back('1');
            d.scale += 1;
        } else {
            d.digits.back() = static_cast<char>(d.digits.back() + 1);
        }
    }
    trim_digits(d);
}

// Integer part without leading zeros ("" below 1).
std::string integer_digits(const Decimal& d) {
    if (d.scale <= 0) return {};
    const size_t whole = static_cast<size_t>(d.scale);
    std::string s = d.digits.substr(0, std::min(whole, d.digits.size()));
    // Puts back the zeros that trimming removed: "12" with scale 4 gives "1200".
    s.append(whole - s.size(), '0');
    return s;
}

// The i-th digit after the point (0-based).
char fraction_digit(const Decimal& d, int i) {
    // Negative for zeros between the point and the first stored digit. For 0.05 (scale -1), i = 0
    // gives index -1 and '0', i = 1 gives index 0 and '5'.
    const long long index = static_cast<long long>(d.scale) + i;
    if (index < 0 || index >= static_cast<long long>(d.digits.size())) return '0';
    return d.digits[static_cast<size_t>(index)];
}

std::string grouped(const std::string& digits) {
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the count of digits still to write is a multiple of three:
        // "1234567" breaks at 6 and 3 remaining, giving "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

// Plain-text rendering of shortest digits: fixed notation, exponent notation below 1e-4.
std::string render_default(const Decimal& d) {
    if (d.is_zero()) return "0";
    std::string out = d.negative ? "-" : "";
    const int exponent = d.scale - 1;
    const int count = static_cast<int>(d.digits.size());
    // 0.0001 has exponent -4 and stays in fixed notation; 0.00001 has -5 and becomes "1E-05", its
    // exponent padded to two digits.
    if (exponent < -4) {
        out.push_back(d.digits[0]);
        if (count > 1) {
            out.push_back('.');
            out.append(d.digits, 1);
        }
        const int e = std::abs(exponent);
        out += e < 10 ? "E-0" : "E-";
        out += std::to_string(e);
    } else if (d.scale <= 0) {
        out.append("0.");
        out.append(static_cast<size_t>(-d.scale), '0');
        out.append(d.digits);
    } else if (count <= d.scale) {
        // Whole values are handled earlier in default_text, but the cut to the digit limit can
        // still make one: the float 1234567.875 becomes 1234568 at seven digits.
        out.append(d.digits);
        out.append(static_cast<size_t>(d.scale - count), '0');
    } else {
        out.append(d.digits, 0, static_cast<size_t>(d.scale));
        out.push_back('.');
        out.append(d.digits, static_cast<size_t>(d.scale));
    }
    return out;
}

template <typename F>
std::string special_text(F v) {
    // Expects NaN or an infinity. NaN is tested first because comparing it with 0 is false and
    // would give "Infinity".
    if (std::isnan(v)) return "NaN";
    return v < 0 ? "-Infinity" : "Infinity";
}

template <typename F>
std::string default_text(F v, int max_significant) {
    if (!std::isfinite(v)) return special_text(v);
    if (v == 0) return "0";  // also -0
    if (v == std::trunc(v)) {
        // Whole values print every digit of the stored integer, never an exponent.
        std::string buf(400, '\0');
        // The largest double has 309 integer digits, so the 400-character buffer has room for them
        // and a sign.
        auto res = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed, 0);
        buf.resize(static_cast<size_t>(res.ptr - buf.data()));
        return buf;
    }
    return render_default(shortest_decimal(v, max_significant));
}

// ---- Custom patterns -----------------------------------------------------------------------

// Walks a pattern, handing each character to `plain` and each quoted or escaped run to
// `literal`. ';' is passed to `plain` too; the caller decides what it means.
template <typename Plain, typename Literal>
void walk_pattern(std::string_view p, Plain plain, Literal literal) {
    for (size_t i = 0; i < p.size(); ++i) {
        const char c = p[i];
        if (c == '\\') {
            // Takes the next character whatever it is, so an escaped quote or ';' loses its
            // meaning. A backslash at the very end of the pattern writes nothing.
            if (i + 1 < p.size()) literal(p.substr(++i, 1));
        } else if (c == '\'' || c == '"') {
            const size_t end = p.find(c, i + 1);
            // An unclosed quote runs to the end of the pattern. Setting i to the closing quote
            // lets the loop's own increment step past it.
            const size_t stop = end == std::string_view::npos ? p.size() : end;
            literal(p.substr(i + 1, stop - i - 1));
            i = stop;
        } else if (c == '\xE2' && p.substr(i, 3) == "\u2030") {
            // This sign takes three bytes in UTF-8 and is passed on whole so that callers can
            // compare it. Other multi-byte characters go through byte by byte and come out
            // unchanged.
            plain(p.substr(i, 3));
            i += 2;
        } else {
            plain(p.substr(i, 1));
        }
    }
}

// Splits through walk_pattern so that a quoted or escaped ';' stays text. The result has at least
// one section, possibly empty, so index 0 is valid for format_custom.
std::vector<std::string_view> split_sections(std::string_view pattern) {
    std::vector<std::string_view> sections;
    size_t start = 0;
    walk_pattern(
        pattern,
        [&](std::string_view c) {
            if (c == ";") {
                // The view passed in points into the pattern itself, so the pointer difference is
                // the offset of the ';'.
                const size_t at = static_cast<size_t>(c.data() - pattern.data());
                sections.push_back(pattern.substr(start, at - start));
                start = at + 1;
            }
        },
        [](std::string_view) {});
    sections.push_back(pattern.substr(start));
    return sections;
}

// For "#,##0.0#" the fields are int_count 4, min_int 1, frac_count 2, min_frac 1 and grouping
// true.
struct Layout {
    int int_count = 0;   // digit placeholders before the point
    int min_int = 0;     // integer digits always written (from the first '0' on)
    int frac_count = 0;  // digit placeholders after the point
    int min_frac = 0;    // decimals always written (up to the last '0')
    bool grouping = false;
    int scale_adjust = 0;  // powers of ten from '%', per mille and scaling commas
};

// Positions here are counts of digit placeholders seen so far, not character offsets, so literals
// between placeholders don't disturb them. What a comma means is known once the place of the point
// is, so the last run of commas is settled after the walk.
Layout parse_layout(std::string_view section) {
    Layout l;
    int digit_count = 0;
    int first_zero = -1;
    int last_zero = -1;
    int decimal_pos = -1;
    int thousand_pos = -1;
    int thousand_count = 0;
    walk_pattern(
        section,
        [&](std::string_view c) {
            if (c == "#") {
                ++digit_count;
            } else if (c == "0") {
                if (first_zero < 0) first_zero = digit_count;
                ++digit_count;
                // One past the last '0', so subtracting decimal_pos gives the number of decimals
                // that must be written: "0.#0" gives 2.
                last_zero = digit_count;
            } else if (c == ".") {
                if (decimal_pos < 0) decimal_pos = digit_count;
            } else if (c == ",") {
                // Commas before the first placeholder or after the point have no effect.
                if (digit_count > 0 && decimal_pos < 0) {
                    if (thousand_pos == digit_count) {
                        ++thousand_count;
                    } else {
                        // An earlier comma with placeholders after it was a separator.
                        if (thousand_pos >= 0) l.grouping = true;
                        thousand_pos = digit_count;
                        thousand_count = 1;
                    }
                }
            } else if (c == "%") {
                l.scale_adjust += 2;
            } else if (c == "\u2030") {
                l.scale_adjust += 3;
            }
        },
        [](std::string_view) {});
    if (decimal_pos < 0) decimal_pos = digit_count;
    if (thousand_pos >= 0) {
        if (thousand_pos == decimal_pos) {
            // The last commas stand right at the point or at the end of the integer placeholders,
            // so each divides by 1000: "0,," shows 12000000 as "12".
            l.scale_adjust -= 3 * thousand_count;
        } else {
            l.grouping = true;
        }
    }
    l.int_count = decimal_pos;
    l.frac_count = digit_count - decimal_pos;
    l.min_int = (first_zero >= 0 && first_zero < decimal_pos) ? decimal_pos - first_zero : 0;
    l.min_frac = last_zero > decimal_pos ? last_zero - decimal_pos : 0;
    return l;
}

// `d` is already scaled and rounded for `l`.
std::string render_custom(std::string_view section, const Layout& l, const Decimal& d, bool with_sign) {
    std::string ints = integer_digits(d);
    if (static_cast<int>(ints.size()) < l.min_int) {
        ints.insert(0, static_cast<size_t>(l.min_int) - ints.size(), '0');
    }
    std::string fraction;
    for (int i = 0; i < l.frac_count; ++i) fraction.push_back(fraction_digit(d, i));
    // Drops trailing zeros that came from '#' places: 2.5 with "0.0##" keeps "5", and 2 keeps the
    // single required "0".
    while (static_cast<int>(fraction.size()) > l.min_frac && fraction.back() == '0') {
        fraction.pop_back();
    }

    std::string out = with_sign ? "-" : "";
    const int len = static_cast<int>(ints.size());
    // Writes the integer digit `k` places from the right, with its thousands separator.
    auto put_int_digit = [&](int k) {
        out.push_back(ints[static_cast<size_t>(len - 1 - k)]);
        if (l.grouping && k > 0 && k % 3 == 0) out.push_back(',');
    };
    int int_index = 0;
    int frac_index = 0;
    bool seen_point = false;
    walk_pattern(
        section,
        [&](std::string_view c) {
            if (c == "0" || c == "#") {
                if (!seen_point) {
                    // Place of this placeholder counted from the right. The first one also writes
                    // the digits that lie further left: 12345 with "0000" writes "12" there, then
                    // "3", "4" and "5". With fewer digits than placeholders, 12 in "####", the
                    // first two write nothing.
                    const int k = l.int_count - 1 - int_index;
                    if (int_index == 0) {
                        for (int j = len - 1; j >= k; --j) put_int_digit(j);
                    } else if (k < len) {
                        put_int_digit(k);
                    }
                    ++int_index;
                } else {
                    if (frac_index < static_cast<int>(fraction.size())) {
                        out.push_back(fraction[static_cast<size_t>(frac_index)]);
                    }
                    ++frac_index;
                }
            } else if (c == ".") {
                if (!seen_point) {
                    // No integer placeholders: the integer digits still belong before the point.
                    if (l.int_count == 0) {
                        for (int j = len - 1; j >= 0; --j) put_int_digit(j);
                    }
                    seen_point = true;
                    // The point depends on there being decimals left, so 3 with "0.#" gives "3"
                    // and not "3.".
                    if (!fraction.empty()) out.push_back('.');
                }
            } else if (c == "," || c == ";") {
                // Separators and scaling are layout, not text.
            } else {
                // Percent and per mille signs are written here too; their effect on the value was
                // already applied through scale_adjust.
                out += c;
            }
        },
        [&](std::string_view text) { out += text; });
    return out;
}

std::string format_custom(const Decimal& value, std::string_view pattern) {
    const std::vector<std::string_view> sections = split_sections(pattern);
    auto usable = [&](size_t wanted) {
        return wanted < sections.size() && !sections[wanted].empty() ? wanted : size_t{0};
    };
    // Chosen from the unrounded value; a result that rounds to zero is moved to the zero section
    // further down.
    size_t index = value.is_zero() ? usable(2) : value.negative ? usable(1) : 0;
    Layout layout = parse_layout(sections[index]);
    Decimal d = value;
    // Scaling comes before rounding so that the decimals count on the number as shown: 0.256 with
    // "0%" becomes 25.6, then "26%". Zero is skipped to keep its scale at 0.
    if (!d.is_zero()) d.scale += layout.scale_adjust;
    round_decimal(d, layout.frac_count);
    if (d.is_zero()) {
        // Clears the sign as well. With "0.0;-0.0;none", 0.04 rounds to zero and prints "none";
        // the new layout needs no second rounding because the value is already zero.
        d = Decimal{};
        if (index != 2 && usable(2) == 2) {
            index = 2;
            layout = parse_layout(sections[index]);
        }
    }
    // Only the first section carries an automatic sign; the others spell it out themselves.
    const bool with_sign = d.negative && !d.is_zero() && index == 0;
    return render_custom(sections[index], layout, d, with_sign);
}

// ---- Standard patterns ---------------------------------------------------------------------

bool is_standard_pattern(std::string_view p) {
    // A lone letter counts as standard even when it was meant as text, so "x" is logged and gives
    // the default text, while "'x'" is a custom pattern that writes x.
    if (p.empty() || p.size() > 3) return false;
    const char c = p[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    return std::all_of(p.begin() + 1, p.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

// The default text comes in as a callable because it is built from the original number, not from
// d, which may already have lost digits.
template <typename DefaultText>
std::string format_decimal(Decimal d, std::string_view pattern, DefaultText default_text) {
    if (pattern.empty()) return default_text();
    if (!is_standard_pattern(pattern)) return format_custom(d, pattern);

    // Upper and lower case ASCII letters differ in this one bit; is_standard_pattern has already
    // made sure it is a letter.
    const char kind = static_cast<char>(pattern[0] & ~0x20);  // upper case
    const bool has_precision = pattern.size() > 1;
    const int precision = has_precision ? std::atoi(std::string(pattern.substr(1)).c_str()) : -1;
    switch (kind) {
        case 'F':
        case 'N': {
            const int decimals = has_precision ? precision : 2;
            round_decimal(d, decimals);
            std::string ints = integer_digits(d);
            if (ints.empty()) ints.push_back('0');
            std::string out = (d.negative && !d.is_zero()) ? "-" : "";
            out += kind == 'N' ? grouped(ints) : ints;
            if (decimals > 0) {
                out.push_back('.');
                // Places past the stored digits read as '0', so 1.5 with "F3" gives "1.500".
                for (int i = 0; i < decimals; ++i) out.push_back(fraction_digit(d, i));
            }
            return out;
        }
        case 'D': {
            round_decimal(d, 0);
            std::string ints = integer_digits(d);
            // At least one digit, so zero prints "0" with a plain "D", where precision is -1.
            const size_t width = static_cast<size_t>(std::max(precision, 1));
            if (ints.size() < width) ints.insert(0, width - ints.size(), '0');
            std::string out = (d.negative && !d.is_zero()) ? "-" : "";
            out.append(ints);
            return out;
        }
        case 'G':
            // With a precision, as in "G5", it leaves the switch and is reported as unsupported.
            if (!has_precision) return default_text();
            break;
        default:
            break;
    }
    log_error("format_number: unsupported number format \"{}\"; writing the plain number instead", pattern);
    return default_text();
}

}  // namespace

std::string format_number(double value, std::string_view pattern) {
    // Has to come before to_decimal, because to_chars writes letters for these values and the
    // parser would store them as digits.
    if (!std::isfinite(value)) return special_text(value);
    return format_decimal(to_decimal(value, 15), pattern, [value] { return double_to_text(value); });
}

std::string format_number(float value, std::string_view pattern) {
    if (!std::isfinite(value)) return special_text(value);
    // Patterns see seven digits while the default text keeps whole values exact: 16777216 prints
    // as "16777220" with "0" but as "16777216" with an empty pattern.
    return format_decimal(to_decimal(value, 7), pattern, [value] { return float_to_text(value); });
}

namespace detail {
std::string format_integer(bool negative, unsigned long long magnitude, std::string_view pattern) {
    const Decimal d = integer_decimal(negative, magnitude);
    return format_decimal(d, pattern, [&] {
        // A zero magnitude gets no minus even if the caller passes negative as true.
        std::string out = negative && magnitude != 0 ? "-" : "";
        out.append(std::to_string(magnitude));
        return out;
    });
}
}  // namespace detail

std::string float_to_text(float v) {
    return default_text(v, 7);
}

std::string double_to_text(double v) {
    // Fifteen digits hide binary noise: 0.1 + 0.2 has the shortest form 0.30000000000000004 and
    // prints as "0.3".
    return default_text(v, 15);
}

std::string int_to_text(long long v) {
    return std::to_string(v);
}

}  // namespace fps
