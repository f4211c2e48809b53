#pragma once

#include <cstdint>
#include <string_view>

// How the platform reads a number out of the start of a text: white space first, then an
// optional sign, then as many digits (and for the decimal form a fraction and exponent) as
// there are. Nothing readable gives 0.

// Saturates at the ends of the 64-bit range.
std::int64_t textIntegerValue(std::string_view text);
// May be infinite or NaN when the text spells that out or overflows.
double textDoubleValue(std::string_view text);
