// Loading indicators on the curtain, driven by the scene loader's progress: a fill image, a
// percentage text and a bar growing from the left.
#pragma once

#include "engine/core/game_object.h"
#include "framework/scenes/scene_loader_base.h"

namespace eng {
class Image;
class RectTransform;
class Text;
}  // namespace eng

namespace Tesk::SceneManagement {

class LoadingIndicator final : public eng::Component {
 public:
  eng::Image* indicator = nullptr;  // the image of the same object, filled

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnProgress(float progress);
};

class LoadingPercent final : public eng::Component {
 public:
  eng::Text* percent_field = nullptr;  // the text of the same object

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnProgress(float progress);
};

class LoadingProgressRect final : public eng::Component {
 public:
  eng::RectTransform* rect = nullptr;  // its own rectangle

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnProgress(float progress);
};

}  // namespace Tesk::SceneManagement
