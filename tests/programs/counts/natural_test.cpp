// The counts' whole numbers, GMP's: decimals and the approximations times and rates
// use, and the Chinese remainder theorem that puts the grid search's residues together.
#include "programs/counts/counting.h"
#include "programs/counts/natural.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

TEST(Natural, WritesDecimalsAndApproximates) {
  EXPECT_EQ(decimal(natural(0)), "0");
  EXPECT_EQ(decimal(power_of_two(64)), "18446744073709551616");
  EXPECT_EQ(decimal(power_of_two(255)),
            "57896044618658097711785492504343953926634992332820282019728792003956564819968");
  EXPECT_DOUBLE_EQ(approximate(Natural("1000000000000000000000000000000")), 1e30);
  EXPECT_DOUBLE_EQ(approximate(natural(12345)), 12345.0);
  EXPECT_TRUE(std::isinf(approximate(power_of_two(5000))));  // the graphs on 101 vertices
}

std::vector<std::uint64_t> residues_of(const Natural& n, const std::vector<std::uint64_t>& primes) {
  std::vector<std::uint64_t> residues;
  for (const std::uint64_t p : primes) {
    const Natural r = n % natural(p);
    residues.push_back(r.get_ui());
  }
  return residues;
}

// The primes are below 2^63, each below the one before, and prime by GMP's own test.
TEST(GridSearchPrimes, AreDistinctPrimesJustBelowTwoToTheSixtyThree) {
  const std::vector<std::uint64_t> primes = counts::search_primes(6);
  ASSERT_EQ(primes.size(), 6u);
  for (std::size_t i = 0; i < primes.size(); ++i) {
    EXPECT_LT(primes[i], std::uint64_t{1} << 63);
    EXPECT_GT(primes[i], (std::uint64_t{1} << 63) - (std::uint64_t{1} << 20));
    EXPECT_NE(mpz_probab_prime_p(natural(primes[i]).get_mpz_t(), 40), 0) << primes[i];
    if (i > 0) {
      EXPECT_LT(primes[i], primes[i - 1]);
    }
  }
}

// At 12 x 12 the bound is 2^121 and two primes' product, just under 2^126, covers it:
// the largest number below that product comes back whole, as do the routes themselves.
TEST(GridSearchPrimes, CombineToTheOneNumberBelowTheirProduct) {
  using counts::combine_residues;
  EXPECT_EQ(counts::grid_bound_bits(12), 121);
  const int count = counts::primes_for_bits(121);
  ASSERT_EQ(count, 2);
  const std::vector<std::uint64_t> primes = counts::search_primes(count);
  const Natural product = natural(primes[0]) * natural(primes[1]);
  EXPECT_GT(product, power_of_two(121));
  EXPECT_LT(product, power_of_two(126));
  EXPECT_LT(natural(primes[0]), power_of_two(121));  // one prime would not do
  for (const Natural& n : {Natural(0), Natural(1), Natural(product - 1), power_of_two(121),
                           Natural("182413291514248049241470885236")})
    EXPECT_EQ(combine_residues(residues_of(n, primes), primes), n) << decimal(n);
  // Past the product, a number is only known modulo it.
  EXPECT_EQ(combine_residues(residues_of(product + 5, primes), primes), natural(5));
}

}  // namespace
