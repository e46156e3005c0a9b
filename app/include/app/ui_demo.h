// The UI demonstration: a canvas with texts in several scripts, a button, a toggle, a
// scrolling list and input fields, under `parent`.
#pragma once

namespace eng {
class Transform;
}

namespace app {

void BuildUiDemo(eng::Transform* parent);

}  // namespace app
