/*
 * Registers hidden menu extensions of several types and checks that each type is listed apart,
 * sorted by priority.
 */
#include "framework/diagnostics/hidden_menu_extensions.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace {

using Tesk::Utility::HiddenMenuExtension;
using Tesk::Utility::HiddenMenuExtensions;
using HiddenMenuExtensionsTest = test::EngineTest;

TEST_F(HiddenMenuExtensionsTest, EachTypeListsItsOwnHighestPriorityFirstAndTiesInOrderAdded) {
  HiddenMenuExtensions::AddUtility("A.Low", 0, [](eng::Transform*) {});
  HiddenMenuExtensions::AddBuildInfo("B.Info", 50, [](std::string&) {});
  HiddenMenuExtensions::AddUtility("C.High", 100, [](eng::Transform*) {});
  HiddenMenuExtensions::AddUtility("D.Low", 0, [](eng::Transform*) {});
  std::vector<std::string> targets;
  for (auto* e : HiddenMenuExtensions::Of(HiddenMenuExtension::Utility))
    targets.push_back(e->target);
  // 100 comes before 0, and the two entries at 0 keep the order they were added in. B.Info has
  // priority 50 but is of another type, so it does not appear.
  EXPECT_EQ(targets, (std::vector<std::string>{"C.High", "A.Low", "D.Low"}));
  EXPECT_EQ(HiddenMenuExtensions::Of(HiddenMenuExtension::BuildInfo).size(), 1u);
  // A type without entries gives an empty list.
  EXPECT_TRUE(HiddenMenuExtensions::Of(HiddenMenuExtension::OnClosed).empty());
}

}  // namespace
