/*
 * Splits a big integer into a fraction and a power of two, so its logarithm needs no double of
 * full size.
 */
#include "programs/counts/natural.h"

#include <cmath>
#include <limits>

double approximate(const Natural& n) {
  long exponent = 0;
  const double mantissa = mpz_get_d_2exp(&exponent, n.get_mpz_t());
  // Compared while still a long, before the cast to int could cut it short.
  if (exponent > std::numeric_limits<double>::max_exponent) return HUGE_VAL;
  return std::ldexp(mantissa, static_cast<int>(exponent));
}

double log10_of(const Natural& n) {
  long exponent = 0;
  const double mantissa = mpz_get_d_2exp(&exponent, n.get_mpz_t());
  // For 8 = 0.5 · 2^4: −0.301 + 1.204 = 0.903.
  return std::log10(mantissa) + static_cast<double>(exponent) * std::log10(2.0);
}
