// The number formats of the exported files, independent of the process
// locale: %d of a 32-bit integer and %f (six decimals) of a float widened to
// double, byte for byte what printf gives in the "C" locale.
#pragma once

#include <cstddef>
#include <cstdint>

// Longest text FormatFixed writes: a sign, the 39 digits of FLT_MAX, the
// point and six decimals.
constexpr std::size_t kMaxFixedLength = 48;
// Longest text FormatInteger writes: "-2147483648".
constexpr std::size_t kMaxIntegerLength = 11;

// Writes value at out, no terminator; returns the end of the text.
char* FormatInteger(char* out, std::int32_t value);

// Writes value as %f would at out, no terminator: six decimals, rounded half
// to even on the exact binary value, no exponent, "-0.000000" for a negative
// zero; returns the end of the text.
char* FormatFixed(char* out, float value);
