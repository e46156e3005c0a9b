// Frame animators: frame stepping, parameters and transitions, animation events, clocks and
// clip lookup, on the engine's virtual clock (0.02 s a frame).
#include "engine/render/animator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "support/engine_fixture.h"

namespace {

using eng::AnimationClip;
using eng::Animator;
using eng::AnimatorController;

// Stand-in frames: the animator only hands the pointers to the sprite renderer.
std::vector<const eng::Sprite*> FakeFrames(int n) {
  // The array is static, so the made-up pointers stay valid for the whole run and frame i has the
  // same address in each clip. Two clips therefore share their leading frames, and a pointer tells
  // the frame index but not the clip. n must not exceed 64, the size of the array.
  static char cells[64];
  std::vector<const eng::Sprite*> frames;
  for (int i = 0; i < n; ++i) frames.push_back(reinterpret_cast<const eng::Sprite*>(&cells[i]));
  return frames;
}

// Length follows from the arguments as frames / fps: 4 frames at 10 a second make a clip of 0.4 s,
// 8 at 12 one of about 0.67 s.
std::shared_ptr<AnimationClip> Clip(const char* name, int frames, float fps, bool loop) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  clip->frames = FakeFrames(frames);
  clip->frameRate = fps;
  clip->loop = loop;
  return clip;
}

// Records the animation events of the animator on its object.
struct Listener : eng::Component, eng::AnimationEventReceiver {
  std::vector<std::string> heard;
  void OnAnimationEvent(const eng::AnimationEvent& e) override { heard.push_back(e.functionName); }
};

class Animators : public test::EngineTest {
 protected:
  // The renderer of the newest object replaces the one kept in sprite, so Shown speaks for the
  // last animator made. The controller is handed over before any frame runs.
  Animator* NewAnimator(std::shared_ptr<AnimatorController> controller) {
    auto* go = eng::GameObject::Create("animated");
    sprite = go->AddComponent<eng::SpriteRenderer>();
    auto* a = go->AddComponent<Animator>();
    a->set_controller(std::move(controller));
    return a;
  }
  static std::shared_ptr<AnimatorController> OneState(std::shared_ptr<AnimationClip> clip) {
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Only", std::move(clip));
    return c;
  }
  // Looks up the renderer's current sprite among the clip's frames and returns its index, or -1 if
  // the clip does not hold it. This checks what is on show, where currentFrame() gives the
  // animator's own account.
  int Shown(const std::shared_ptr<AnimationClip>& clip) const {
    for (size_t i = 0; i < clip->frames.size(); ++i)
      if (clip->frames[i] == sprite->sprite) return int(i);
    return -1;
  }
  // Rounding matters because the quotient can land just under a whole number: 0.36 s must give 18
  // frames, and plain truncation could give 17.
  void Seconds(float s) { Frames(int(std::lround(s / 0.02f))); }

  eng::SpriteRenderer* sprite = nullptr;
};

TEST_F(Animators, FramesStepAtTheClipRateTimesTheSpeeds) {
  struct Case {
    bool loop;
    float speed, seconds;
    int frame;
  };
  // The clip has 4 frames of 0.1 s. After 0.36 s it is in frame 3 and at 0.4 s it wraps to 0.
  // After 0.9 s nine frames have passed, so a loop shows 9 mod 4 = 1, while a clip that does not
  // loop holds its last frame, 3. Speed 2 turns 0.1 s into 0.2 s of clip, hence frame 2, and speed
  // 0 never leaves frame 0.
  const Case cases[] = {
      {true, 1, 0, 0},    {true, 1, 0.1f, 1},    {true, 1, 0.36f, 3},
      {true, 1, 0.4f, 0}, {true, 1, 0.9f, 1},    {false, 1, 0.9f, 3},
      {true, 2, 0.1f, 2}, {true, 0.5f, 0.4f, 2}, {true, 0, 1, 0},
  };
  for (const Case& c : cases) {
    auto clip = Clip("walk", 4, 10, c.loop);
    Animator* a = NewAnimator(OneState(clip));
    a->speed = c.speed;
    Seconds(c.seconds);
    EXPECT_EQ(a->currentFrame(), c.frame) << c.loop << " " << c.speed << " " << c.seconds;
    EXPECT_EQ(Shown(clip), c.frame);
    eng::DestroyImmediate(a->gameObject());
  }
}

