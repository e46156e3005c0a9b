#include "game/world/parallax_background.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/shell/shooting_base.h"
#include "game/unwired.h"
#include "game/world/parallax_plane.h"
#include "support/engine_fixture.h"

namespace {

// Adds nothing to the base; it gives the tests a component to create that carries CamPosX.
class Shooting final : public ShootingBase {};

// A camera at the origin showing 5 world units on each side of it, a scroll source, and a
// background whose reference factor is 1.
class ParallaxTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A fatal failure in the base SetUp returns from that function alone, so it has to be checked
    // here before more objects are made.
    if (HasFatalFailure()) return;
    auto* cam_go = eng::GameObject::Create("Main Camera");
    cam_go->transform().SetPosition({0, 0, -10});
    camera = cam_go->AddComponent<eng::Camera>();
    camera->orthographicSize = 2.5f;
    camera->set_aspect(2);  // half width 5
    shooting = eng::GameObject::Create("player")->AddComponent<Shooting>();
    background = eng::GameObject::Create("background")->AddComponent<ParallaxBackground>();
    background->Cam = camera;
    background->ActionCamera = cam_go;
  }

  // A plane of `tiles` empty tiles spaced `spacing` apart.
  template <class Plane = ParallaxPlaneBase>
  Plane* AddPlane(float factor, int tiles, float spacing = 10) {
    // The plane's own object doubles as its tile group, so GroupX and GroupY read the position of
    // the whole row.
    auto* go = eng::GameObject::Create("plane");
    auto* plane = go->AddComponent<Plane>();
    plane->parallaxFactor = factor;
    plane->TileSpacing = spacing;
    plane->BackgroundGroup = go;
    for (int i = 0; i < tiles; ++i)
      plane->Tiles.push_back(eng::GameObject::Create("tile", &go->transform()));
    return plane;
  }

  void ScrollTo(float x) {
    // The position is absolute. MovePlanes works out the advance from the last one it saw.
    shooting->CamPosX = x;
    background->MovePlanes();
  }

  static float GroupX(const ParallaxPlaneBase& p) {
    return p.BackgroundGroup->transform().position().x;
  }
  static float GroupY(const ParallaxPlaneBase& p) {
    return p.BackgroundGroup->transform().position().y;
  }
  static float TileLocalX(const ParallaxPlaneBase& p, int i) {
    return p.Tiles[i]->transform().localPosition().x;
  }

  eng::Camera* camera = nullptr;
  Shooting* shooting = nullptr;
  ParallaxBackground* background = nullptr;
};

TEST_F(ParallaxTest, LeftmostTileWrapsHalfATileBeyondTheLeftEdge) {
  ParallaxPlaneBase* field = AddPlane(1, 3);
  background->MovingPlanes = {field};
  background->Init();
  // Init spaces the tiles: 2 x 10 = 20 for the third.
  ASSERT_FLOAT_EQ(TileLocalX(*field, 2), 20);

  // The left bound is 0 - 5 - 0.5 x 10 = -10: tile 0 (at -scroll) wraps once past it.
  ScrollTo(9.9f);
  EXPECT_FLOAT_EQ(TileLocalX(*field, 0), 0);
  ScrollTo(10.1f);
  // The group is at -10.1, past the bound of -10, so tile 0 moves by the row's full length, 3 x
  // 10, and tile 1 becomes the leftmost.
  EXPECT_FLOAT_EQ(TileLocalX(*field, 0), 30);
  EXPECT_EQ(field->LeftmostTile, 1);
  EXPECT_FLOAT_EQ(field->LeftBound, -10);

  ScrollTo(20.1f);
  EXPECT_FLOAT_EQ(TileLocalX(*field, 1), 40);
  ScrollTo(30.1f);
  EXPECT_FLOAT_EQ(TileLocalX(*field, 2), 50);
  EXPECT_EQ(field->LeftmostTile, 0);  // back to the first tile, now at the right end

  // One advance past several bounds wraps a single tile.
  ScrollTo(70);
  // At scroll 70 the tiles stand at -40, -30 and -20, all past the bound, yet only tile 0 moves,
  // from 30 to 60. A scroll source must therefore advance in small steps to keep the row filled.
  EXPECT_FLOAT_EQ(TileLocalX(*field, 0), 60);
  EXPECT_EQ(field->LeftmostTile, 1);
  EXPECT_FLOAT_EQ(TileLocalX(*field, 1), 40);
}

