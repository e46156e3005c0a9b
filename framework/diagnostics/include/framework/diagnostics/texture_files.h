// Image files read and written as textures and sprites: the cache of promotional icons in
// the data folder's "TeskPromo" folder. Sizes are read from an image's header and checked
// before any pixel is decoded, so a huge file costs neither the memory nor the time.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/render/image_decoder.h"

namespace eng {
class Sprite;
}

namespace Tesk {

enum class TextureFormat { RGBA32, RGB24 };

struct Texture2D {
  eng::SurfacePtr pixels;  // in `format`
  TextureFormat format = TextureFormat::RGBA32;
  int width() const { return pixels ? pixels->w : 0; }
  int height() const { return pixels ? pixels->h : 0; }
};

class Texture2DUtils {
 public:
  // Pixels a side, at most, of a cached icon: store icons are 512.
  static constexpr int kMaxIconSide = 1024;

  // A texture of `format` from PNG or JPEG bytes; none when they are no image or an image
  // with a side past `max_side`, and then `error`, when given, says why.
  static std::optional<Texture2D> Create(std::string_view data, TextureFormat format,
                                         int max_side = eng::kMaxImageSide,
                                         std::string* error = nullptr);
  // The file at `path` as RGBA32 (`format` is not used); false when it is missing or no image.
  // A file that exists and cannot be read is logged with "Read texture".
  static bool TryLoad(const std::string& path, Texture2D* texture,
                      TextureFormat format = TextureFormat::RGBA32,
                      int max_side = eng::kMaxImageSide);
  // A sprite of the whole image with its pivot at the centre. A file that exists but does not
  // load is logged and deleted, so the next attempt finds it missing.
  static bool TryLoadSprite(const std::string& path, const eng::Sprite** sprite,
                            int max_side = eng::kMaxImageSide);
  // The encoded bytes; empty when the texture has no pixels or cannot be encoded.
  static std::string EncodeToPNG(const Texture2D& texture);
  static std::string EncodeToJPG(const Texture2D& texture, int quality = 90);

  // The icon of `alias` written to, or read from, its file in the icon folder
  // (ConstSettings::GetStorageIconPath).
  static bool CacheLikeIconFor(std::string_view alias, const Texture2D& icon);
  static bool TryLoadIconFor(std::string_view alias, const eng::Sprite** sprite);
};

}  // namespace Tesk