TEST_F(Animators, BoolsSwitchStatesBothWays) {
  auto c = std::make_shared<AnimatorController>();
  c->AddBool("Running");
  auto idle = Clip("idle", 2, 10, true), run = Clip("run", 3, 10, true);
  // Nothing calls Play here: the state added first is the one the animator starts in, so the order
  // of these two calls matters.
  c->AddState("Idle", idle);
  c->AddState("Run", run);
  // A condition that gives just a name asks for the bool to be true. The way back has to ask for
  // false explicitly.
  c->AddTransition({.from = "Idle", .to = "Run", .conditions = {{"Running"}}});
  c->AddTransition({.from = "Run", .to = "Idle", .conditions = {{"Running", false}}});
  Animator* a = NewAnimator(c);
  Frames(3);
  EXPECT_TRUE(a->IsInState("Idle"));
  a->SetBool("Running", true);
  EXPECT_TRUE(a->GetBool("Running"));
  Frames(1);
  EXPECT_TRUE(a->IsInState("Run"));
  EXPECT_EQ(Shown(run), 0) << "a new state starts at its first frame";
  // Five frames are enough for a bool that was consumed like a trigger to show itself by a change
  // of state.
  Frames(5);
  EXPECT_TRUE(a->IsInState("Run")) << "a bool holds";
  a->SetBool("Running", false);
  Frames(1);
  EXPECT_EQ(a->currentStateName(), "Idle");
}

TEST_F(Animators, ATriggerIsTakenOnceAndWaitsUntilItCanBe) {
  auto c = std::make_shared<AnimatorController>();
  c->AddTrigger("Hit");
  c->AddState("Spin", Clip("spin", 8, 12, true));
  c->AddState("Hit", Clip("hit", 4, 20, false));  // 0.2 s
  c->AddTransition({.from = "", .to = "Hit", .conditions = {{"Hit"}}});
  // No condition here, just an exit time counted in lengths of the clip: 1 means Hit is left once
  // its 0.2 s have played in full.
  c->AddTransition({.from = "Hit", .to = "Spin", .exitTime = 1});
  Animator* a = NewAnimator(c);
  Frames(2);
  a->SetTrigger("Hit");
  Frames(1);
  EXPECT_TRUE(a->IsInState("Hit"));
  // Eleven frames: ten for the clip and one to spare for the change of state.
  Seconds(0.22f);
  EXPECT_TRUE(a->IsInState("Spin")) << "back after its clip";
  Seconds(1);
  EXPECT_TRUE(a->IsInState("Spin")) << "the trigger was used up";

  // Set while in the state it leads to: kept, and taken once the way is open.
  a->SetTrigger("Hit");
  Frames(1);
  EXPECT_TRUE(a->IsInState("Hit"));
  a->SetTrigger("Hit");
  Seconds(0.22f);
  EXPECT_TRUE(a->IsInState("Hit")) << "went back to Spin and took the kept trigger";
  a->SetTrigger("Hit");
  // The trigger set just before is still waiting, because Hit is the current state. Withdrawing it
  // means that the return to Spin is not followed by another Hit.
  a->ResetTrigger("Hit");
  Seconds(0.22f);
  EXPECT_TRUE(a->IsInState("Spin"));
  Seconds(0.5f);
  EXPECT_TRUE(a->IsInState("Spin"));
}

TEST_F(Animators, EventsFireOncePerPassAtTheirTime) {
  struct Case {
    bool loop;
    float at, seconds;
    // Passes over the event's time are counted. At 0.5 in a looping clip of 1 s, 2.6 s pass 0.5,
    // 1.5 and 2.5, so 3. At 0, 2.1 s pass 0, 1 and 2, again 3. An event at the very end of a clip
    // that does not loop fires once, however long the clip then rests there.
    int expected;
  };
  // Clips of 1 s: ten frames at 10 a second.
  for (Case c : {Case{true, 0.5f, 0.48f, 0}, Case{true, 0.5f, 0.52f, 1}, Case{true, 0.5f, 2.6f, 3},
                 Case{true, 0, 0.02f, 1}, Case{true, 0, 2.1f, 3}, Case{false, 1, 0.98f, 0},
                 Case{false, 1, 3, 1}}) {
    auto clip = Clip("clip", 10, 10, c.loop);
    clip->events = {{c.at, "Ping"}};
    Animator* a = NewAnimator(OneState(clip));
    int calls = 0;
    a->onEvent = [&](const eng::AnimationEvent& e) {
      EXPECT_EQ(e.functionName, "Ping");
      ++calls;
    };
    // Events go both to the onEvent callback and to receivers on the same object, so the two
    // counts must agree.
    auto* listener = a->gameObject()->AddComponent<Listener>();
    Seconds(c.seconds);
    EXPECT_EQ(calls, c.expected) << c.loop << " at " << c.at << " after " << c.seconds;
    EXPECT_EQ(int(listener->heard.size()), c.expected);
    // The callback holds a reference to calls, so the animator has to go before this pass of the
    // loop ends.
    eng::DestroyImmediate(a->gameObject());
  }
}

