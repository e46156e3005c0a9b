/*
 * Sets string, integer and float preferences, awkward values among them, and compares the engine's
 * state dump both in memory and after a trip through a file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/prefs.h"
#include "support/engine_fixture.h"

namespace {

using StateDump = test::EngineTest;

TEST_F(StateDump, ListsEveryPreferenceWithItsValue) {
  EXPECT_EQ(eng::Engine::DumpState()["prefs"], nlohmann::json::object());
  eng::Prefs::SetString("player", "Ann");
  eng::Prefs::SetInt("best", 42);
  eng::Prefs::SetFloat("volume", 0.1f);
  eng::Prefs::SetFloat("broken", NAN);
  eng::Prefs::SetString("bad text", std::string("a\xff", 2));
  eng::Prefs::SetInt("Zed", -7);
  auto prefs = eng::Engine::DumpState()["prefs"];
  // The float 0.1f widened to double is about 0.10000000149, so matching 0.1 needs the shorter
  // decimal.
  EXPECT_EQ(prefs, (nlohmann::json{{"player", "Ann"},
                                   {"best", 42},
                                   {"volume", 0.1},
                                   {"broken", "nan"},
                                   {"bad text", std::string("a\xff", 2)},
                                   {"Zed", -7}}));
  // nlohmann finds 42 and 42.0 equal, so the integer type needs its own check.
  EXPECT_TRUE(prefs["best"].is_number_integer());

  // Text that is not UTF-8 still makes a readable dump.
  std::string path = dataDir() + "/state.json";
  ASSERT_TRUE(eng::Engine::WriteDumpState(path));
  std::ifstream in(path);
  auto read = nlohmann::json::parse(in);
  // The byte 0xFF becomes U+FFFD in the file, EF BF BD in UTF-8.
  EXPECT_EQ(read["prefs"]["bad text"], "a\xEF\xBF\xBD");
}

}  // namespace
