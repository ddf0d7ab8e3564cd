// atof and atoi as the C locale reads them, whatever locale the toolkit has
// set for the process: a French locale would otherwise stop "2.5" at the point.
#pragma once

// Leading blanks, an optional sign, then the longest number that starts the
// text (decimal, hexadecimal after "0x", "inf", "infinity", "nan"); 0 when
// there is none. Out of range: infinity of the sign, or zero of the sign.
double LocaleFreeAtof(const char* text);

// Leading blanks, an optional sign, then the digits that follow; 0 when there
// are none. Values beyond int are held at INT_MAX or INT_MIN.
int LocaleFreeAtoi(const char* text);
