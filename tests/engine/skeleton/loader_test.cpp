// Reading skeleton files: a good file in full, malformed parts left out or defaulted with a
// warning while the rest loads, missing sprites and files.
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/sprite.h"
#include "skeleton_fixture.h"

namespace {

using eng::log::Level;
using test::json;
using Loading = test::SkeletonTest;

// Loads one well-formed document that adds keyed animations to the small skeleton, then walks the
// result from bones to events. Bones, slots and attachment names refer to each other by index, so
// the checks also pin the order in which they load.
TEST_F(Loading, AGoodFileLoadsBonesSlotsSkinsAndAnimations) {
  json doc = test::SmallSkeleton();
  // The last pair of digits is the alpha: 80 in hex is 128, checked below as 128 / 255.
  doc["slots"][0]["color"] = "ff000080";
  doc["animations"]["wave"] = json::parse(R"({
    "bones": {
      "arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 30, "curve": "stepped"},
                         {"time": 1, "angle": 0, "curve": [0.4, 0, 0.6, 1]}],
              "translate": [{"time": 0, "x": 1, "y": 2}],
              "scale": [{"time": 0.25, "x": 2}]}
    },
    "slots": {"arm": {"attachment": [{"time": 0.2, "name": "green"}, {"time": 0.4, "name": null}],
                      "color": [{"time": 0, "color": "00ff00"}]}},
    "events": [{"time": 0.3, "name": "hit", "int": 3, "float": 1.5, "string": "left"}]
  })");
  // No timelines here, so the duration can only come from the "duration" entry.
  doc["animations"]["hold"] = json::parse(R"({"duration": 2})");
  auto data = Parse(doc);
  // Warnings() counts every line that is not Info, so zero rules out errors as well as warnings.
  EXPECT_EQ(Warnings(), 0);

  EXPECT_EQ(data->name, "small");
  EXPECT_EQ(data->pixelsPerUnit, 10);
  ASSERT_EQ(data->bones.size(), 3u);
  const eng::BoneData& arm = data->bones[1];
  EXPECT_EQ(arm.parent, 0);
  EXPECT_EQ(arm.x, 10);
  EXPECT_EQ(arm.rotation, 90);
  EXPECT_EQ(arm.length, 20);
  EXPECT_EQ(arm.scaleX, 1);
  // A parent is an index into the same list: the hand's 1 is the arm, the arm's 0 the root.
  EXPECT_EQ(data->bones[2].parent, 1);

  ASSERT_EQ(data->slots.size(), 2u);
  EXPECT_EQ(data->slots[0].bone, 1);
  // A slot stores the index of its attachment's name, not the name itself.
  EXPECT_EQ(data->attachmentNames[size_t(data->slots[0].attachment)], "red");
  EXPECT_NEAR(data->slots[0].color.a, 128 / 255.f, 1e-6f);
  // The hand slot gives no colour and gets white.
  EXPECT_EQ(data->slots[1].color, eng::Color::White());

  ASSERT_EQ(data->skins.size(), 2u);
  EXPECT_EQ(data->skins[0].name, "default");
  // An attachment is found by slot index and name index together. Slot 0 is the arm.
  const eng::Attachment* red = data->skins[0].Find(0, data->FindAttachmentName("red"));
  ASSERT_NE(red, nullptr);
  EXPECT_FALSE(red->sprite->isPlaceholder());
  EXPECT_NE(data->FindSkin("alt"), nullptr);

  const eng::Animation* wave = data->FindAnimation("wave");
  ASSERT_NE(wave, nullptr);
  // "wave" states no duration, so it ends at its latest key, the rotation key at time 1.
  EXPECT_FLOAT_EQ(wave->duration, 1);
  ASSERT_EQ(wave->bones.size(), 1u);
  const eng::BoneTimeline& t = wave->bones[0];
  ASSERT_EQ(t.rotate.size(), 3u);
  EXPECT_EQ(t.rotate[1].curve.type, eng::CurveType::Stepped);
  EXPECT_EQ(t.rotate[2].curve.type, eng::CurveType::Bezier);
  EXPECT_FLOAT_EQ(t.rotate[2].curve.x1, 0.4f);
  EXPECT_EQ(t.translate[0].value, eng::Vec2(1, 2));
  EXPECT_EQ(t.scale[0].value, eng::Vec2(2, 1));  // a scale left out stays 1
  ASSERT_EQ(wave->slots.size(), 1u);
  // A null name in the file becomes -1, the key that empties the slot.
  EXPECT_EQ(wave->slots[0].attachment[1].attachment, -1);
  ASSERT_EQ(wave->events.size(), 1u);
  EXPECT_EQ(wave->events[0].data.name, "hit");
  EXPECT_EQ(wave->events[0].data.intValue, 3);
  EXPECT_EQ(wave->events[0].data.floatValue, 1.5f);
  EXPECT_EQ(wave->events[0].data.stringValue, "left");
  EXPECT_FLOAT_EQ(data->FindAnimation("hold")->duration, 2);
}

