/*
 * Keeps a fixed pool of clouds drifting across the view. CreateClouds makes them once from random
 * templates, Init spreads them over the screen and gives them speeds, and Process sends a cloud
 * that has left on the left back to the right with a new height, speed, colour and scale.
 * SetCloudsParams changes the look of the whole pool and says whether clouds cast shadows, which
 * are slow dips of the general light that Process starts one at a time.
 */
#include "game/world/clouds_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/light2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/render_tweens.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "game/shell/wiring_check.h"

namespace {

bool SameColor(eng::Color a, eng::Color b) {
  float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  // This is the squared distance, so colours less than 0.00001 apart count as the same.
  return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

}  // namespace

void CloudsController::Bind(const Wiring& w) {
  Cam = w.camera;
  ActionCamera = w.action_camera;
  CloudParent = w.parent;
  GeneralLight = w.general_light;
  CloudTemplates = w.templates;
  // The action camera, parent and light may be absent: positions then come from the camera, clouds
  // hang under this object and no shadow runs.
  WiringCheck("CloudsController")
      .Require(w.camera, "camera")
      .Require(!w.templates.empty(), "templates")
      .Report();
}

void CloudsController::Start() { CreateClouds(); }

void CloudsController::OnDestroy() { SunSequence.Kill(); }

void CloudsController::CreateClouds() {
  // Both Start and Init come here, so whichever runs first makes the pool and the other changes
  // nothing.
  if (created_) return;
  created_ = true;
  // The three lists share one index per cloud and get their full size even when no cloud can be
  // made; an empty slot stays null, and the code that uses it checks for that.
  CloudBodies.assign(CloudsCount, {});
  CloudObjects.assign(CloudsCount, {});
  CloudRenderers.assign(CloudsCount, {});
  if (CloudTemplates.empty()) return;
  eng::Transform* parent = CloudParent ? &CloudParent->transform() : &transform();
  const float z = transform().position().z;
  for (int i = 0; i < CloudsCount; ++i) {
    const std::string& name = CloudTemplates[eng::Random::Range(0, int(CloudTemplates.size()))];
    eng::GameObject* cloud = eng::Templates::Instantiate(name, parent);
    if (!cloud) continue;
    cloud->transform().SetPosition({0, 0, z});
    cloud->transform().SetLocalRotation(0);
    CloudObjects[i] = cloud;
    CloudBodies[i] = cloud->GetComponent<eng::Rigidbody2D>();
    CloudRenderers[i] = cloud->GetComponentInChildren<eng::SpriteRenderer>(true);
  }
}

eng::Vec3 CloudsController::CameraPosition() const {
  if (ActionCamera) return ActionCamera->transform().position();
  if (Cam) return Cam->transform().position();
  return {};
}

void CloudsController::Init() {
  CreateClouds();
  eng::Vec3 p = transform().position();
  transform().SetPosition({0, 0, p.z});
  // orthographicSize is half the view height, so a size of 5 with an aspect of 1.6 gives a half
  // width of 8.
  if (Cam) ScreenHalfWidth = (2 * Cam->orthographicSize) * Cam->aspect() * 0.5f;
  RepositionCloud(-1);
  SetCloudSpeed(-1);
  // A shadow of the last round would carry its sunlight into the new sky.
  SunSequence.Kill();
  // CloudsShadow does nothing while this is set, so it is cleared along with the killed sequence
  // to let the next shadow start.
  InTween = false;
  if (GeneralLight) SunIntensity = GeneralLight->intensity;
}

void CloudsController::SetSunIntensity(float intensity) { SunIntensity = intensity; }

// A non-negative index sends that one cloud past the right edge; a negative one scatters the whole
// pool over the screen. With the camera at x 0, a half width of 8, margin 1 and offset 4, a single
// cloud lands between 9 and 13, and the pool between -7 and 13.
void CloudsController::RepositionCloud(int index) {
  const eng::Vec3 cam = CameraPosition();
  const float right = cam.x + ScreenHalfWidth + margin;
  auto place = [&](int i, float x) {
    if (!CloudObjects[i]) return;
    eng::Transform& t = CloudObjects[i]->transform();
    float y = cam.y + eng::Random::Range(position_range.x, position_range.y);
    t.SetPosition({x, y, t.position().z});
  };
  if (index >= 0) {
    place(index, right + eng::Random::Range(0.0f, offset));
    return;
  }
  for (int i = 0; i < int(CloudObjects.size()); ++i)
    place(i, eng::Random::Range(cam.x - ScreenHalfWidth + margin, right + offset));
}

void CloudsController::SetCloudSpeed(int index) {
  auto speed = [&](int i) {
    if (CloudBodies[i])
      CloudBodies[i]->set_velocity({-eng::Random::Range(velocity_range.x, velocity_range.y), 0});
  };
  if (index >= 0) return speed(index);
  for (int i = 0; i < int(CloudBodies.size()); ++i) speed(i);
}

void CloudsController::FixedUpdate() {
  eng::Vec3 p = transform().position();
  // Only the height follows the camera here; x belongs to MoveBackground.
  transform().SetPosition({p.x, CameraPosition().y, p.z});
}

void CloudsController::Process() {
  LeftBound = CameraPosition().x - ScreenHalfWidth - margin;
  for (int i = 0; i < int(CloudObjects.size()); ++i) {
    if (!CloudObjects[i] || CloudObjects[i]->transform().position().x >= LeftBound) continue;
    RepositionCloud(i);
    SetCloudSpeed(i);
    // A time of 0 applies the new look at once, since the cloud has just been moved off to the
    // right.
    ColorClouds(i, 0);
    ScaleClouds(i, 0);
  }
  if (Shadow) CloudsShadow();
}

void CloudsController::ColorClouds(int index, float transitionTime) {
  if (index < 0 || index >= int(CloudRenderers.size()) || !CloudRenderers[index]) return;
  eng::SpriteRenderer& sprite = *CloudRenderers[index];
  eng::Color col = CloudsColor;
  col.a = eng::Random::Range(alpha_range.x, alpha_range.y);
  // A tint still running from SetCloudsParams would go on writing its old colour over the new one.
  eng::Tweens::Kill(&sprite);
  if (transitionTime > 0)
    eng::Tweens::Tint(sprite, col, transitionTime);
  else
    sprite.color = col;
}

void CloudsController::ScaleClouds(int index, float transitionTime) {
  if (index < 0 || index >= int(CloudObjects.size()) || !CloudObjects[index]) return;
  eng::Transform& t = CloudObjects[index]->transform();
  float s = eng::Random::Range(CloudsScale.x, CloudsScale.y);
  // As with the colour, an older scale tween must end before a new size is set.
  eng::Tweens::Kill(t);
  if (transitionTime > 0)
    eng::Tweens::Scale(t, s, transitionTime);
  else
    t.SetLocalScale({s, s, s});
}

void CloudsController::SetCloudsParams(eng::Color col, eng::Vec2 scale, bool shadow,
                                       float transitionTime) {
  if (SameColor(col, CloudsColor)) return;
  CloudsColor = col;
  CloudsScale = scale;
  Shadow = shadow;
  for (int i = 0; i < int(CloudObjects.size()); ++i) {
    ColorClouds(i, transitionTime);
    ScaleClouds(i, transitionTime);
  }
}

void CloudsController::CloudsShadow() {
  if (InTween || !GeneralLight) return;
  InTween = true;
  // The dips are measured from the stored sunlight, not from the light's present level, so
  // repeated shadows don't darken the scene further and further.
  const float S = SunIntensity;
  eng::Light2D& light = *GeneralLight;
  using eng::Random::Range;
  SunSequence = eng::Tweens::NewSequence();
  // With S at 1 the light waits 3 to 9 seconds, sinks to 0.85 to 0.9, holds for 2 to 4 seconds and
  // rises to 0.95 to 1, which takes 13 to 25 seconds in all.
  SunSequence.AppendInterval(Range(3.0f, 9.0f))
      .Append(eng::Tweens::Intensity(light, Range(0.85f * S, 0.9f * S), Range(4.0f, 6.0f))
                  .SetEase(eng::Ease::InOutQuad))
      .AppendInterval(Range(2.0f, 4.0f))
      .Append(eng::Tweens::Intensity(light, Range(0.95f * S, S), Range(4.0f, 6.0f))
                  .SetEase(eng::Ease::InOutQuad))
      .OnComplete([this] { InTween = false; });
}

void CloudsController::MoveBackground(eng::Vec2 shift, eng::Vec2 CamPos, float max_parallax) {
  eng::Vec3 p = transform().position();
  // Only forward scrolling moves the clouds back; a shift of zero or less leaves x alone.
  if (shift.x > 0) p.x -= shift.x * parallax_value;
  // The lower the factor against max_parallax, the stronger the height play: 0.2 against 0.8 with
  // a parallax_y_shift of 2 and shift.y at 0 lifts the clouds by 2 * 0.75 = 1.5. max_parallax must
  // not be 0, as it is the divisor.
  p.y = CamPos.y + parallax_y_shift * (1 - shift.y) * (1 - parallax_value / max_parallax);
  transform().SetPosition(p);
}
