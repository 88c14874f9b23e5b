/*
 * Arithmetic on 256-bit unsigned numbers, limb by limb from the least significant, each step
 * widened to 128 bits so that its high half carries into the next limb. The full product sums
 * shifted one-limb products through add_to, while decimal and approximate run from the top limb
 * down.
 */
#include "programs/counts/natural.h"

#include <algorithm>

namespace {

__extension__ using Wide = unsigned __int128;
constexpr std::size_t limb_count = 4;

}  // namespace

Natural power_of_two(int exponent) {
  Natural n;
  // Exponent 190 sets bit 62 of limb 2.
  n.limbs[static_cast<std::size_t>(exponent / 64)] = std::uint64_t{1} << (exponent % 64);
  return n;
}

void add_to(Natural& sum, const Natural& n) {
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i < limb_count; ++i) {
    const Wide s = Wide{sum.limbs[i]} + n.limbs[i] + carry;
    sum.limbs[i] = static_cast<std::uint64_t>(s);
    carry = static_cast<std::uint64_t>(s >> 64);
  }
}

Natural subtract(Natural a, const Natural& b) {
  std::uint64_t borrow = 0;
  for (std::size_t i = 0; i < limb_count; ++i) {
    const Wide d = Wide{a.limbs[i]} - b.limbs[i] - borrow;
    a.limbs[i] = static_cast<std::uint64_t>(d);
    // A negative difference wraps, which leaves the high half nonzero: one is owed by the next
    // limb.
    borrow = static_cast<std::uint64_t>(d >> 64) != 0 ? 1 : 0;
  }
  return a;
}

Natural multiply(const Natural& a, std::uint64_t small) {
  Natural product;
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i < limb_count; ++i) {
    // Cannot overflow: (2^64 - 1)^2 + 2^64 - 1 is below 2^128.
    const Wide p = Wide{a.limbs[i]} * small + carry;
    product.limbs[i] = static_cast<std::uint64_t>(p);
    carry = static_cast<std::uint64_t>(p >> 64);
  }
  return product;
}

// Schoolbook, each partial product shifted by its limb; what passes 2^256 is dropped.
Natural multiply(const Natural& a, const Natural& b) {
  Natural product;
  for (std::size_t j = 0; j < limb_count; ++j) {
    Natural partial = multiply(a, b.limbs[j]);
    std::shift_right(partial.limbs.begin(), partial.limbs.end(), static_cast<std::ptrdiff_t>(j));
    // The shift leaves old values in the j lowest limbs, which must count as zero.
    std::fill_n(partial.limbs.begin(), j, 0);
    add_to(product, partial);
  }
  return product;
}

// Nineteen digits at a time: 10^19 is the largest power of ten below 2^64.
std::string decimal(Natural n) {
  constexpr std::uint64_t chunk = 10'000'000'000'000'000'000u;
  std::string digits;
  while (n != Natural{}) {
    Wide rest = 0;
    for (std::size_t i = limb_count; i-- > 0;) {
      // rest is below chunk, so the quotient fits one limb.
      const Wide part = (rest << 64) | n.limbs[i];
      n.limbs[i] = static_cast<std::uint64_t>(part / chunk);
      rest = part % chunk;
    }
    const bool more = n != Natural{};
    auto low = static_cast<std::uint64_t>(rest);
    // Lower chunks keep their leading zeros, the top one drops them: 10^19 gives nineteen zeros,
    // then a 1.
    for (int k = 0; k < 19 && (more || low != 0); ++k) {
      digits.push_back(static_cast<char>('0' + low % 10));
      low /= 10;
    }
  }
  if (digits.empty()) return "0";
  std::reverse(digits.begin(), digits.end());
  return digits;
}

double approximate(const Natural& n) {
  double value = 0;
  for (std::size_t i = limb_count; i-- > 0;) value = value * 18446744073709551616.0 + n.limbs[i];
  return value;
}
