// Tables the tests write from the code, checked against the copy committed for the
// browser's tests to read (tests/web/*.json).
#pragma once
#include <gtest/gtest.h>

#include <string>

// Whether the file `fixture` holds `table`, byte for byte; if not, `table` is written
// into the working folder under the fixture's name, and the failure says where.
::testing::AssertionResult holds_table(const std::string& fixture, const std::string& table);