// Checks that an attachment's scale, rotation and offset are applied to its corners in that order.
// Another order gives other numbers, since the scale is uneven and the offset is not turned.
TEST_F(Loading, AnAttachmentsCornersFollowItsPlacementOnTheBone) {
  json doc = test::SmallSkeleton();
  // 20 x 10 at 10 units a world unit with the pivot in the middle: x -10..10, y -5..5.
  doc["skins"]["default"]["arm"]["red"] = {
      {"sprite", "art/red.svg"}, {"x", 3}, {"y", 1}, {"rotation", 90}, {"scaleX", 2}};
  auto data = Parse(doc);
  const eng::Attachment* red = data->skins[0].Find(0, data->FindAttachmentName("red"));
  ASSERT_NE(red, nullptr);
  // (-20, -5) turned a quarter and moved by (3, 1).
  EXPECT_NEAR(red->corners[0].x, 8, 1e-4f);
  // Scaling by 2 along x takes (-10, -5) to (-20, -5). The quarter turn maps (x, y) to (-y, x),
  // giving (5, -20), and adding (3, 1) gives (8, -19).
  EXPECT_NEAR(red->corners[0].y, -19, 1e-4f);
  // Corner 2 is the opposite one: (10, 5) scales to (20, 5), turns to (-5, 20) and lands on (-2,
  // 21).
  EXPECT_NEAR(red->corners[2].x, -2, 1e-4f);
  EXPECT_NEAR(red->corners[2].y, 21, 1e-4f);
}

// Each bad part: what it breaks, the warning it gives, and how the rest loads.
struct BadPart {
  // Names the case in the trace when a check fails.
  const char* what;
  // Changes a fresh copy of the small skeleton, so the cases do not build on each other.
  std::function<void(json&)> spoil;
  // Text expected in exactly one logged warning.
  const char* warning;
  // Looks at what became of the bad part itself; the loop checks the rest of the skeleton.
  std::function<void(const eng::SkeletonData&)> check;
};

