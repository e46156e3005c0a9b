// A headless engine with the service panels' small templates, the application's identity
// (its store page), and a device to stand in for Android.
#pragma once

#include "engine/core/application.h"
#include "engine/platform/fake_native_backend.h"
#include "framework/ui/service_panels_fixture.h"

namespace test {

class PlatformServicesTest : public ServicePanelsTest {
 protected:
  // Nothing here looks at pictures: only the frames whose picture is used are drawn.
  void Configure(eng::EngineOptions& o) override {
    ServicePanelsTest::Configure(o);
    o.draw_every_frame = false;
  }
  void Started() override {
    ServicePanelsTest::Started();
    RegisterWarningPanel();
    eng::Application::SetIdentity("com.example.kick", "1.0");
  }
  // Runs as Android on `device`; null is Android with no native platform at all.
  void RunOnAndroid(eng::NativeBridge::FakeNativeBackend* device) {
    eng::Application::SetPlatform(eng::RuntimePlatform::Android);
    eng::NativeBridge::SetBackend(device);
  }
  int StorePagesOpened() const {
    return Logged(eng::log::Level::Info, "market://details?id=com.example.kick");
  }
  // Frames of the fixed clock in `seconds`, and one more.
  static int FramesOf(float seconds) { return int(seconds / 0.02f) + 1; }
};

}  // namespace test
