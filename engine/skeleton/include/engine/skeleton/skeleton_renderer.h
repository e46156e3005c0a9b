// Draws a posed skeleton at its object's transform: each slot's sprite attachment through the
// sprite batch, back to front, tinted by the renderer's, the skeleton's and the slot's
// colours. It sorts with the sprites by its sorting layer and order. Mirror the character
// with skeleton().scaleX = -1.
#pragma once

#include <memory>

#include "engine/core/math.h"
#include "engine/render/renderer.h"
#include "engine/skeleton/skeleton.h"

namespace eng {

class SkeletonRenderer : public Renderer {
 public:
  SkeletonRenderer();
  ~SkeletonRenderer() override;

  // Shows a new skeleton made from `data`, in its setup pose.
  virtual void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
  Skeleton& skeleton() { return *skeleton_; }
  const Skeleton& skeleton() const { return *skeleton_; }

  Color color = Color::White();

  // A point in a bone's space (skeleton units) in world units.
  Vec3 BoneToWorld(const Bone& bone, Vec2 local = {}) const;

  Bounds bounds() const override;
  void Draw(DrawContext& context) const override;

 protected:
  std::unique_ptr<Skeleton> skeleton_;

 private:
  // The skeleton's space (skeleton units) to world units.
  Transform::Matrix SkeletonToWorld() const;
};

}  // namespace eng
