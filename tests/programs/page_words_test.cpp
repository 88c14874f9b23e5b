// The grammar the program folders make their pages' words with: shares of a set, how
// many of them have a quality, counts, grouped digits, and the page a share falls on.
#include "programs/page_words.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

std::string said(const PageWords& words) { return std::string(words_of(words)); }

// The three forms are the noun for one item, for several, and for the whole set. The set's form
// stays plural even for a set of one, as in "the only one of the routes that start to the right".
const Noun routes{"route", "routes", "routes that start to the right"};

TEST(PageWords, ShareNamesTheItemsOfTheSetOnThePage) {
  struct Case {
    int first, last, total;
    const char* words;
  };
  // The wording turns on the bounds: equal ones name a single route, 1 to the total says "all",
  // and a total of 1 says "the only one". A first above the last is an empty share and says
  // "none", as with 4257 to 4256, the form share_on_page gives for a page past the last item.
  const Case cases[] = {
      {222, 442, 4256, "routes 222 to 442 of the 4,256 routes that start to the right"},
      {1, 221, 4256, "routes 1 to 221 of the 4,256 routes that start to the right"},
      {4256, 4256, 4256, "route 4,256 of the 4,256 routes that start to the right"},
      {1, 1, 2, "route 1 of the 2 routes that start to the right"},
      {1, 2, 2, "all 2 routes that start to the right"},
      {1, 4256, 4256, "all 4,256 routes that start to the right"},
      {1, 1, 1, "the only one of the routes that start to the right"},
      {4257, 4256, 4256, "none of the 4,256 routes that start to the right"},
      {1, 0, 0, "none of the 0 routes that start to the right"},
  };
  for (const Case& c : cases) {
    PageWords words;
    append_share(words, routes, c.first, c.last, c.total);
    EXPECT_EQ(said(words), c.words) << c.first << " to " << c.last << " of " << c.total;
  }
}

TEST(PageWords, HowManySaysTheQualityOfOneOrOfSome) {
  struct Case {
    int with, of;
    const char* words;
  };
  // The last argument is said only when at least one item has the quality, so 0 of 90 ends at
  // "none of them connected". A set of two that all have it says "both" rather than "all", and a
  // set of one drops "of them" altogether.
  const Case cases[] = {
      {12, 90, ", 12 of them connected and ringed in red"},
      {1, 90, ", 1 of them connected and ringed in red"},
      {1234, 2000, ", 1,234 of them connected and ringed in red"},
      {0, 90, ", none of them connected"},
      {90, 90, ", all of them connected and ringed in red"},
      {2, 2, ", both of them connected and ringed in red"},
      {1, 1, ", connected and ringed in red"},
      {0, 1, ", not connected"},
  };
  for (const Case& c : cases) {
    PageWords words;
    append_how_many(words, c.with, c.of, "connected", " and ringed in red");
    EXPECT_EQ(said(words), c.words) << c.with << " of " << c.of;
  }
}

TEST(PageWords, CountTakesTheNounThatFitsIt) {
  struct Case {
    int n;
    const char* words;
  };
  // Only 1 takes the singular; 0 goes with the plural.
  for (const Case& c : {Case{1, "1 vertex"}, Case{0, "0 vertices"}, Case{19, "19 vertices"},
                        Case{1024, "1,024 vertices"}}) {
    PageWords words;
    append_count(words, c.n, "vertex", "vertices");
    EXPECT_EQ(said(words), c.words);
  }
}

TEST(PageWords, DigitsGroupInThreesFromTheRight) {
  struct Case {
    int n;
    const char* grouped;
  };
  // 999 and 1000 stand on either side of the first comma, and -1024 shows that the sign does not
  // count as a digit. INT_MIN is the hard case: its magnitude, 2,147,483,648, does not fit in an
  // int, so negating it as an int would overflow.
  for (const Case& c : {Case{0, "0"}, Case{7, "7"}, Case{999, "999"}, Case{1000, "1,000"},
                        Case{4256, "4,256"}, Case{8512, "8,512"}, Case{65536, "65,536"},
                        Case{1000000, "1,000,000"}, Case{-1024, "-1,024"},
                        Case{INT_MAX, "2,147,483,647"}, Case{INT_MIN, "-2,147,483,648"}}) {
    EXPECT_EQ(std::string(group_digits(c.n).data()), c.grouped) << c.n;
  }
}

// Pieces add up into one line; one too long for the buffer is cut short, still ended.
TEST(PageWords, AppendedPiecesMakeOneLineCutShortAtTheBuffersEnd) {
  PageWords words;
  append_words(words, "graphs %d", 1);
  append_words(words, "%s", " to 90");
  EXPECT_EQ(said(words), "graphs 1 to 90");
  const std::string long_piece(400, 'x');
  append_words(words, "%s", long_piece.c_str());
  // The length stops one short of the buffer's size, because the last byte holds the terminator.
  EXPECT_EQ(words.length, words.text.size() - 1);
  EXPECT_EQ(words.text.back(), '\0');
  // "graphs 1 to 90" takes 14 characters and the terminator one more, so size - 15 of the x's fit.
  // The 400 must be more than that, or nothing would be cut.
  EXPECT_EQ(said(words), "graphs 1 to 90" + long_piece.substr(0, words.text.size() - 15));
  // A full line takes no more: the length must stay put rather than count characters that were not
  // stored.
  append_words(words, "more");
  EXPECT_EQ(words.length, words.text.size() - 1);
}

// A sheet breaks right after its last item, so a run with a whole number of full pages
// shows one more page, with none of the items on it.
TEST(PageWords, SharesFollowTheSheetsPageBreaks) {
  struct Case {
    int page, per_page, total, first, last;
  };
  // Pages count from 0 and items from 1, so page 11 at 90 a page starts at 11 * 90 + 1 = 991, and
  // its last item is held to the total, 1024, instead of 1080. Page 12 starts at 1081, past that
  // total, which makes its share empty.
  const Case cases[] = {
      {0, 90, 1024, 1, 90},    {2, 90, 1024, 181, 270}, {11, 90, 1024, 991, 1024},
      {12, 90, 1024, 1081, 1024}, {0, 90, 8, 1, 8},     {1, 90, 180, 91, 180},
      {2, 90, 180, 181, 180},
  };
  for (const Case& c : cases) {
    const Share share = share_on_page(c.page, c.per_page, c.total);
    EXPECT_EQ(share.first, c.first) << c.page << " of " << c.total;
    EXPECT_EQ(share.last, c.last) << c.page << " of " << c.total;
  }
  // The count is the whole quotient plus one: 1024 / 90 gives 11, so 12 sheets. Only 180 tells
  // this from rounding up, which would give 2 where the extra empty sheet makes 3.
  EXPECT_EQ(sheets_for(90, 1024), 12);
  EXPECT_EQ(sheets_for(90, 8), 1);
  EXPECT_EQ(sheets_for(90, 180), 3);
  EXPECT_EQ(sheets_for(221, 4256), 20);
}

}  // namespace
