/*
 * Tests the life of game objects and components: callback order, activation, destruction, lookup
 * in the hierarchy, transform arithmetic and templates. Small components record their callbacks or
 * misbehave on purpose, and the tests read the outcome from the shared log, from counters, or from
 * handles that turn false once their object is gone. Frames steps the engine by 0.02 s at a time,
 * so delays and callbacks can be counted exactly. Logged counts engine messages, which is how
 * refused or failing operations are seen.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "support/engine_fixture.h"

namespace {

// Records the callbacks it receives, in order.
struct Recorder : eng::Component {
  std::vector<std::string>* log;
  // The pointer has to arrive through the constructor: AddComponent runs Awake and OnEnable before
  // it returns, so setting it afterwards would be too late. The component does not own the vector.
  explicit Recorder(std::vector<std::string>* l) : log(l) {}
  void Awake() override { log->push_back("Awake"); }
  void OnEnable() override { log->push_back("OnEnable"); }
  void Start() override { log->push_back("Start"); }
  void Update() override { log->push_back("Update"); }
  void FixedUpdate() override { log->push_back("FixedUpdate"); }
  void LateUpdate() override { log->push_back("LateUpdate"); }
  void OnDisable() override { log->push_back("OnDisable"); }
  void OnDestroy() override { log->push_back("OnDestroy"); }
};

struct Thrower : eng::Component {
  int updates = 0;
  void Update() override {
    // Counted before the throw, so the calls that fail are counted too.
    ++updates;
    throw std::runtime_error("boom");
  }
};

// Has no behaviour; it is only a type for the searches to find.
struct Marker : eng::Component {};

// Callbacks are recorded into the fixture, which outlives the objects torn down after a test.
struct Objects : test::EngineTest {
  std::vector<std::string> log;
};

TEST_F(Objects, CallbacksRunInEngineOrder) {
  auto* go = eng::GameObject::Create("a");
  go->AddComponent<Recorder>(&log);
  EXPECT_EQ(log, (std::vector<std::string>{"Awake", "OnEnable"}));
  Frames(1);
  // Start waits for the first frame and runs just before the first Update. Within a frame, Update
  // comes before FixedUpdate and LateUpdate comes last.
  EXPECT_EQ(log, (std::vector<std::string>{"Awake", "OnEnable", "Start", "Update", "FixedUpdate",
                                           "LateUpdate"}));
  log.clear();
  go->SetActive(false);
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"OnDisable"}));
  log.clear();
  // Waking an object again gives OnEnable but no second Awake or Start. Destroy only marks the
  // object, so it still gets a full frame of callbacks before OnDisable and OnDestroy.
  go->SetActive(true);
  eng::Destroy(go);
  EXPECT_TRUE(eng::Handle<eng::GameObject>(go));  // gone at the end of the frame
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"OnEnable", "Update", "FixedUpdate", "LateUpdate",
                                           "OnDisable", "OnDestroy"}));
}

TEST_F(Objects, DisabledComponentGetsNoFrameCallsAndInactiveObjectWakesLater) {
  auto* go = eng::GameObject::Create("a");
  go->SetActive(false);
  auto* r = go->AddComponent<Recorder>(&log);
  EXPECT_TRUE(log.empty());  // no Awake while inactive
  go->SetActive(true);
  r->set_enabled(false);
  Frames(2);
  // Start is missing because the component was disabled before its first frame, and Start comes
  // only with frame calls. Awake and OnEnable ran when the object was activated, before
  // set_enabled(false).
  EXPECT_EQ(log, (std::vector<std::string>{"Awake", "OnEnable", "OnDisable"}));
}

TEST_F(Objects, HandlesTestAbsentOnceDestroyed) {
  auto* parent = eng::GameObject::Create("parent");
  auto* child = eng::GameObject::Create("child", &parent->transform());
  auto* marker = child->AddComponent<Marker>();
  eng::Handle<eng::GameObject> hp(parent), hc(child);
  eng::Handle<Marker> hm(marker);
  size_t before = eng::Object::LiveCount();
  eng::DestroyImmediate(parent);
  // From here on the raw pointers are dangling and may not be followed; only the handles can still
  // be asked.
  EXPECT_FALSE(hp);
  EXPECT_FALSE(hc);
  EXPECT_FALSE(hm);
  // The three are the parent, the child and the marker: destroying an object takes its children
  // and components along. Transforms are not counted as objects of their own.
  EXPECT_EQ(eng::Object::LiveCount(), before - 3);
  // A new object reusing the slot is not mistaken for the old one.
  auto* again = eng::GameObject::Create("again");
  EXPECT_FALSE(hp);
  EXPECT_TRUE(eng::Handle<eng::GameObject>(again));
}

TEST_F(Objects, DelayedDestroyCountsScaledTime) {
  auto* go = eng::GameObject::Create("a");
  eng::Handle<eng::GameObject> h(go);
  eng::Destroy(go, 0.1f);
  // Four frames reach 0.08 s, short of the 0.1 s delay, and six reach 0.12 s. The fifth lands on
  // the limit itself, where float rounding would decide, so nothing is checked there.
  Frames(4);  // 0.08 s
  EXPECT_TRUE(h);
  Frames(2);
  EXPECT_FALSE(h);
}

TEST_F(Objects, ThrowingCallbackIsLoggedAndTheLoopGoesOn) {
  auto* t = eng::GameObject::Create("t")->AddComponent<Thrower>();
  eng::GameObject::Create("r")->AddComponent<Recorder>(&log);
  Frames(3);
  // A component that throws is neither disabled nor removed: it is called, and logged, again in
  // each of the three frames. The recorder on the other object misses no Update because of it.
  EXPECT_EQ(t->updates, 3);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Update"), 3);
  EXPECT_EQ(Logged(eng::log::Level::Exception, "boom"), 3);
}

TEST_F(Objects, FindsComponentsAndObjectsAcrossTheHierarchy) {
  auto* root = eng::GameObject::Create("root");
  auto* mid = eng::GameObject::Create("mid", &root->transform());
  auto* leaf = eng::GameObject::Create("leaf", &mid->transform());
  auto* m = leaf->AddComponent<Marker>();
  leaf->set_tag("Player");
  EXPECT_EQ(root->GetComponentInChildren<Marker>(), m);
  // The search upwards begins at the object itself, so the leaf finds its own marker. From mid it
  // goes only to root and never looks down.
  EXPECT_EQ(leaf->GetComponentInParent<Marker>(), m);
  EXPECT_EQ(mid->GetComponentInParent<Marker>(), nullptr);
  EXPECT_EQ(eng::GameObject::Find("leaf"), leaf);
  // A path names each step from the root down, and every step has to be a direct child.
  // "root/leaf" fails because mid lies between them. Transform::Find below starts under the
  // transform it is called on, so root is left out of that path.
  EXPECT_EQ(eng::GameObject::Find("/root/mid/leaf"), leaf);
  EXPECT_EQ(eng::GameObject::Find("root/leaf"), nullptr);
  EXPECT_EQ(eng::GameObject::FindWithTag("Player"), leaf);
  EXPECT_EQ(root->transform().Find("mid/leaf"), &leaf->transform());
  mid->SetActive(false);
  // activeSelf is the object's own switch, while activeInHierarchy also needs the ancestors to be
  // active. Switching mid off therefore leaves the leaf's own switch on.
  EXPECT_FALSE(leaf->activeInHierarchy());
  EXPECT_TRUE(leaf->activeSelf());
  EXPECT_EQ(eng::GameObject::Find("leaf"), nullptr);  // inactive objects are not found
  // The true asks for inactive objects too, which is why the marker is still found under the
  // inactive mid.
  EXPECT_EQ(root->GetComponentInChildren<Marker>(true), m);
}

TEST_F(Objects, TransformsComposeParentPlacement) {
  auto* parent = eng::GameObject::Create("p");
  parent->transform().SetLocalPosition({10, 0, 0});
  parent->transform().SetLocalRotation(90);
  parent->transform().SetLocalScale({2, 2, 1});
  auto* child = eng::GameObject::Create("c", &parent->transform());
  child->transform().SetLocalPosition({1, 0, 0});
  // Scale comes first, then rotation, then position: (1, 0) doubles to (2, 0), turns by 90 degrees
  // to (0, 2), and moved by (10, 0) ends at (10, 2).
  eng::Vec3 p = child->transform().position();
  EXPECT_NEAR(p.x, 10, 1e-5);
  EXPECT_NEAR(p.y, 2, 1e-5);
  EXPECT_NEAR(child->transform().rotation(), 90, 1e-5);
  // Moving the parent moves the child.
  parent->transform().SetPosition({0, 0, 0});
  EXPECT_NEAR(child->transform().position().y, 2, 1e-5);
  // Re-parenting keeps the world placement by default.
  child->transform().SetParent(nullptr);
  EXPECT_NEAR(child->transform().position().y, 2, 1e-5);
  EXPECT_NEAR(child->transform().lossyScale().x, 2, 1e-5);
  // Passing false keeps the local values and lets the world placement change. Without a parent,
  // local and world were the same, so the local position is now (0, 2): doubled to (0, 4) and
  // turned by 90 degrees it becomes (-4, 0).
  child->transform().SetParent(&parent->transform(), false);
  EXPECT_NEAR(child->transform().localScale().x, 2, 1e-5);
  EXPECT_NEAR(child->transform().position().x, -4, 1e-4);  // local (0, 2) turned and doubled
}

TEST_F(Objects, OnlyARealMoveCountsAsAChange) {
  auto* parent = eng::GameObject::Create("p");
  parent->transform().SetLocalPosition({3, 1, 0});
  parent->transform().SetLocalRotation(30);
  parent->transform().SetLocalScale({2, 2, 1});
  auto* child = eng::GameObject::Create("c", &parent->transform());
  eng::Transform& t = child->transform();
  t.SetLocalPosition({1, 2, 0});
  const uint64_t before = t.changeCount();
  t.position();  // a reader has seen this placement: the next move counts
  // The same values again: neither the transform nor its children count a change.
  parent->transform().SetLocalPosition({3, 1, 0});
  parent->transform().SetLocalRotation(30);
  parent->transform().SetLocalScale({2, 2, 1});
  t.SetLocalPosition({1, 2, 0});
  EXPECT_EQ(t.changeCount(), before);
  parent->transform().SetLocalPosition({3, 1.5f, 0});
  // Only the parent was touched, y going from 1 to 1.5, yet the child counts it because its world
  // placement changed with it.
  EXPECT_GT(t.changeCount(), before);

  // Setting both at once places it as the two setters do, in one change.
  auto* other = eng::GameObject::Create("o", &parent->transform());
  other->transform().SetPosition({-4, 7, 0});
  other->transform().SetRotation(75);
  const uint64_t at = t.changeCount();
  // Both children share a parent that is turned by 30 degrees and scaled by 2, so the world values
  // must be converted to local ones the same way on both paths for the positions to agree.
  t.SetPositionAndRotation({-4, 7, 0}, 75);
  EXPECT_EQ(t.changeCount(), at + 1);
  EXPECT_NEAR(t.position().x, other->transform().position().x, 1e-5);
  EXPECT_NEAR(t.position().y, other->transform().position().y, 1e-5);
  EXPECT_NEAR(t.rotation(), 75, 1e-4);
}

TEST_F(Objects, SiblingOrderCanBeChanged) {
  auto* p = eng::GameObject::Create("p");
  auto* a = eng::GameObject::Create("a", &p->transform());
  auto* b = eng::GameObject::Create("b", &p->transform());
  auto* c = eng::GameObject::Create("c", &p->transform());
  // The order becomes c, a, b. Sending a to the end then gives c, b, a, with b in the middle at
  // index 1.
  c->transform().SetAsFirstSibling();
  EXPECT_EQ(p->transform().GetChild(0), &c->transform());
  EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
  a->transform().SetAsLastSibling();
  EXPECT_EQ(p->transform().GetChild(2), &a->transform());
  EXPECT_EQ(b->transform().GetSiblingIndex(), 1);
}

TEST_F(Objects, TemplatesBuildTreesUnderAParent) {
  // A template is a function that builds a tree under the given parent and returns its root.
  // Instantiate runs it anew each time, so a and b share nothing.
  eng::Templates::Register("Pair", [](eng::Transform* parent) {
    auto* root = eng::GameObject::Create("Pair", parent);
    eng::GameObject::Create("Left", &root->transform())->AddComponent<Marker>();
    return root;
  });
  auto* host = eng::GameObject::Create("host");
  auto* a = eng::Templates::Instantiate("Pair", &host->transform());
  auto* b = eng::Templates::Instantiate("Pair", &host->transform());
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(host->transform().childCount(), 2);
  EXPECT_TRUE(a->GetComponentInChildren<Marker>());
  // An unknown name gives null and one warning that holds the name, so callers have to test the
  // result.
  EXPECT_EQ(eng::Templates::Instantiate("Missing"), nullptr);
  EXPECT_EQ(Logged(eng::log::Level::Warning, "Missing"), 1);
}

TEST_F(Objects, ComponentDestroyedDuringUpdateDoesNotBreakTheWalk) {
  struct Killer : eng::Component {
    // A handle rather than a pointer, because Update runs again in the second frame, when the
    // victim is long gone. OnDestroy must still be recorded only once.
    eng::Handle<eng::Component> victim;
    void Update() override { eng::DestroyImmediate(victim.get()); }
  };
  auto* go = eng::GameObject::Create("a");
  auto* k = go->AddComponent<Killer>();
  // The victim sits on the same object and is added after the killer, so it is the very next
  // component when it is destroyed in the middle of the walk.
  k->victim = go->AddComponent<Recorder>(&log);
  eng::GameObject::Create("b")->AddComponent<Recorder>(&log);
  Frames(2);
  // The second recorder keeps updating; the victim was destroyed before its first Update.
  EXPECT_EQ(std::count(log.begin(), log.end(), "Update"), 2);
  EXPECT_EQ(std::count(log.begin(), log.end(), "OnDestroy"), 1);
}

}  // namespace

namespace {
TEST_F(Objects, NonFinitePlacementIsRefusedAndLeavesTheTransformAlone) {
  auto* go = eng::GameObject::Create("a");
  go->transform().SetLocalPosition({1, 2, 3});
  go->transform().SetLocalScale({2, 2, 2});
  const float inf = std::numeric_limits<float>::infinity(), nan = std::nanf("");
  // One bad component refuses the whole call: the zeros for y and z are not applied either, and
  // the position stays (1, 2, 3).
  go->transform().SetPosition({nan, 0, 0});
  go->transform().SetLocalPosition({0, inf, 0});
  go->transform().SetLocalScale({nan, 1, 1});
  go->transform().SetLocalRotation(inf);
  EXPECT_EQ(go->transform().position(), (eng::Vec3{1, 2, 3}));
  EXPECT_EQ(go->transform().localScale(), (eng::Vec3{2, 2, 2}));
  EXPECT_EQ(go->transform().localRotation(), 0);
  // One message for each of the four refused setters.
  EXPECT_EQ(Logged(eng::log::Level::Error, "not a finite number"), 4);
}
}  // namespace
