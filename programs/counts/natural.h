// Exact whole numbers of up to 256 bits: every count the counts' tables show fits (the
// largest, the graphs on 22 vertices, needs 231 bits), and four limbs keep a sum as
// cheap as the frontier search needs.
#pragma once
#include <array>
#include <cstdint>
#include <string>

struct Natural {
  std::array<std::uint64_t, 4> limbs{};  // least significant first
  friend bool operator==(const Natural&, const Natural&) = default;
};

constexpr Natural natural(std::uint64_t n) { return Natural{{n, 0, 0, 0}}; }
Natural power_of_two(int exponent);  // exponent below 256

// Each wraps past 2^256; the tables stay well inside it.
void add_to(Natural& sum, const Natural& n);
Natural subtract(Natural a, const Natural& b);  // a >= b
Natural multiply(const Natural& a, std::uint64_t small);
Natural multiply(const Natural& a, const Natural& b);

std::string decimal(Natural n);
// For times and rates only: the nearest double, or about it.
double approximate(const Natural& n);
