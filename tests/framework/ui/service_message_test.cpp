/*
 * Checks the one message panel that is reused for every text: Show replaces the text and cancels a
 * pending hide, and Hide deactivates the object but keeps it for the next Show. Timed hides count
 * unscaled time. Without a registered template, Show still returns a component, placed on the
 * service container's host object, and calls on it change nothing on screen.
 */
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "framework/localization/languages.h"
#include "service_panels_fixture.h"

namespace {

using Tesk::ServiceMessage;

struct ServiceMessageTest : test::ServicePanelsTest {
  void Started() override {
    ServicePanelsTest::Started();
    // Registered before the first Show, which would otherwise settle on the bare component that
    // the last test gets by leaving this out.
    RegisterServiceMessage();
  }
  static bool visible() {
    ServiceMessage* m = ServiceMessage::Instance();
    return m && m->gameObject()->activeSelf();
  }
};

TEST_F(ServiceMessageTest, OneMessageIsReusedAboveTheOtherPanels) {
  RegisterWarningPanel();
  Tesk::WarningPanel::Show(false);
  ServiceMessage* message = ServiceMessage::Show("10 KB");
  ASSERT_TRUE(message);
  EXPECT_EQ(message->message->text, "10 KB");
  EXPECT_EQ(serviceCanvas()->GetChild(1), &message->transform());
  ServiceMessage::Hide();
  EXPECT_FALSE(visible());
  EXPECT_EQ(ServiceMessage::Show("20 KB"), message);
  EXPECT_TRUE(visible());
  EXPECT_EQ(message->message->text, "20 KB");
  EXPECT_EQ(serviceCanvas()->childCount(), 2);
}

TEST_F(ServiceMessageTest, TimedHidesRunOnUnscaledTimeAndANewMessageCancelsThem) {
  ServiceMessage::Show("soon gone", 1);
  Frames(45);  // 0.9 s
  EXPECT_TRUE(visible());
  // A new message without a duration stays up.
  ServiceMessage::Show("stays");
  // At 0.02 s a frame this is 1.2 s. The first message's hide was due 0.1 s after the new one
  // appeared, so it would have struck by now had it not been cancelled.
  Frames(60);
  EXPECT_TRUE(visible());

  // Paused, the time still runs out.
  eng::Time::SetTimeScale(0);
  ServiceMessage::Hide(0.5f);
  Frames(20);  // 0.4 s
  EXPECT_TRUE(visible());
  // 30 frames in all make 0.6 s, past the half second, although game time stands still.
  Frames(10);
  EXPECT_FALSE(visible());
  eng::Time::SetTimeScale(1);
}

TEST_F(ServiceMessageTest, PositionsPutPivotAndAnchorsOnTheSamePoint) {
  ServiceMessage* message = ServiceMessage::Show("text");
  auto* rect = message->GetComponent<eng::RectTransform>();
  const struct {
    int anchor;
    eng::Vec2 point;
  } cases[] = {{0, {0, 1}}, {2, {1, 1}}, {4, {0.5f, 0.5f}}, {6, {0, 0}}, {7, {0.5f, 0}}};
  for (const auto& c : cases) {
    // Anchors are numbered row by row from the upper left, three to a row: 7 is row 2, column 1,
    // so x is 0.5 and y is 0.
    message->SetPosition(c.anchor);
    EXPECT_EQ(rect->pivot(), c.point) << c.anchor;
    EXPECT_EQ(rect->anchorMin(), c.point) << c.anchor;
    EXPECT_EQ(rect->anchorMax(), c.point) << c.anchor;
  }
  message->SetPosition(9);  // no such anchor
  EXPECT_EQ(rect->pivot(), eng::Vec2(0.5f, 0));
  message->SetAlligment(2);
  EXPECT_EQ(message->message->alignment, eng::TextAnchor::UpperRight);
}

TEST_F(ServiceMessageTest, AMessageInARightToLeftLanguageReadsRightToLeftFromItsFigures) {
  const struct {
    Languages::Language language;
    bool right_to_left;
  } cases[] = {{Languages::Language::English, false}, {Languages::Language::Arabic, true}};
  for (const auto& c : cases) {
    ASSERT_TRUE(Languages::SetDeviceLanguageOverride(Tesk::EnumName(c.language)));
    // The text opens with figures and Latin letters, from which alone it would be read left to
    // right; the direction has to come from the language.
    ServiceMessage* message = ServiceMessage::Show("3.2 MB / 12.0 MB يرجى الانتظار.");
    Frames(1);
    const eng::TextLayout& layout = message->message->layout();
    ASSERT_FALSE(layout.lines().empty());
    EXPECT_EQ(layout.lines()[0].rightToLeft, c.right_to_left) << int(c.language);
  }
}

using NoMessageTemplate = test::ServicePanelsTest;

TEST_F(NoMessageTemplate, TheMessageIsABareComponentThatShowsNothing) {
  ServiceMessage* message = ServiceMessage::Show("text", 1);
  ASSERT_TRUE(message);
  EXPECT_TRUE(message->is_empty_template);
  // The component sits on the object that also holds the service canvas, so hiding it as a normal
  // message would take the other panels off the screen.
  EXPECT_EQ(message->gameObject(), Tesk::ServiceContainer::hostObject());
  EXPECT_EQ(ServiceMessage::Show("again"), message);
  EXPECT_EQ(Logged(eng::log::Level::Warning, "no template at path: ServiceMessage"), 1);
  message->SetPosition(2);
  ServiceMessage::Hide();
  Frames(60);
  EXPECT_TRUE(message->gameObject()->activeSelf());  // the container is never hidden
}

}  // namespace