// Each case spoils one part of a good document and expects exactly one warning. A part that cannot
// be placed is dropped, and a bad value inside a usable part falls back to its default.
TEST_F(Loading, AMalformedPartIsLeftOutOrDefaultedAndTheRestLoads) {
  const BadPart cases[] = {
      {"bone without a name",
       [](json& d) {
         // The small skeleton has bones 0 to 2, so the appended one is number 3 in the warning.
         d["bones"].push_back(json{{"x", 1}});
       },
       "bone 3 has no name", [](auto& s) { EXPECT_EQ(s.bones.size(), 3u); }},
      {"unknown parent",
       [](json& d) {
         // The bone stays and becomes a root, with parent -1, rather than being dropped.
         d["bones"].push_back(json{{"name", "tail"}, {"parent", "nope"}});
       },
       "no earlier bone 'nope'", [](auto& s) { EXPECT_EQ(s.bones[3].parent, -1); }},
      {"number as text", [](json& d) { d["bones"][1]["x"] = "ten"; }, "'x' is not a number",
       [](auto& s) { EXPECT_EQ(s.bones[1].x, 0); }},
      {"slot on no bone",
       [](json& d) {
         d["slots"].push_back(json{{"name", "leg"}, {"bone", "leg"}});
       },
       "no bone 'leg'", [](auto& s) { EXPECT_EQ(s.slots.size(), 2u); }},
      {"bad colour", [](json& d) { d["slots"][0]["color"] = "red"; }, "is not rrggbb",
       [](auto& s) { EXPECT_EQ(s.slots[0].color, eng::Color::White()); }},
      {"attachment without sprite",
       [](json& d) { d["skins"]["default"]["arm"]["bare"] = json::object(); }, "names no sprite",
       [](auto& s) { EXPECT_EQ(s.skins[0].slots[0].size(), 2u); }},
      {"skin of no slot",
       [](json& d) {
         // A skin keeps one entry for each slot of the skeleton, so an unknown slot adds none and
         // the size stays 2.
         d["skins"]["default"]["leg"] = {{"x", {{"sprite", "art/red.svg"}}}};
       },
       "no slot 'leg'", [](auto& s) { EXPECT_EQ(s.skins[0].slots.size(), 2u); }},
      {"setup attachment in no skin", [](json& d) { d["slots"][1]["attachment"] = "glove"; },
       "no attachment 'glove' in any skin", [](auto&) {}},
      {"keys out of order",
       [](json& d) {
         // The nested braces build an array of key objects. The key for time 1 comes first on
         // purpose.
         d["animations"]["a"]["bones"]["arm"]["rotate"] = {{{"time", 1}, {"angle", 10}},
                                                           {{"time", 0}, {"angle", 5}}};
       },
       "keys out of time order, sorted",
       [](auto& s) {
         // Values move together with their times: 5 belongs to time 0 and 10 to time 1.
         auto& keys = s.animations[0].bones[0].rotate;
         EXPECT_EQ(keys[0].value, 5);
         EXPECT_EQ(keys[1].value, 10);
       }},
      {"key without a time",
       [](json& d) {
         d["animations"]["a"]["bones"]["arm"]["rotate"] = {{{"angle", 10}},
                                                           {{"time", 0.5}, {"angle", 5}}};
       },
       "is not an object with a time",
       [](auto& s) {
         // The key with no time is gone, and the duration follows the one key left, at 0.5.
         EXPECT_EQ(s.animations[0].bones[0].rotate.size(), 1u);
         EXPECT_FLOAT_EQ(s.animations[0].duration, 0.5f);
       }},
      {"timeline of no bone",
       [](json& d) {
         // The arm gets a valid timeline beside the bad one, to show that only the leg's is
         // dropped.
         d["animations"]["a"]["bones"]["leg"]["rotate"] = {{{"time", 0}, {"angle", 1}}};
         d["animations"]["a"]["bones"]["arm"]["rotate"] = {{{"time", 1}, {"angle", 1}}};
       },
       "bone 'leg': no such bone",
       [](auto& s) {
         ASSERT_EQ(s.animations[0].bones.size(), 1u);
         // Timelines carry their bone's index, because their place in the list does not match it:
         // entry 0 here drives bone 1.
         EXPECT_EQ(s.animations[0].bones[0].bone, 1);
       }},
      {"bad curve",
       [](json& d) {
         // An unknown curve name costs the key only its curve. The key stays and is linear.
         d["animations"]["a"]["bones"]["arm"]["rotate"] = {
             {{"time", 0}, {"angle", 1}, {"curve", "bouncy"}}};
       },
       "curve is not",
       [](auto& s) {
         EXPECT_EQ(s.animations[0].bones[0].rotate[0].curve.type, eng::CurveType::Linear);
       }},
      {"attachment key of no attachment",
       [](json& d) {
         d["animations"]["a"]["slots"]["arm"]["attachment"] = {{{"time", 0}, {"name", "glove"}}};
       },
       "no attachment 'glove' for the slot",
       [](auto& s) { EXPECT_EQ(s.animations[0].slots[0].attachment.size(), 1u); }},
      {"animations not an object", [](json& d) { d["animations"] = json::array(); },
       "'animations' is not an object", [](auto& s) { EXPECT_TRUE(s.animations.empty()); }},
  };
  for (const BadPart& c : cases) {
    SCOPED_TRACE(c.what);
    // The log gathers over the whole test, so without this the warnings of earlier cases would be
    // counted again.
    lines.clear();
    json doc = test::SmallSkeleton();
    // Every case starts with an empty animation "a" for the timelines to go into. It must load
    // without a warning of its own, or the count of one below would fail.
    doc["animations"]["a"] = json::object();
    c.spoil(doc);
    auto data = Parse(doc);
    EXPECT_EQ(Logged(Level::Warning, c.warning), 1);
    // Together with the line above, this shows that the expected warning is the only one and that
    // the bad part sets off no others.
    EXPECT_EQ(Warnings(), 1);
    c.check(*data);
    // The rest of the small skeleton is there.
    EXPECT_GE(data->bones.size(), 3u);
    // Bad slots are appended after the good ones, so the hand keeps index 1 in every case.
    EXPECT_EQ(data->FindSlot("hand"), 1);
  }
}

