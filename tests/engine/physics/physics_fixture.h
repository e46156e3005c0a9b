// Scene pieces for the physics tests: an engine on a 0.02 s virtual clock (one fixed step a
// frame), and balls, boxes and a recorder of contact callbacks.
#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "support/engine_fixture.h"

namespace test {

class PhysicsTest : public EngineTest {
 protected:
  static eng::GameObject* Ball(eng::Vec2 at, float radius = 0.5f, std::string_view name = "Ball") {
    auto* go = eng::GameObject::Create(name);
    go->transform().SetPosition(at);
    go->AddComponent<eng::CircleCollider2D>()->set_radius(radius);
    go->AddComponent<eng::Rigidbody2D>();
    return go;
  }
  // A static box (no Rigidbody2D).
  static eng::GameObject* Box(eng::Vec2 at, eng::Vec2 size, std::string_view name = "Box") {
    auto* go = eng::GameObject::Create(name);
    go->transform().SetPosition(at);
    go->AddComponent<eng::BoxCollider2D>()->set_size(size);
    return go;
  }
  static eng::GameObject* Ground() { return Box({0, -0.5f}, {40, 1}, "Ground"); }
  static eng::Rigidbody2D* Body(eng::GameObject* go) {
    return go->GetComponent<eng::Rigidbody2D>();
  }
};

// Remembers every contact callback its object hears, with what the other side looked like.
struct Recorder : eng::Component {
  struct Event {
    std::string what;  // "enter", "stay", "exit", "trigger enter", ...
    std::string other_tag;
    int other_layer = -1;
    bool in_fixed_step = false;
    eng::Collision2D collision;
  };
  std::vector<Event> events;

  int Count(std::string_view what) const {
    int n = 0;
    for (auto& e : events) n += e.what == what;
    return n;
  }
  void Note(const char* what, const eng::Collision2D* c, eng::Collider2D* other) {
    Event e{what, other->gameObject()->tag(), other->gameObject()->layer(),
            eng::Time::inFixedTimeStep(), c ? *c : eng::Collision2D{}};
    events.push_back(e);
  }
  void OnCollisionEnter2D(const eng::Collision2D& c) override { Note("enter", &c, c.collider); }
  void OnCollisionStay2D(const eng::Collision2D& c) override { Note("stay", &c, c.collider); }
  void OnCollisionExit2D(const eng::Collision2D& c) override { Note("exit", &c, c.collider); }
  void OnTriggerEnter2D(eng::Collider2D& o) override { Note("trigger enter", nullptr, &o); }
  void OnTriggerStay2D(eng::Collider2D& o) override { Note("trigger stay", nullptr, &o); }
  void OnTriggerExit2D(eng::Collider2D& o) override { Note("trigger exit", nullptr, &o); }
};

}  // namespace test
