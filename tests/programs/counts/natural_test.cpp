// The counts' whole numbers: carries and borrows across limbs, products and decimals.
#include "programs/counts/natural.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The largest value one 64-bit limb can hold, so adding 1 to it must carry.
constexpr std::uint64_t all_ones = ~std::uint64_t{0};

// Built by repeated multiplication by 10, so the cases using it lean on multiply as well; power 0
// gives 1.
Natural ten_to(int power) {
  Natural n = natural(1);
  for (int i = 0; i < power; ++i) n = multiply(n, 10);
  return n;
}

TEST(Natural, WritesDecimalsAcrossLimbsAndChunks) {
  struct Case {
    Natural n;
    const char* digits;
  };
  // Zero must still print one digit, 2^64 is the first value to need a second limb, and 2^255 sets
  // the top bit of the fourth.
  const Case cases[] = {
      {natural(0), "0"},
      {natural(7), "7"},
      {natural(all_ones), "18446744073709551615"},
      {power_of_two(64), "18446744073709551616"},
      {ten_to(19), "10000000000000000000"},  // one whole chunk, then a digit
      {ten_to(38), "100000000000000000000000000000000000000"},
      {power_of_two(255),
       "57896044618658097711785492504343953926634992332820282019728792003956564819968"},
  };
  for (const Case& c : cases) EXPECT_EQ(decimal(c.n), c.digits);
}

TEST(Natural, CarriesAndBorrowsRunThroughEveryLimb) {
  // Limbs run from least significant up, so this is 2^192 - 1 and adding 1 ripples through three
  // limbs into the fourth.
  Natural n = Natural{{all_ones, all_ones, all_ones, 0}};
  add_to(n, natural(1));
  EXPECT_EQ(n, power_of_two(192));
  EXPECT_EQ(subtract(n, natural(1)), (Natural{{all_ones, all_ones, all_ones, 0}}));
  // 2^130 is 4 in the third limb; taking 4 from the empty lowest limb borrows through the second
  // and leaves 3.
  EXPECT_EQ(subtract(power_of_two(130), power_of_two(2)),
            (Natural{{all_ones - 3, all_ones, 3, 0}}));
}

TEST(Natural, MultipliesBySmallAndByBig) {
  EXPECT_EQ(decimal(multiply(natural(all_ones), all_ones)),
            "340282366920938463426481119284349108225");
  EXPECT_EQ(multiply(ten_to(19), ten_to(19)), ten_to(38));
  EXPECT_EQ(multiply(power_of_two(70), power_of_two(120)), power_of_two(190));
  EXPECT_EQ(multiply(ten_to(40), natural(0)), natural(0));
  // (2^128 + 3) (2^64 + 5) = 2^192 + 5·2^128 + 3·2^64 + 15
  Natural a = power_of_two(128);
  add_to(a, natural(3));
  Natural b = power_of_two(64);
  add_to(b, natural(5));
  EXPECT_EQ(multiply(a, b), (Natural{{15, 3, 5, 1}}));
  EXPECT_EQ(multiply(b, a), multiply(a, b));
}

TEST(Natural, ApproximatesForTimesAndRates) {
  // 10^30 has no exact double, hence the comparison within a few units in the last place.
  EXPECT_DOUBLE_EQ(approximate(ten_to(30)), 1e30);
  EXPECT_DOUBLE_EQ(approximate(natural(12345)), 12345.0);
}

}  // namespace
