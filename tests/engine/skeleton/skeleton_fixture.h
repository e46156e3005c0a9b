// A headless engine with its own assets folder holding a few solid sprites, and a small
// skeleton to build test files from: an arm bone on a root and a hand bone on the arm.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/paths.h"
#include "engine/render/sprite.h"
#include "engine/skeleton/skeleton_loader.h"
#include "support/engine_fixture.h"

namespace test {

using nlohmann::json;

inline std::string SolidSvg(int w, int h, const char* fill) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
         std::to_string(h) + "\"><rect width=\"" + std::to_string(w) + "\" height=\"" +
         std::to_string(h) + "\" fill=\"" + fill + "\"/></svg>";
}

// Bones: root; arm at (10, 0) turned 90 (pointing up), length 20; hand at the arm's end.
// Slots: arm shows "red" (20 x 10), hand shows "blue"; the arm may also show "green".
// The skin "alt" draws the arm's "red" with the green sprite.
inline json SmallSkeleton() {
  return json::parse(R"({
    "skeleton": {"name": "small", "pixelsPerUnit": 10},
    "bones": [
      {"name": "root"},
      {"name": "arm", "parent": "root", "x": 10, "rotation": 90, "length": 20},
      {"name": "hand", "parent": "arm", "x": 20}
    ],
    "slots": [
      {"name": "arm", "bone": "arm", "attachment": "red"},
      {"name": "hand", "bone": "hand", "attachment": "blue"}
    ],
    "skins": {
      "default": {
        "arm": {"red": {"sprite": "art/red.svg"}, "green": {"sprite": "art/green.svg"}},
        "hand": {"blue": {"sprite": "art/blue.svg"}}
      },
      "alt": {"arm": {"red": {"sprite": "art/green.svg"}}}
    },
    "animations": {}
  })");
}

class SkeletonTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (HasFatalFailure()) return;
    assets_ = dataDir() + "/assets";
    eng::Paths::SetAssetsPath(assets_);
    WriteAsset("art/red.svg", SolidSvg(20, 10, "#ff0000"));
    WriteAsset("art/green.svg", SolidSvg(20, 10, "#00ff00"));
    WriteAsset("art/blue.svg", SolidSvg(10, 10, "#0000ff"));
  }
  void WriteAsset(const std::string& relative, const std::string& bytes) {
    auto path = std::filesystem::path(assets_) / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::shared_ptr<const eng::SkeletonData> Parse(const json& doc) {
    return eng::ParseSkeletonData(doc.dump(), "test");
  }
  // The small skeleton with one animation named "a".
  static std::shared_ptr<const eng::SkeletonData> WithAnimation(const json& animation) {
    json doc = SmallSkeleton();
    doc["animations"]["a"] = animation;
    return Parse(doc);
  }
  int Warnings() const {
    int n = 0;
    for (auto& l : lines) n += l.first != eng::log::Level::Info;
    return n;
  }

  std::string assets_;
};

}  // namespace test
