// The object's names beside the library's shared ones: the object's own
// replace an equal library name, and names by index stay valid through
// copies, moves and growth.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "framework/ParameterNames.h"

namespace velm {
namespace {

std::shared_ptr<const LibraryNames> libraryOfTwo() {
  auto names = std::make_shared<LibraryNames>();
  names->byIndex = {"FG_A", "FG_B"};
  names->idByName = {{"FG_A", 10}, {"FG_B", 20}};
  return names;
}

TEST(ParameterNames, OwnNamesComeFirstAndReplaceAnEqualLibraryName) {
  ParameterIds ids;
  EXPECT_EQ(ids.find("FG_A"), nullptr);
  ids.shareLibraryNames(libraryOfTwo());
  EXPECT_EQ(ids.at("FG_A"), 10);
  EXPECT_EQ(ids.size(), 2u);
  EXPECT_FALSE(ids.containsId(1000000));

  ids.insert_or_assign("DRA_Zero", 1000000);
  ids.insert_or_assign("FG_B", 1000004);
  EXPECT_EQ(ids.at("FG_A"), 10);
  EXPECT_EQ(ids.at("FG_B"), 1000004);
  EXPECT_EQ(*ids.findOutOfLine("FG_B"), 1000004);
  EXPECT_EQ(ids.at("DRA_Zero"), 1000000);
  EXPECT_FALSE(ids.contains("DRA_Other"));
  EXPECT_THROW(ids.at("DRA_Other"), std::out_of_range);
  // FG_B counts once; its library id is no longer published.
  EXPECT_EQ(ids.size(), 3u);
  EXPECT_TRUE(ids.containsId(1000000));
  EXPECT_FALSE(ids.containsId(20));
}

TEST(ParameterNames, NamesByIndexSurviveGrowthCopiesAndMoves) {
  ParameterNameList names;
  names.shareLibraryNames(libraryOfTwo());
  // Short names sit inside their strings: every growth of the list moves them.
  for (int i = 0; i < 40; ++i) {
    names.push_back("R" + std::to_string(i));
  }
  ASSERT_EQ(names.size(), 42u);
  EXPECT_STREQ(names[0], "FG_A");
  EXPECT_STREQ(names[1], "FG_B");
  EXPECT_STREQ(names[2], "R0");
  EXPECT_STREQ(names[41], "R39");
  EXPECT_THROW(names.at(42), std::out_of_range);

  ParameterNameList copy;
  {
    ParameterNameList original = names;
    copy = original;
  }
  EXPECT_STREQ(copy[2], "R0");
  EXPECT_STREQ(copy[41], "R39");

  const ParameterNameList moved = std::move(copy);
  EXPECT_STREQ(moved[1], "FG_B");
  EXPECT_STREQ(moved[41], "R39");

  const ParameterNameList own = {"PROBE_VALUE", "PROBE_FAIL"};
  ASSERT_EQ(own.size(), 2u);
  EXPECT_STREQ(own.at(1), "PROBE_FAIL");
}

}  // namespace
}  // namespace velm
