// Templates: named factories that build an object tree, cloned under a parent on demand.
// They stand for the prefabs and resources other code loads by name or path.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace eng {

class GameObject;
class Transform;

namespace Templates {
// The factory builds the tree under `parent` (null: a scene root) and returns its root.
using Factory = std::function<GameObject*(Transform* parent)>;

void Register(std::string_view name, Factory factory);
bool Exists(std::string_view name);
// A new copy of the template, or null (with a log line) when no template has that name.
GameObject* Instantiate(std::string_view name, Transform* parent = nullptr);
}  // namespace Templates

}  // namespace eng
