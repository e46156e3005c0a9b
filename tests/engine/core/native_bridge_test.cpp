/*
 * Tests calls from the engine into a native backend, callbacks coming back through listeners, and
 * the reading of a metered-network reply. A call goes to the backend set with SetBackend, and its
 * outcome comes back as a Result holding a value or an error text. The fake backend answers from
 * scripted entries, records calls as text, and can fire listener callbacks during a call or later.
 * A listener either holds callbacks for the next frame on the main thread or runs them at once on
 * the thread that fired them, as chosen when it is created.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/fake_native_backend.h"
#include "metered_network.h"
#include "support/engine_fixture.h"

namespace {

namespace nb = eng::NativeBridge;
using nb::FakeNativeBackend;

class NativeBridgeTest : public test::EngineTest {};

TEST_F(NativeBridgeTest, WithoutABackendEveryCallFailsAndTheFirstIsLogged) {
  EXPECT_FALSE(nb::HasClass("com.example.Thing"));
  const nb::Arg args[] = {nb::Arg::Activity(), "text", 7};
  nb::Result a = nb::Call("com.example.Thing", "run", args);
  nb::Result b = nb::CallOnActivity("getIntent");
  EXPECT_FALSE(a.ok);
  EXPECT_FALSE(b.ok);
  EXPECT_EQ(a.error, "no native platform");
  // Three requests failed by now, yet the text is logged once, so a game that calls on each frame
  // does not fill its log.
  EXPECT_EQ(Logged(eng::log::Level::Warning, "NativeBridge: no native platform"), 1);
  EXPECT_EQ(Logged(eng::log::Level::Warning, "com.example.Thing.run"), 1);
}

TEST_F(NativeBridgeTest, ScriptedCallsReturnTheirResultsAndAreRecorded) {
  using Entry = FakeNativeBackend::Entry;
  // Each entry ties a class and method to one outcome. Methods of the activity are scripted under
  // the fake's own activity name in place of a class name, and CallOnActivity finds them there.
  FakeNativeBackend device({
      Entry::Returns("com.example.Notes", "getText", std::string("saved")),
      Entry::Returns("com.example.Notes", "count", int64_t{3}),
      Entry::Throws("com.example.Notes", "broken"),
      Entry::Returns(std::string(FakeNativeBackend::activity), "getPackageName",
                     std::string("com.example.kick")),
  });
  nb::SetBackend(&device);
  const nb::Arg args[] = {nb::Arg::Activity(), "{\"id\":5}", 42};
  nb::Result text = nb::Call("com.example.Notes", "getText", args);
  EXPECT_TRUE(text.ok);
  EXPECT_EQ(text.text(), "saved");
  EXPECT_EQ(nb::Call("com.example.Notes", "count").integer(), 3);
  // A Result keeps the type it was given: reading an integer as text gives an empty string, not
  // "3".
  EXPECT_EQ(nb::Call("com.example.Notes", "count").text(), "") << "an integer is no text";
  EXPECT_EQ(nb::CallOnActivity("getPackageName").text(), "com.example.kick");

  // Three different failures: a scripted throw reports the exception's class, a method without an
  // entry in a known class is "method not found", and a class without entries is "class not
  // found".
  struct Case {
    const char* class_name;
    const char* method;
    const char* error;
  } failures[] = {
      {"com.example.Notes", "broken", "java.lang.RuntimeException"},
      {"com.example.Notes", "missing", "method not found: com.example.Notes.missing()"},
      {"com.example.Gone", "run", "class not found: com.example.Gone"},
  };
  for (const Case& c : failures) {
    nb::Result r = nb::Call(c.class_name, c.method);
    EXPECT_FALSE(r.ok) << c.method;
    EXPECT_EQ(r.error, c.error);
  }
  EXPECT_EQ(device.calls().front(), R"(com.example.Notes.getText(activity, "{"id":5}", 42))");
  // Four calls that succeeded and three that failed: failures are recorded as well. In the
  // recorded text the quotes inside an argument are not escaped.
  EXPECT_EQ(device.calls().size(), 7u);
  EXPECT_EQ(Logged(eng::log::Level::Warning, "no native platform"), 0);
}

TEST_F(NativeBridgeTest, AnIntegerOnlyBackendStillServesCallsOfIntegers) {
  // Overrides only the integer form of a call. Calls with other arguments, or on the activity, are
  // left to what the Backend base class does with them.
  struct OldDevice final : nb::Backend {
    std::vector<int64_t> seen;
    bool isAndroid() const override { return true; }
    bool HasClass(std::string_view) override { return true; }
    bool CallStatic(std::string_view, std::string_view, std::span<const int64_t> a) override {
      seen.assign(a.begin(), a.end());
      return true;
    }
  } device;
  nb::SetBackend(&device);
  // 1 << 40 does not fit in 32 bits, so a cut to int anywhere on the way would show in the values
  // seen.
  const nb::Arg numbers[] = {1, int64_t{1} << 40};
  EXPECT_TRUE(nb::Call("com.example.Old", "go", numbers).ok);
  EXPECT_EQ(device.seen, (std::vector<int64_t>{1, int64_t{1} << 40}));
  const nb::Arg text[] = {"no"};
  // Text cannot be passed on as an integer, so the call has to report failure although this device
  // answers true to whatever reaches it.
  EXPECT_FALSE(nb::Call("com.example.Old", "go", text).ok);
  EXPECT_FALSE(nb::CallOnActivity("finish").ok);
}

// Callbacks fired during a call, from the caller's thread or the device's own, reach the
// handlers on the main thread in the next frame, in order; unknown methods are logged.
TEST_F(NativeBridgeTest, ListenerCallbacksArriveOnTheNextFrameOnTheMainThread) {
  // The final true makes the fake fire from a thread of its own, so the callbacks have to cross
  // over to the main thread.
  FakeNativeBackend device({FakeNativeBackend::Entry::Fires("com.example.Sheet", "open",
                                                            {{"onStep", {int64_t{1}}},
                                                             {"onStep", {int64_t{2}}},
                                                             {"onName", {std::string("done")}},
                                                             {"onOther", {}}},
                                                            true)});
  nb::SetBackend(&device);
  const std::thread::id main = std::this_thread::get_id();
  std::vector<std::string> heard;
  // Starts true and is only ever and-ed, so one callback on a wrong thread leaves it false for
  // good. A plain bool and vector are enough here because the handlers run on the main thread,
  // inside Frames.
  bool on_main = true;
  auto listener = nb::Listener::Create("com.example.SheetListener");
  listener
      ->On("onStep",
           [&](std::span<const nb::Value> a) {
             on_main = on_main && std::this_thread::get_id() == main;
             heard.push_back(std::to_string(std::get<int64_t>(a[0])));
           })
      .On("onName",
          [&](std::span<const nb::Value> a) { heard.push_back(std::get<std::string>(a[0])); });
  const nb::Arg args[] = {listener};
  ASSERT_TRUE(nb::Call("com.example.Sheet", "open", args).ok);
  // The callbacks were fired during the call but wait in the queue; nothing is heard until a frame
  // runs.
  EXPECT_TRUE(heard.empty());
  Frames(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"1", "2", "done"}));
  EXPECT_TRUE(on_main);
  // A callback without a handler is logged and dropped, and the others around it still arrive.
  EXPECT_EQ(Logged(eng::log::Level::Warning, "has no method onOther"), 1);
  // Only the call itself is recorded, with the listener shown by its class name. The callbacks it
  // set off are not in the list.
  EXPECT_EQ(device.calls(),
            (std::vector<std::string>{"com.example.Sheet.open(com.example.SheetListener)"}));

  // Fired later, by the device, outside any call.
  EXPECT_TRUE(device.Fire("com.example.SheetListener", "onName", {std::string("late")}));
  // Fire finds a listener by class name. The one passed to the call above is still known after the
  // call has returned, while a name that was never passed gives false.
  EXPECT_FALSE(device.Fire("com.example.Unknown", "onName"));
  Frames(1);
  EXPECT_EQ(heard.back(), "late");
}

TEST_F(NativeBridgeTest, ACallingThreadListenerRunsAtOnceOnTheDevicesThread) {
  FakeNativeBackend device({FakeNativeBackend::Entry::Fires("com.example.Download", "start",
                                                            {{"onBytes", {int64_t{512}}}}, true)});
  nb::SetBackend(&device);
  // Atomic because the handler writes them from the device's thread while the test reads them on
  // the main one.
  std::atomic<int64_t> bytes{0};
  std::atomic<bool> other_thread{false};
  const std::thread::id main = std::this_thread::get_id();
  auto listener =
      nb::Listener::Create("com.example.Bytes", nb::Listener::Delivery::OnCallingThread);
  listener->On("onBytes", [&](std::span<const nb::Value> a) {
    other_thread = std::this_thread::get_id() != main;
    bytes = std::get<int64_t>(a[0]);
  });
  const nb::Arg args[] = {listener};
  nb::Call("com.example.Download", "start", args);
  // No frame has run since the call, so the value can only have come from the handler running at
  // once.
  EXPECT_EQ(bytes, 512);
  EXPECT_TRUE(other_thread);
}

// Any "no" in the reply wins over a "yes", whatever their order, and a guessed answer counts like
// a certain one. In the third case one link is "no (guessed)" and another "yes", which gives
// false. "unknown" counts for neither side, and an empty or unreadable reply means not metered.
TEST(MeteredNetwork, OnlyAMeteredLinkWithoutAnUnmeteredOneCounts) {
  struct Case {
    const char* reply;
    bool metered;
  } cases[] = {
      {"GENERAL.METERED:yes\nGENERAL.METERED:unknown\n", true},
      {"GENERAL.METERED:yes (guessed)\n", true},
      {"GENERAL.METERED:no (guessed)\nGENERAL.METERED:yes\n", false},
      {"GENERAL.METERED:unknown\n", false},
      {"", false},
      {"garbage without colons", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(eng::MeteredNetwork::ParseNmcliReply(c.reply), c.metered) << c.reply;
}

}  // namespace
