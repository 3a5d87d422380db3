#pragma once
// Number-to-text as the game shows it on labels: counters ("0000"), timers ("00"), one-decimal
// readouts ("0.0") and plain floats.
//
// format_number understands two kinds of pattern:
//
// * Standard: one letter and an optional precision of up to two digits.
//     F<n>  fixed point, n decimals (default 2)            1234.5 "F1"  -> "1234.5"
//     N<n>  like F with "," between thousands (default 2)  1234.5 "N0"  -> "1,235"
//     D<n>  whole number, at least n digits                  -5   "D3"  -> "-005"
//           (a fractional value is rounded to whole first)
//     G     the default text (float_to_text / the shortest double text)
//   Letters are case-insensitive. Any other letter is reported to the log and the default
//   text is returned.
//
// * Custom: anything else, built from
//     0      digit, or a leading/trailing zero when the number has none there
//     #      digit, or nothing
//     .      decimal point (only the first counts; written only when decimals follow it)
//     ,      between integer placeholders: thousands separators; directly before the point
//            or the end of the integer placeholders: divide by 1000 per comma
//     %      multiply by 100 and write "%"
//     'x' "x" \c   literal text
//     ;      section separator: "positive;negative;zero". The negative section is written
//            without a minus sign; an empty or missing section falls back to the first.
//   Every other character is written as is (there is no exponent notation). Integer digits
//   beyond the placeholders are all written at the first one: 12345 "0000" -> "12345".
//   A "#"-only pattern writes nothing for zero (0 "#" -> ""): "#" means "a digit if any".
//
// Rounding is half away from zero on the decimal digits of the value, after the value has
// first been cut to the precision of its type: 15 significant digits for double, 7 for
// float. So a float 0.35f (stored as 0.34999999...) formats as "0.4" with "0.0", exactly as
// its default text "0.35" suggests.
//
// A negative value that rounds to zero prints without a sign: -0.04 "0.0" -> "0.0".
// Infinities and NaN print as "Infinity", "-Infinity" and "NaN" whatever the pattern.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace fps {

std::string format_number(double value, std::string_view pattern);
std::string format_number(float value, std::string_view pattern);

namespace detail {
std::string format_integer(bool negative, unsigned long long magnitude, std::string_view pattern);
}

// Integers format exactly, with no detour through floating point.
template <std::integral T>
std::string format_number(T value, std::string_view pattern) {
    if constexpr (std::signed_integral<T>) {
        const bool negative = value < 0;
        // Negate in unsigned arithmetic so the most negative value does not overflow.
        const auto bits = static_cast<unsigned long long>(static_cast<long long>(value));
        return detail::format_integer(negative, negative ? 0ULL - bits : bits, pattern);
    } else {
        return detail::format_integer(false, static_cast<unsigned long long>(value), pattern);
    }
}

// Default text of a float: whole values print as integers ("3", "-2", "0", "16777216");
// others print their shortest round-trip digits, cut to 7 significant digits, with no
// trailing zeros ("0.1", "2.5", "3.333333", 0.3f + 0.6f -> "0.9"). Values below 1e-4 in
// magnitude use exponent notation ("1E-05", "1.5E-06").
std::string float_to_text(float v);

// Default text of a double, by the same rules with 15 significant digits.
std::string double_to_text(double v);

std::string int_to_text(long long v);

}  // namespace fps
