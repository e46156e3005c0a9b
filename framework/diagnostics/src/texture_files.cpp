/*
 * Turns PNG or JPEG bytes into textures and sprites, and textures back into encoded bytes. Loading
 * runs in layers: TryLoadIconFor finds a path, TryLoadSprite makes the sprite, TryLoad reads the
 * file and Create decodes it. CacheLikeIconFor writes a PNG to the same path that TryLoadIconFor
 * reads. Failures come back as false, an empty optional or an empty string.
 */
#include "framework/diagnostics/texture_files.h"

#include <SDL_image.h>

#include <filesystem>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/render/sprite.h"
#include "framework/core/catched_exception.h"
#include "framework/core/const_settings.h"

namespace Tesk {
namespace {

// The text is wrapped in an exception because that is the form the logger is given.
void LogFailure(const std::string& why, std::string_view tag) {
  CatchedException::Log(tag, std::make_exception_ptr(std::runtime_error(why)));
}

// An SDL stream that appends what is written to a string.
SDL_RWops* StringWriter(std::string* out) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  // The stream only borrows the string, which must outlive it. It travels in data1 because SDL
  // takes plain function pointers, which cannot capture.
  rw->hidden.unknown.data1 = out;
  rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
  // Answers only the question of where the stream stands. Data is only appended, so the current
  // position and the end are both the string's length; real moves fail with -1.
  rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
    auto* text = static_cast<std::string*>(self->hidden.unknown.data1);
    if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END))
      return Sint64(text->size());
    return -1;
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t n) -> size_t {
    static_cast<std::string*>(self->hidden.unknown.data1)
        ->append(static_cast<const char*>(data), size * n);
    // SDL expects the number of items, not of bytes.
    return n;
  };
  rw->close = [](SDL_RWops* self) -> int {
    SDL_FreeRW(self);
    return 0;
  };
  return rw;
}

}  // namespace

std::optional<Texture2D> Texture2DUtils::Create(std::string_view data, TextureFormat format,
                                                int max_side, std::string* error) {
  auto fail = [error](std::string why) -> std::optional<Texture2D> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  int w = 0, h = 0;
  // The size is taken from the header, so an image over the limit is refused before memory is
  // spent on its pixels. A side equal to max_side still passes.
  if (!eng::EncodedImageSize(data, &w, &h)) return fail("not a PNG or JPEG image");
  if (w > max_side || h > max_side)
    return fail("the image is too large: " + std::to_string(w) + "x" + std::to_string(h));
  eng::DecodedImage image = eng::DecodeImage(data, false, 1);
  if (!image.pixels) return fail(image.error);
  Texture2D texture{std::move(image.pixels), format};
  if (format == TextureFormat::RGB24) {
    // The conversion makes a new surface while the old one is still alive; reset then takes the
    // new one and releases the old.
    texture.pixels.reset(SDL_ConvertSurfaceFormat(texture.pixels.get(), SDL_PIXELFORMAT_RGB24, 0));
    if (!texture.pixels) return fail(SDL_GetError());
  }
  return texture;
}

bool Texture2DUtils::TryLoad(const std::string& path, Texture2D* texture, TextureFormat,
                             int max_side) {
  if (!eng::Files::Exists(path)) return false;
  std::string why;
  std::optional<std::string> bytes = eng::Files::Read(path, eng::ReadLimits::kImage, &why);
  if (!bytes) {
    LogFailure(path + ": " + why, "Read texture");
    return false;
  }
  std::optional<Texture2D> made = Create(*bytes, TextureFormat::RGBA32, max_side, &why);
  if (!made) return false;
  *texture = std::move(*made);
  return true;
}

// An existing file that fails to load for whatever reason, a side over max_side included, is
// deleted. The path must therefore be one that can be spared, such as a cached copy. A missing
// file just returns false.
bool Texture2DUtils::TryLoadSprite(const std::string& path, const eng::Sprite** sprite,
                                   int max_side) {
  if (!eng::Files::Exists(path)) return false;
  Texture2D texture;
  if (TryLoad(path, &texture, TextureFormat::RGBA32, max_side)) {
    // The sprite is named after the file without folder or extension, so "icons/cat.png" gives
    // "cat", and it takes over the pixels.
    eng::SpriteOptions options;
    options.pivot = {0.5f, 0.5f};
    *sprite = eng::Sprites::FromPixels(std::filesystem::path(path).stem().string(),
                                       std::move(texture.pixels), options);
    return true;
  }
  eng::log::Error("Can't read content at " + path);
  if (!eng::Files::Delete(path)) LogFailure("cannot delete " + path, "Delete corrupted cache");
  return false;
}

std::string Texture2DUtils::EncodeToPNG(const Texture2D& texture) {
  std::string out;
  if (!texture.pixels) return out;
  // The 1 has SDL_image close the stream, which frees it through the close function above. Bytes
  // written before a failure are dropped, so an empty string means that nothing usable was made.
  if (IMG_SavePNG_RW(texture.pixels.get(), StringWriter(&out), 1) != 0) out.clear();
  return out;
}

std::string Texture2DUtils::EncodeToJPG(const Texture2D& texture, int quality) {
  std::string out;
  if (!texture.pixels) return out;
  if (IMG_SaveJPG_RW(texture.pixels.get(), StringWriter(&out), 1, quality) != 0) out.clear();
  return out;
}

bool Texture2DUtils::CacheLikeIconFor(std::string_view alias, const Texture2D& icon) {
  std::optional<std::string> path = ConstSettings::GetStorageIconPath(alias);
  std::string png = EncodeToPNG(icon);
  if (path && !png.empty() && eng::Files::Write(*path, png)) return true;
  // An icon that could not be encoded is reported as a failed write too, as long as it has a path.
  LogFailure(path ? "cannot write " + *path : "no icon path for '" + std::string(alias) + "'",
             "Save Icon.");
  return false;
}

bool Texture2DUtils::TryLoadIconFor(std::string_view alias, const eng::Sprite** sprite) {
  std::optional<std::string> path = ConstSettings::GetStorageIconPath(alias);
  // A damaged icon is deleted on the first try, so the next call finds no file and returns false
  // without logging.
  return path && TryLoadSprite(*path, sprite, kMaxIconSide);
}

}  // namespace Tesk