TEST_F(ParallaxTest, EachPlaneMovesByItsFactorAndHoldsItsHeight) {
  struct Case {
    float factor, expected_x, expected_y;
  };
  // Reference factor 1, scroll 4, y_max_shift 2, Offset.y 1, camera y 0.
  const Case cases[] = {{1, -4, 1}, {0.5f, -2, 2}, {0, 0, 3}};
  for (const Case& c : cases) {
    ParallaxPlaneBase* plane = AddPlane(c.factor, 3);
    plane->y_max_shift = 2;
    plane->Offset = {0, 1};
    // The second plane has no tiles, so Init and MovePlanes must also cope with an empty row.
    background->MovingPlanes = {plane, AddPlane(1, 0)};
    background->Init();
    ScrollTo(4);
    EXPECT_FLOAT_EQ(GroupX(*plane), c.expected_x) << "factor " << c.factor;
    EXPECT_FLOAT_EQ(GroupY(*plane), c.expected_y) << "factor " << c.factor;
    // Init starts counting from the current scroll, so it goes back to 0 for the next row's scroll
    // of 4 to be an advance of 4.
    ScrollTo(0);
  }
}

TEST_F(ParallaxTest, AScrollJumpingBackMovesNoPlaneAndRestartsFromThere) {
  ParallaxPlaneBase* field = AddPlane(1, 3);
  ParallaxPlaneBase* hills = AddPlane(0.25f, 3);
  background->StaticPlanes = {hills};
  background->MovingPlanes = {field};
  background->Init();
  ScrollTo(6);
  ASSERT_FLOAT_EQ(GroupX(*field), -6);

  ScrollTo(0);  // the shot cycle's reset between reloads
  EXPECT_FLOAT_EQ(GroupX(*field), -6);
  // Static planes scroll with their factor too: 6 x 0.25 = 1.5.
  EXPECT_FLOAT_EQ(GroupX(*hills), -1.5f);
  EXPECT_FLOAT_EQ(background->LastCamPos, 0);

  ScrollTo(2);  // the next reload's progress counts from 0
  // The advance is 2 - 0, added to where the plane stopped: -6 - 2 = -8, and for the hills -1.5 -
  // 0.5 = -2.
  EXPECT_FLOAT_EQ(GroupX(*field), -8);
  EXPECT_FLOAT_EQ(GroupX(*hills), -2);
}

TEST_F(ParallaxTest, InitReturnsEveryPlaneToItsStartingRow) {
  ParallaxPlaneBase* field = AddPlane(1, 3);
  field->Offset = {0.5f, -3};
  background->MovingPlanes = {field};
  camera->transform().SetPosition({1, 2, -10});
  background->Init();
  // A plane starts at the camera's position plus its offset: 1 + 0.5 across and 2 - 3 = -1 up.
  EXPECT_FLOAT_EQ(GroupX(*field), 1.5f);
  EXPECT_FLOAT_EQ(GroupY(*field), -1);
  EXPECT_FLOAT_EQ(background->LastCamPos, 0);  // the scroll position, not the camera's x

  // One advance wraps at most one tile, so the scroll moves in steps of 0.5 instead of a single
  // jump.
  for (float x = 0; x < 40; x += 0.5f) ScrollTo(x);
  // Without a displaced row, the second Init would have nothing to put back and the checks below
  // would prove nothing.
  ASSERT_NE(field->LeftmostTile, 0);

  shooting->CamPosX = 0;
  background->Init();
  EXPECT_EQ(field->LeftmostTile, 0);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(TileLocalX(*field, i), 10.f * i);
  EXPECT_FLOAT_EQ(GroupX(*field), 1.5f);
}

TEST_F(ParallaxTest, MissingScrollSourceOrCameraLeavesThePlanesStill) {
  ParallaxPlaneBase* field = AddPlane(1, 3);
  background->MovingPlanes = {field};
  background->Init();
  // The source disappears after Init, so MovePlanes has to check for it on each call.
  eng::DestroyImmediate(shooting->gameObject());
  background->MovePlanes();
  EXPECT_FLOAT_EQ(GroupX(*field), 0);

  background->Cam.reset();
  // Both camera references are emptied, so Init has neither to position the planes by.
  background->ActionCamera.reset();
  background->Init();  // logs, lays the planes out at the origin
  EXPECT_FLOAT_EQ(GroupX(*field), 0);
  EXPECT_EQ(Logged(eng::log::Level::Warning, "no camera"), 1);
}

