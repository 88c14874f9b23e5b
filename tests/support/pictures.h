// The pictures the README shows, stored in docs/ (docs/gallery/, docs/watch/), each
// against the fresh one its test makes. Under `./graphsheets record`, which runs these
// tests with GRAPHSHEETS_RECORD=1, the fresh picture is written over the stored one
// instead: every picture is refreshed by the very code that checks it.
#pragma once
#include <gtest/gtest.h>

#include <string>

// Whether this run writes the stored pictures afresh rather than checks them.
bool recording_pictures();

// The stored picture at `stored` against the PNG file `fresh`: the same pixels, or a
// failure that names the first differing pixel (writing the actual and diff images as
// same_pixels does) and the command that refreshes it. With `record`, `fresh`'s bytes
// are written over `stored` instead.
::testing::AssertionResult stored_picture_is_fresh(const std::string& stored, const std::string& fresh,
                                                   bool record = recording_pictures());
