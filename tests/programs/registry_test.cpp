// The registry against the programs themselves: each entry's waits and report are what
// a real headless run of it gives, and the names are ones the front end can take.
#include "commands/program_names.h"
#include "pages/pages.h"
#include "programs/registry.h"
#include "tests/support/pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

class EveryProgram : public ::testing::TestWithParam<const Program*> {};

// Each page is handed on, in order, as soon as it is complete, and its colours and
// indices are still where they were, unchanged, once the run is over.
TEST_P(EveryProgram, RunsAsItsEntrySays) {
  const Program& p = *GetParam();
  ProgramPages rendered;
  std::string error;
  std::vector<std::size_t> numbers;
  std::vector<Page> seen;
  std::vector<const std::uint8_t*> where;
  const auto on_page = [&](std::size_t page) {
    numbers.push_back(page);
    seen.push_back(rendered.pages.at(page));
    where.push_back(rendered.pages[page].indices.data());
  };
  ASSERT_TRUE(render_pages(p, rendered, error, on_page)) << error;
  EXPECT_EQ(rendered.status, 0);
  ASSERT_EQ(static_cast<int>(rendered.pages.size()), p.waits);
  ASSERT_EQ(numbers.size(), rendered.pages.size());
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    EXPECT_EQ(numbers[i], i);
    EXPECT_EQ(rendered.pages[i].indices.data(), where[i]) << "page " << i << " moved";
    EXPECT_TRUE(rendered.pages[i].indices == seen[i].indices) << "page " << i;
    EXPECT_EQ(rendered.pages[i].palette, seen[i].palette) << "page " << i;
  }
  EXPECT_EQ(rendered.output, p.report);
  EXPECT_NE(std::string(p.description), "");
}

std::vector<const Program*> every_program() {
  std::vector<const Program*> programs;
  for (const Program& p : all_programs()) programs.push_back(&p);
  return programs;
}

INSTANTIATE_TEST_SUITE_P(Registry, EveryProgram, ::testing::ValuesIn(every_program()),
                         [](const auto& info) { return test_name_for(info.param->name); });

TEST(Registry, NamesAreUniqueAndFoundByName) {
  std::set<std::string> seen;
  for (const Program& p : all_programs()) {
    EXPECT_TRUE(seen.insert(p.name).second) << p.name << " twice";
    EXPECT_EQ(find_program(p.name), &p);
    EXPECT_EQ(std::string(p.name).find_first_of(" /\\\"'"), std::string::npos) << p.name;
  }
  EXPECT_EQ(find_program("all"), nullptr);  // the front end's word for every program
  EXPECT_EQ(find_program(""), nullptr);
  EXPECT_EQ(find_program("census"), nullptr);
}

// The command lines' list of names, read from registry.def without the programs' code,
// and the messages' list are the registry's own, in its order.
TEST(Registry, EveryListOfNamesIsTheRegistrys) {
  std::vector<std::string> names, listed;
  std::string joined;
  for (const Program& p : all_programs()) {
    names.push_back(p.name);
    joined += (joined.empty() ? "" : ", ") + std::string(p.name);
  }
  for (const char* name : program_names_in_order()) listed.push_back(name);
  EXPECT_EQ(listed, names);
  EXPECT_EQ(std::string(program_names()), joined);
  EXPECT_EQ(joined_program_names(", "), joined);
  for (const Program& p : all_programs()) EXPECT_TRUE(is_program(p.name)) << p.name;
  for (const char* stranger : {"all", "", "census", "Census3"})
    EXPECT_FALSE(is_program(stranger)) << stranger;
}

}  // namespace
