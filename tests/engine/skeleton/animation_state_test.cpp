// Tracks: looping and holding, events queued until delivery and never re-entrant, unknown
// names, time scales, queued animations, clearing, crossfades and layered tracks.
#include "engine/skeleton/animation_state.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "skeleton_fixture.h"

namespace {

using eng::TrackEventType;
using eng::log::Level;
using test::json;

// "walk" (1 s): the arm turns 0..90, events "step" at 0 and 0.5, "end" at 1.
// "jump" (0.5 s): the arm turns 0..30 and its slot shows "green" from 0.25 s.
// "hold0" and "hold60": the arm held at 0 and at 60, the hand held at 20 by hold0 only.
// "wave" (1 s): the hand turns 0..50.
class Tracks : public test::SkeletonTest {
 protected:
  // Extends the small test skeleton's JSON before parsing, so the Skeleton and the AnimationState
  // are built from the same data. The warning check stops the setup if the added animations do not
  // parse cleanly.
  void SetUp() override {
    SkeletonTest::SetUp();
    json doc = test::SmallSkeleton();
    // Builds two rotation keys for one bone, at 0 and at t1. With t1 0 both fall at the same time,
    // which gives a held angle.
    auto rotate = [](const char* bone, float a0, float a1, float t1) {
      return json{
          {bone, {{"rotate", {{{"time", 0}, {"angle", a0}}, {{"time", t1}, {"angle", a1}}}}}}};
    };
    doc["animations"]["walk"] = {{"bones", rotate("arm", 0, 90, 1)},
                                 {"events", json::parse(R"([{"time": 0, "name": "step"},
                                   {"time": 0.5, "name": "step"}, {"time": 1, "name": "end"}])")}};
    doc["animations"]["jump"] = {
        {"bones", rotate("arm", 0, 30, 0.5f)},
        {"slots", json::parse(R"({"arm": {"attachment": [{"time": 0.25, "name": "green"}]}})")}};
    json hold0 = rotate("arm", 0, 0, 0);
    hold0.update(rotate("hand", 20, 20, 0));
    doc["animations"]["hold0"] = {{"bones", hold0}};
    doc["animations"]["hold60"] = {{"bones", rotate("arm", 60, 60, 0)}};
    doc["animations"]["wave"] = {{"bones", rotate("hand", 0, 50, 1)}};
    data = Parse(doc);
    ASSERT_EQ(Warnings(), 0);
    skeleton = std::make_unique<eng::Skeleton>(data);
    state = std::make_unique<eng::AnimationState>(data);
    state->AddListener([this](const eng::TrackEvent& e) { heard.push_back(Describe(e)); });
  }

  // Turns an event into text such as "complete walk" or "event walk step". The kinds array is
  // indexed by the event type's number, so its order must follow the enum. The name is copied at
  // delivery, since an entry may be reused once its end has been delivered.
  static std::string Describe(const eng::TrackEvent& e) {
    const char* kinds[] = {"start", "interrupt", "end", "complete", "event"};
    std::string s = std::string(kinds[int(e.type)]) + " " + e.entry->name();
    return e.data ? s + " " + e.data->name : s;
  }
  // Updates in steps, delivering after each like the component does.
  void Play(float seconds, float step = 0.05f) {
    // Whole steps are played, so 2.1 s in steps of 0.25 gives nine steps, 2.25 s. The small slack
    // keeps rounding in t from adding a step when seconds is a multiple of step.
    for (float t = 0; t < seconds - 1e-5f; t += step) {
      state->Update(step);
      state->DeliverEvents();
    }
  }
  // Applies the state without moving time, so it can be called at any point between updates. The
  // arm rests at 90 degrees in the setup pose, and taking that off leaves the animation's own
  // turn.
  float ArmAngle() {
    state->Apply(*skeleton);
    return skeleton->FindBone("arm")->rotation - 90;
  }
  float HandAngle() {
    state->Apply(*skeleton);
    return skeleton->FindBone("hand")->rotation;
  }
  int Heard(const std::string& what) const {
    return int(std::count(heard.begin(), heard.end(), what));
  }

  std::shared_ptr<const eng::SkeletonData> data;
  std::unique_ptr<eng::Skeleton> skeleton;
  std::unique_ptr<eng::AnimationState> state;
  std::vector<std::string> heard;
};

TEST_F(Tracks, ALoopCompletesEveryLoopAndRaisesItsKeyedEventsEachTime) {
  eng::TrackEntry* walk = state->SetAnimation(0, "walk", true);
  ASSERT_NE(walk, nullptr);
  // Nine steps reach 2.25 s: two full loops and 0.25 s of the third, where the arm stands at 90 x
  // 0.25 = 22.5.
  Play(2.1f, 0.25f);
  EXPECT_EQ(heard.front(), "start walk");
  EXPECT_EQ(Heard("complete walk"), 2);
  EXPECT_EQ(Heard("event walk step"), 5);  // 0, 0.5, 1, 1.5, 2
  EXPECT_EQ(Heard("event walk end"), 2);
  EXPECT_EQ(Heard("end walk"), 0);
  // At a loop's end: its last event, the completion, then the next loop's first event.
  auto at = std::find(heard.begin(), heard.end(), "complete walk");
  EXPECT_EQ(*(at - 1), "event walk end");
  EXPECT_EQ(*(at + 1), "event walk step");
  EXPECT_NEAR(walk->animationTime(), 0.25f, 1e-4f);
  EXPECT_FALSE(walk->IsComplete());
  EXPECT_NEAR(ArmAngle(), 22.5f, 1e-3f);
}

TEST_F(Tracks, WithoutLoopItCompletesOnceAndHoldsItsLastFrame) {
  eng::TrackEntry* walk = state->SetAnimation(0, "walk", false);
  Play(0.8f, 0.4f);
  EXPECT_EQ(Heard("complete walk"), 0);
  // Five more steps take the track to 2.8 s, while the animation time stays at the end, 1 s.
  Play(2, 0.4f);
  EXPECT_EQ(Heard("complete walk"), 1);
  EXPECT_EQ(Heard("event walk end"), 1);
  EXPECT_EQ(Heard("event walk step"), 2);
  EXPECT_TRUE(walk->IsComplete());
  EXPECT_EQ(state->GetCurrent(0), walk);
  EXPECT_FLOAT_EQ(walk->animationTime(), 1);
  EXPECT_NEAR(ArmAngle(), 90, 1e-3f);
}

TEST_F(Tracks, EventsWaitForDeliveryAndAListenerMaySetAnimationsWithoutReentry) {
  // A listener called from within another would raise depth to 2, so deepest staying at 1 shows
  // that the nested DeliverEvents call returns without running one.
  int depth = 0, deepest = 0;
  state->AddListener([&](const eng::TrackEvent& e) {
    ++depth;
    deepest = std::max(deepest, depth);
    if (e.type == TrackEventType::Complete && e.entry->name() == "jump") {
      // The events these raise wait: no listener runs inside these calls.
      EXPECT_NE(state->SetAnimation(0, "walk", true), nullptr);
      state->ClearTrack(1);
      state->DeliverEvents();
    }
    --depth;
  });
  state->SetAnimation(0, "jump", false);
  state->Update(0.6f);
  EXPECT_TRUE(heard.empty());  // nothing before delivery
  EXPECT_EQ(state->GetCurrent(0)->name(), "jump");

  state->DeliverEvents();
  EXPECT_EQ(heard, (std::vector<std::string>{"start jump", "complete jump"}));
  EXPECT_EQ(deepest, 1);
  EXPECT_EQ(state->GetCurrent(0)->name(), "walk");
  EXPECT_TRUE(state->HasPendingEvents());

  heard.clear();
  state->DeliverEvents();
  // Walk's step event at 0 is not among them, because no Update has run since walk was set.
  EXPECT_EQ(heard, (std::vector<std::string>{"interrupt jump", "end jump", "start walk"}));
  EXPECT_FALSE(state->HasPendingEvents());
}

TEST_F(Tracks, AnUnknownNameLogsAndTheTrackPlaysOn) {
  eng::TrackEntry* walk = state->SetAnimation(0, "walk", true);
  state->Update(0.3f);
  EXPECT_EQ(state->SetAnimation(0, "dance", true), nullptr);
  EXPECT_EQ(state->AddAnimation(0, "dance", true, 0), nullptr);
  EXPECT_EQ(state->SetAnimation(eng::AnimationState::kMaxTracks, "walk", true), nullptr);
  EXPECT_EQ(state->SetAnimation(-1, "walk", true), nullptr);
  EXPECT_EQ(Logged(Level::Warning, "skeleton small has no animation 'dance'"), 2);
  EXPECT_EQ(Logged(Level::Warning, "no track"), 2);
  EXPECT_EQ(state->GetCurrent(0), walk);
  state->Update(0.1f);
  EXPECT_NEAR(walk->trackTime(), 0.4f, 1e-5f);
  state->DeliverEvents();
  EXPECT_EQ(heard, (std::vector<std::string>{"start walk", "event walk step"}));
}

TEST_F(Tracks, TimeScalesOfTheStateAndTheEntryMultiply) {
  const struct {
    float state_scale, entry_scale, seconds, track_time;
  } cases[] = {{1, 1, 0.2f, 0.2f}, {2, 1, 0.2f, 0.4f}, {1, 0.5f, 0.2f, 0.1f}, {2, 0.5f, 0.2f, 0.2f},
               {0, 1, 0.2f, 0},    {1, 0, 0.2f, 0},    {1, 1, -0.2f, 0}};
  // Each case sets the animation anew, so its track time starts at 0. The fourth gives 0.2 x 2 x
  // 0.5 = 0.2, and the last shows that a negative step does not run a track backwards.
  for (auto c : cases) {
    state->timeScale = c.state_scale;
    eng::TrackEntry* e = state->SetAnimation(0, "walk", true);
    e->timeScale = c.entry_scale;
    state->Update(c.seconds);
    EXPECT_NEAR(e->trackTime(), c.track_time, 1e-5f) << c.state_scale << " " << c.entry_scale;
    state->DeliverEvents();
  }
}

TEST_F(Tracks, AQueuedAnimationTakesOverWhenTheLastCompletesOrAfterItsDelay) {
  state->SetAnimation(0, "jump", false);
  eng::TrackEntry* walk = state->AddAnimation(0, "walk", true, 0);
  Play(0.4f, 0.2f);
  EXPECT_EQ(state->GetCurrent(0)->name(), "jump");
  Play(0.2f, 0.2f);  // jump ends at 0.5; walk carries on the 0.1 past it
  EXPECT_EQ(state->GetCurrent(0), walk);
  EXPECT_NEAR(walk->trackTime(), 0.1f, 1e-5f);
  // Jump was complete when walk took over, so no interrupt is heard. Walk's key at 0 is passed in
  // the same update that starts it.
  EXPECT_EQ(heard, (std::vector<std::string>{"start jump", "complete jump", "end jump",
                                             "start walk", "event walk step"}));

  // On a looping one, a delay of 0 waits for the end of the current loop.
  state->AddAnimation(0, "jump", false, 0);
  // Walk stands at 0.1, so 0.8 s brings it to 0.9, still in its loop. The next 0.2 s crosses the
  // end at 1 and leaves jump at 0.1.
  Play(0.8f, 0.2f);
  EXPECT_EQ(state->GetCurrent(0)->name(), "walk");
  Play(0.2f, 0.2f);
  EXPECT_EQ(state->GetCurrent(0)->name(), "jump");

  // A positive delay counts from the start of the one before; on an empty track, from now.
  state->AddAnimation(0, "walk", true, 0.3f);  // jump has played 0.1 s
  // Jump reaches 0.2, short of the 0.3 delay, and then 0.4, past it.
  Play(0.1f, 0.1f);
  EXPECT_EQ(state->GetCurrent(0)->name(), "jump");
  Play(0.2f, 0.2f);
  EXPECT_EQ(state->GetCurrent(0)->name(), "walk");
  eng::TrackEntry* later = state->AddAnimation(2, "wave", true, 0.3f);
  // The wait is a track time below zero: -0.3, then -0.1, then 0.1, where wave turns the hand 50 x
  // 0.1 = 5. While it is negative the entry poses nothing.
  state->Update(0.2f);
  EXPECT_LT(later->trackTime(), 0);
  EXPECT_EQ(HandAngle(), 0);
  state->Update(0.2f);
  EXPECT_NEAR(later->trackTime(), 0.1f, 1e-5f);
  EXPECT_NEAR(HandAngle(), 5, 1e-3f);
}

TEST_F(Tracks, ClearingATrackEndsWhatPlaysAndWaitsAndTheBonesReturnToTheSetupPose) {
  state->SetAnimation(0, "jump", false);
  state->AddAnimation(0, "walk", true, 0);
  state->Update(0.25f);
  // Halfway through jump's 0.5 s, so half of its 30 degrees.
  EXPECT_NEAR(ArmAngle(), 15, 1e-3f);
  state->ClearTrack(0);
  state->ClearTrack(0);  // nothing left
  state->ClearTrack(5);  // never used
  EXPECT_EQ(state->GetCurrent(0), nullptr);
  EXPECT_EQ(ArmAngle(), 0);
  state->DeliverEvents();
  EXPECT_EQ(Heard("end jump"), 1);
  // An entry that was still waiting gets its end without ever having started, so a listener cannot
  // count on a start before each end.
  EXPECT_EQ(Heard("end walk"), 1);
  EXPECT_EQ(Heard("start walk"), 0);
}

TEST_F(Tracks, ACrossfadeBlendsFromTheOldPoseToTheNew) {
  state->defaultMix = 0.2f;
  state->SetAnimation(0, "hold0", true);
  state->Update(0.1f);
  EXPECT_EQ(HandAngle(), 20);
  eng::TrackEntry* to = state->SetAnimation(0, "hold60", true);
  EXPECT_FLOAT_EQ(to->mixDuration, 0.2f);
  EXPECT_NEAR(ArmAngle(), 0, 1e-3f);
  // A quarter of the 0.2 s mix has passed: the arm is at 60 / 4 = 15, and the hand keeps three
  // quarters of its 20, also 15.
  state->Update(0.05f);
  EXPECT_NEAR(ArmAngle(), 15, 1e-3f);
  EXPECT_NEAR(HandAngle(), 15, 1e-3f);  // keyed by the old one only: fades to the setup pose
  state->Update(0.05f);
  EXPECT_NEAR(ArmAngle(), 30, 1e-3f);
  state->Update(0.1f);
  EXPECT_NEAR(ArmAngle(), 60, 1e-3f);
  EXPECT_EQ(HandAngle(), 0);

  // A pair's own mix wins over the default; 0 cuts at once.
  state->SetMix("hold60", "hold0", 0);
  // SetMix takes the animation being left first and the one being started second, so this change
  // uses the 0 just set.
  EXPECT_EQ(state->SetAnimation(0, "hold0", true)->mixDuration, 0);
  EXPECT_NEAR(ArmAngle(), 0, 1e-3f);
  state->SetMix("hold60", "missing", 1);
  EXPECT_EQ(Logged(Level::Warning, "no animation 'missing'"), 1);
}

TEST_F(Tracks, AHigherTrackPosesOnlyWhatItKeysOverTheLowerOnes) {
  state->SetAnimation(0, "walk", true);
  state->SetAnimation(1, "wave", true);
  state->Update(0.5f);
  EXPECT_NEAR(ArmAngle(), 45, 1e-3f);
  EXPECT_NEAR(HandAngle(), 25, 1e-3f);
  // Hold60 keys the arm, so the upper track now hides walk's 45. Nothing keys the hand any more,
  // so it drops to its setup angle.
  state->SetAnimation(1, "hold60", true);
  EXPECT_NEAR(ArmAngle(), 60, 1e-3f);
  EXPECT_EQ(HandAngle(), 0);
  state->ClearTrack(1);
  EXPECT_NEAR(ArmAngle(), 45, 1e-3f);
}

TEST_F(Tracks, AThrowingListenerIsLoggedAndListenersMayLeaveDuringDelivery) {
  int second = 0;
  int first =
      state->AddListener([](const eng::TrackEvent&) { throw std::runtime_error("oops"); });
  int id = 0;
  // The lambda takes id by reference because AddListener returns it only after the lambda is made.
  // It runs after the thrower, which has therefore thrown once, for the start event, before being
  // removed.
  id = state->AddListener([&](const eng::TrackEvent&) {
    ++second;
    state->RemoveListener(id);
    state->RemoveListener(first);
  });
  state->SetAnimation(0, "walk", true);
  state->Update(0.6f);
  state->DeliverEvents();  // start, step, step
  EXPECT_EQ(Logged(Level::Exception, "oops"), 1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(heard.size(), 3u);
  // At 1.1 s in all, the loop's end and the next loop's first step are passed, and only the
  // fixture's listener is left to hear them.
  state->Update(0.5f);
  state->DeliverEvents();
  EXPECT_EQ(second, 1);
  EXPECT_EQ(Logged(Level::Exception, "oops"), 1);
  EXPECT_EQ(heard.size(), 6u);  // end, complete, step
}

TEST_F(Tracks, SlotsFollowTheirKeysAndSlotsNoAnimationKeysKeepWhatCodeShows) {
  auto shown = [&](const char* slot) {
    state->Apply(*skeleton);
    const eng::Attachment* a = skeleton->FindSlot(slot)->attachment;
    return a ? a->name : std::string();
  };
  state->SetAnimation(0, "jump", false);
  state->Update(0.3f);
  EXPECT_EQ(shown("arm"), "green");
  skeleton->SetAttachment("hand", "");
  skeleton->SetAttachment("arm", "red");  // keyed: the animation wins
  EXPECT_EQ(shown("arm"), "green");
  EXPECT_EQ(shown("hand"), "");
  state->SetAnimation(0, "walk", true);  // keys no slot: the arm's setup shows again
  EXPECT_EQ(shown("arm"), "red");
  EXPECT_EQ(shown("hand"), "");
}

// An entry pointer is good only until its end has been delivered; afterwards the same object may
// come back for another animation. Fifty changes must get by with at most three objects, and the
// last, i = 49, is odd and so sets walk.
TEST_F(Tracks, EntriesAreReusedOnceTheirEndIsDelivered) {
  // A long run of changes settles on a few entries.
  std::vector<eng::TrackEntry*> seen;
  for (int i = 0; i < 50; ++i) {
    eng::TrackEntry* e = state->SetAnimation(0, i % 2 ? "walk" : "jump", i % 3 == 0);
    if (std::find(seen.begin(), seen.end(), e) == seen.end()) seen.push_back(e);
    state->Update(0.1f);
    state->DeliverEvents();
  }
  EXPECT_LE(seen.size(), 3u);
  EXPECT_EQ(state->GetCurrent(0)->name(), "walk");
}

}  // namespace