TEST_F(ParallaxTest, BindNamesTheRequiredReferencesLeftEmpty) {
  using Wiring = ParallaxBackground::Wiring;
  const Wiring full{.camera = camera,
                    .action_camera = camera->gameObject(),
                    .moving_planes = {AddPlane(1, 1)},
                    .static_planes = {AddPlane(0, 1)}};
  const test::UnwiredCase<Wiring> cases[] = {
      {[](Wiring&) {}, nullptr},
      {[](Wiring& w) {
         // The action camera and the static planes are optional, so leaving both out gives no
         // line.
         w.action_camera = nullptr;
         w.static_planes.clear();
       },
       nullptr},
      {[](Wiring& w) { w.moving_planes.clear(); }, "ParallaxBackground: not wired: moving_planes"},
      {[](Wiring& w) { w = {}; }, "ParallaxBackground: not wired: camera, moving_planes"},
  };
  test::ExpectBindReports(*background, full, cases, lines);
}

class ParallaxPlaneTest : public ParallaxTest {
 protected:
  const eng::Sprite* Picture(const char* name, int width) {
    // The picture is made in memory. At 10 pixels per unit, a width of 100 gives a tile 10 units
    // wide.
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                            std::to_string(width) +
                            "\" height=\"10\"><rect width=\"100%\" height=\"100%\"/></svg>";
    return eng::Sprites::FromMemory(name, svg, {10});
  }
  ParallaxPlane* PictureRow(std::vector<const eng::Sprite*> sprites) {
    // Spacing starts at 0, so a usable value afterwards must have come from Init.
    ParallaxPlane* plane = AddPlane<ParallaxPlane>(1, 3, 0);
    plane->Sprites = std::move(sprites);
    for (auto& tile : plane->Tiles) {
      auto* r = tile->AddComponent<eng::SpriteRenderer>();
      // Tiles begin with the last picture, so seeing the first one later shows that Init set it.
      r->sprite = plane->Sprites.back();
      plane->TileRenderers.push_back(r);
    }
    return plane;
  }
};

TEST_F(ParallaxPlaneTest, SpacingComesFromTheTileWidthAndTheFirstPictureShows) {
  ParallaxPlane* plane = PictureRow({Picture("a", 100), Picture("b", 100)});
  plane->Tiles[0]->transform().SetLocalScale({2, 2, 1});  // the width is taken unscaled
  background->MovingPlanes = {plane};
  background->Init();
  // Tiles overlap by 0.1, which gives 9.9. Using the scaled width of tile 0 would give 19.9.
  EXPECT_FLOAT_EQ(plane->TileSpacing, 10 - 0.1f);
  for (auto& r : plane->TileRenderers) EXPECT_EQ(r->sprite, plane->Sprites[0]);
}

TEST_F(ParallaxPlaneTest, PicturesChangeOnlyNearMultiplesOfTheInterval) {
  ParallaxPlane* plane = PictureRow({Picture("a", 100), Picture("b", 100)});
  // An index outside the two pictures, so it shows whether SpriteChange made a choice at all.
  constexpr int kUnset = 7;
  // None of these triggers a change: 0 and -30 are multiples but not positive, 29.99 falls just
  // short, and 30.02 is already too far past.
  for (float x : {0.f, 29.99f, 30.02f, 45.f, -30.f}) {
    plane->ActiveSprite = kUnset;
    plane->SpriteChange(x);
    EXPECT_EQ(plane->ActiveSprite, kUnset) << x;
  }
  for (float x : {30.f, 60.005f}) {
    plane->ActiveSprite = kUnset;
    plane->SpriteChange(x);
    // Either picture may be chosen, so only the range is checked.
    EXPECT_LT(plane->ActiveSprite, 2) << x;
  }
}

TEST_F(ParallaxPlaneTest, AWrappedTileShowsTheActivePicture) {
  ParallaxPlane* plane = PictureRow({Picture("a", 100), Picture("b", 100)});
  background->MovingPlanes = {plane};
  background->Init();
  plane->ActiveSprite = 1;
  // The bound is -9.95. Tile 0 stands at -15 and wraps, while tile 1, at 9.9 - 15 = -5.1, stays
  // and keeps the first picture.
  ScrollTo(15);  // tile 0 passes the left bound of -5 - 0.5 x 9.9
  EXPECT_EQ(plane->LeftmostTile, 1);
  EXPECT_EQ(plane->TileRenderers[0]->sprite, plane->Sprites[1]);
  EXPECT_EQ(plane->TileRenderers[1]->sprite, plane->Sprites[0]);
}

}  // namespace