// The attachment stays in the skin with a placeholder sprite, so a pose can still show it and code
// that reads its sprite needs no null check.
TEST_F(Loading, AMissingSpriteDrawsThePlaceholderAndTheRestLoads) {
  json doc = test::SmallSkeleton();
  doc["skins"]["default"]["hand"]["blue"]["sprite"] = "art/gone.svg";
  auto data = Parse(doc);
  EXPECT_EQ(Logged(Level::Warning, "attachment 'hand/blue': sprite art/gone.svg cannot be loaded"),
            1);
  const eng::Attachment* blue = data->skins[0].Find(1, data->FindAttachmentName("blue"));
  ASSERT_NE(blue, nullptr);
  EXPECT_TRUE(blue->sprite->isPlaceholder());
  EXPECT_FALSE(data->skins[0].Find(0, data->FindAttachmentName("red"))->sprite->isPlaceholder());
}

// A path to a device that never ends (or any file past the limit of its kind) is refused at
// the limit, not read until the memory runs out.
TEST_F(Loading, AFileOrSpritePastItsLimitIsRefused) {
  // The same endless path is read once as a sprite and once as a skeleton file, because each kind
  // has its own limit and message.
  json doc = test::SmallSkeleton();
  doc["skins"]["default"]["hand"]["blue"]["sprite"] = "/dev/zero";
  auto data = Parse(doc);
  EXPECT_EQ(
      Logged(Level::Error, "Files: cannot read /dev/zero: over 16 MB, the limit for an image"), 1);
  EXPECT_TRUE(data->skins[0].Find(1, data->FindAttachmentName("blue"))->sprite->isPlaceholder());

  // The loader still returns a skeleton after the refusal, one with no bones, not a null pointer.
  auto endless = eng::LoadSkeletonData("/dev/zero");
  EXPECT_TRUE(endless->bones.empty());
  EXPECT_EQ(Logged(Level::Error,
                   "Files: cannot read /dev/zero: over 4 MB, the limit for a skeleton file"),
            1);
}

// Callers get a skeleton object even on failure, so they can use the result without testing for
// null.
TEST_F(Loading, TextThatIsNoJsonObjectAndAMissingFileGiveAnEmptySkeleton) {
  // The second text is valid JSON but an array, which is refused just like text that does not
  // parse.
  for (const char* text : {"{\"bones\": [", "[1, 2]", ""}) {
    auto data = eng::ParseSkeletonData(text, "broken");
    EXPECT_TRUE(data->bones.empty());
    // Even a skeleton that failed to load has one skin, so skins[0] can be read.
    EXPECT_EQ(data->skins.size(), 1u);
  }
  // The log is not cleared between the texts, so the three failures add up.
  EXPECT_EQ(Logged(Level::Error, "skeleton broken: not a JSON object"), 3);

  auto missing = eng::LoadSkeletonData("skeletons/none.json");
  // The name comes from the file name without its folder and extension.
  EXPECT_EQ(missing->name, "none");
  EXPECT_TRUE(missing->bones.empty());
  EXPECT_EQ(Logged(Level::Error, "cannot read the skeleton file skeletons/none.json"), 1);

  // The same relative form of path works once the file exists in the assets folder, so the failure
  // above was due to the missing file.
  WriteAsset("skeletons/small.json", test::SmallSkeleton().dump());
  EXPECT_EQ(eng::LoadSkeletonData("skeletons/small.json")->bones.size(), 3u);
}

}  // namespace
