// Exact whole numbers of any size: GMP's, for the counts (the graphs on 100 vertices
// need 4,950 bits).
#pragma once
#include <gmpxx.h>

#include <cstdint>
#include <string>

using Natural = mpz_class;

inline Natural natural(std::uint64_t n) { return Natural(static_cast<unsigned long>(n)); }
inline Natural power_of_two(int exponent) {
  return Natural(1) << static_cast<mp_bitcnt_t>(exponent);
}

inline std::string decimal(const Natural& n) { return n.get_str(10); }
// For times and rates only: the nearest double, or about it (infinity past its range).
double approximate(const Natural& n);
double log10_of(const Natural& n);  // of a number from 1, however large