TEST_F(Animators, AnEventHandlerThatChangesTheStateEndsTheOldClipsEvents) {
  auto c = std::make_shared<AnimatorController>();
  auto first = Clip("first", 10, 10, false), second = Clip("second", 10, 10, false);
  first->events = {{0.1f, "A"}, {0.15f, "B"}};
  c->AddState("First", first);
  c->AddState("Second", second);
  Animator* a = NewAnimator(c);
  std::vector<std::string> heard;
  a->onEvent = [&](const eng::AnimationEvent& e) {
    heard.push_back(e.functionName);
    // Changes the state from inside the animator's own event delivery, while event B of the old
    // clip is still due in the same step.
    a->Play("Second");
  };
  Frames(1);
  a->Step(0.2f);  // passes both events in one step
  EXPECT_EQ(heard, std::vector<std::string>{"A"});
  EXPECT_TRUE(a->IsInState("Second"));
  // The step runs from 0.02 s to 0.22 s and A lies at 0.1 s. Were the remaining 0.12 s carried
  // into the new state, frame 1 would show instead of 0.
  EXPECT_EQ(Shown(second), 0);
}

TEST_F(Animators, UnscaledAnimatorsRunWhileTimeStandsStill) {
  for (auto mode : {eng::AnimatorUpdateMode::Normal, eng::AnimatorUpdateMode::UnscaledTime}) {
    auto clip = Clip("blink", 4, 10, true);
    Animator* a = NewAnimator(OneState(clip));
    a->updateMode = mode;
    Frames(1);
    eng::Time::SetTimeScale(0);
    Seconds(0.2f);
    // The scaled animator stays at 0.02 s, in frame 0. The unscaled one has run 0.22 s and is in
    // frame 2.
    EXPECT_EQ(a->currentFrame(), mode == eng::AnimatorUpdateMode::Normal ? 0 : 2);
    // The time scale is static and outlives the animator, so it is put back for the next pass.
    eng::Time::SetTimeScale(1);
    eng::DestroyImmediate(a->gameObject());
  }
}

TEST_F(Animators, ADisabledAnimatorHoldsItsFrame) {
  Animator* a = NewAnimator(OneState(Clip("blink", 4, 10, true)));
  Frames(1);
  Seconds(0.1f);
  a->set_enabled(false);
  Seconds(0.2f);
  // The clip stands at 0.12 s, in frame 1. Had the disabled time counted it would be at 0.32 s, in
  // frame 3.
  EXPECT_EQ(a->currentFrame(), 1);
  a->set_enabled(true);
  Seconds(0.1f);
  EXPECT_EQ(a->currentFrame(), 2);
}

TEST_F(Animators, PlayEntersAStateByNameAndUnknownNamesChangeNothing) {
  auto c = std::make_shared<AnimatorController>();
  c->AddBool("Running");
  c->AddTrigger("Hit");
  c->AddState("Idle", Clip("idle", 4, 10, true));
  c->AddState("Run", Clip("run", 4, 10, true));
  Animator* a = NewAnimator(c);
  // The second argument is a share of the clip, not seconds: 0.5 of 4 frames starts at frame 2.
  a->Play("Run", 0.5f);
  EXPECT_TRUE(a->IsInState("Run"));
  EXPECT_EQ(a->currentFrame(), 2);
  a->Play("Fly");
  a->SetBool("Flying", true);
  a->SetBool("Hit", true);  // a trigger, not a bool
  a->SetTrigger("Running");
  EXPECT_TRUE(a->IsInState("Run"));
  EXPECT_FALSE(a->GetBool("Running"));
  // One warning for each of the four calls above: an unknown state, an unknown parameter, and two
  // parameters of the wrong kind.
  EXPECT_EQ(Logged(eng::log::Level::Warning, "animated"), 4);

  // Three refusals: an unknown target state, an unknown parameter, and a transition with neither a
  // condition nor an exit time. Each logs an error and adds nothing.
  EXPECT_FALSE(c->AddTransition({.from = "Idle", .to = "Nowhere", .conditions = {{"Hit"}}}));
  EXPECT_FALSE(c->AddTransition({.from = "Idle", .to = "Run", .conditions = {{"Jump"}}}));
  EXPECT_FALSE(c->AddTransition({.from = "Idle", .to = "Run"}));
  EXPECT_TRUE(c->transitions().empty());
  EXPECT_EQ(Logged(eng::log::Level::Error, "transition Idle"), 3);
}

TEST(AnimatorControllers, ClipsAreFoundByNameWithTheirLength) {
  AnimatorController c;
  c.AddState("Spin", Clip("coin_spin", 8, 12, true));
  auto timer = std::make_shared<AnimationClip>();
  timer->name = "thunder";
  // A clip without frames takes its length from duration, which lets a state serve as a plain
  // timer.
  timer->duration = 2.5f;
  c.AddState("Timer", timer);
  ASSERT_NE(c.FindClip("coin_spin"), nullptr);
  EXPECT_FLOAT_EQ(c.FindClip("coin_spin")->length(), 8.f / 12.f);
  EXPECT_FLOAT_EQ(c.FindClip("thunder")->length(), 2.5f);
  EXPECT_EQ(c.FindClip("Spin"), nullptr) << "a state's name is not its clip's";
}

}  // namespace
