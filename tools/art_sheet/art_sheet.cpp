// Previews our SVG art through SDL2_image's own rasteriser, the one the game uses.
//
//   art_sheet sheet FOLDER OUT.png [CELL_PX] [COLUMNS]
//     every .svg of FOLDER (sorted by name), fitted into square cells on a
//     checkerboard, no labels; the cell order is printed on stdout.
//   art_sheet scene LAYOUT.txt OUT.png
//     a composed picture. LAYOUT lines (# starts a comment):
//       canvas WIDTH_UNITS HEIGHT_UNITS PIXELS_PER_UNIT [RRGGBB]
//       FILE.svg X Y [SCALE]
//     FILE is relative to the layout file. X, Y are in art units with y up
//     from the bottom-left of the canvas; the file's SVG origin lands there.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct ViewBox {
  float x = 0, y = 0, w = 0, h = 0;
};

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The viewBox of the root element; our pivots are at its SVG origin.
bool ReadViewBox(const std::string& svg, ViewBox& box) {
  const auto at = svg.find("viewBox=\"");
  if (at == std::string::npos) return false;
  std::istringstream numbers(svg.substr(at + 9, 80));
  return static_cast<bool>(numbers >> box.x >> box.y >> box.w >> box.h) && box.w > 0 && box.h > 0;
}

// Give one side and 0 for the other: with both given, SDL_image scales by the smaller ratio
// and a rounded size leaves a transparent column or row at the far edge.
SDL_Surface* Rasterise(const std::string& svg, int width_px, int height_px) {
  SDL_RWops* src = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  SDL_Surface* loaded = IMG_LoadSizedSVG_RW(src, width_px, height_px);
  SDL_RWclose(src);
  if (loaded == nullptr) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (rgba != nullptr) SDL_SetSurfaceBlendMode(rgba, SDL_BLENDMODE_BLEND);
  return rgba;
}

SDL_Surface* NewCanvas(int w, int h) {
  SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (canvas != nullptr) SDL_SetSurfaceBlendMode(canvas, SDL_BLENDMODE_NONE);
  return canvas;
}

void Checkerboard(SDL_Surface* canvas, int square) {
  const Uint32 light = SDL_MapRGB(canvas->format, 0xcc, 0xcc, 0xcc);
  const Uint32 dark = SDL_MapRGB(canvas->format, 0x99, 0x99, 0x99);
  for (int y = 0; y < canvas->h; y += square) {
    for (int x = 0; x < canvas->w; x += square) {
      SDL_Rect r{x, y, square, square};
      SDL_FillRect(canvas, &r, ((x / square + y / square) % 2) ? dark : light);
    }
  }
}

int SaveAndReport(SDL_Surface* canvas, const std::string& out) {
  const int rc = IMG_SavePNG(canvas, out.c_str());
  if (rc != 0) std::fprintf(stderr, "cannot write %s: %s\n", out.c_str(), IMG_GetError());
  SDL_FreeSurface(canvas);
  return rc == 0 ? 0 : 1;
}

int Sheet(const fs::path& folder, const std::string& out, int cell, int columns) {
  std::error_code error;
  if (!fs::is_directory(folder, error)) {
    std::fprintf(stderr, "not a folder: %s\n", folder.c_str());
    return 1;
  }
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (entry.is_regular_file() && entry.path().extension() == ".svg") {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  if (files.empty()) {
    std::fprintf(stderr, "no .svg in %s\n", folder.c_str());
    return 1;
  }
  if (columns <= 0) columns = static_cast<int>(std::ceil(std::sqrt(double(files.size()))));
  const int rows = (static_cast<int>(files.size()) + columns - 1) / columns;
  const int gap = 4;
  SDL_Surface* canvas = NewCanvas(columns * (cell + gap) + gap, rows * (cell + gap) + gap);
  if (canvas == nullptr) return 1;
  SDL_FillRect(canvas, nullptr, SDL_MapRGB(canvas->format, 0x40, 0x40, 0x48));
  int failures = 0;
  for (size_t i = 0; i < files.size(); ++i) {
    const int cx = gap + static_cast<int>(i % columns) * (cell + gap);
    const int cy = gap + static_cast<int>(i / columns) * (cell + gap);
    SDL_Surface* square = NewCanvas(cell, cell);
    Checkerboard(square, 8);
    SDL_Rect cell_rect{cx, cy, cell, cell};
    SDL_BlitSurface(square, nullptr, canvas, &cell_rect);
    SDL_FreeSurface(square);
    const std::string svg = ReadText(files[i]);
    ViewBox box;
    SDL_Surface* art = nullptr;
    if (ReadViewBox(svg, box)) {
      const float fit = std::min(cell / box.w, cell / box.h) * 0.94f;
      art = box.w >= box.h ? Rasterise(svg, std::max(1, int(box.w * fit)), 0)
                           : Rasterise(svg, 0, std::max(1, int(box.h * fit)));
    }
    std::printf("%3zu  %s", i, files[i].filename().c_str());
    if (art == nullptr) {
      std::printf("  FAILED %s\n", IMG_GetError());
      ++failures;
      continue;
    }
    std::printf("  %dx%d units\n", int(box.w), int(box.h));
    SDL_Rect at{cx + (cell - art->w) / 2, cy + (cell - art->h) / 2, art->w, art->h};
    SDL_BlitSurface(art, nullptr, canvas, &at);
    SDL_FreeSurface(art);
  }
  const int rc = SaveAndReport(canvas, out);
  return failures > 0 ? 1 : rc;
}

int Scene(const fs::path& layout, const std::string& out) {
  std::ifstream in(layout);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", layout.c_str());
    return 1;
  }
  SDL_Surface* canvas = nullptr;
  float height_units = 0, ppu = 1;
  int failures = 0;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string first;
    if (!(words >> first) || first[0] == '#') continue;
    if (first == "canvas") {
      float width_units = 0;
      std::string colour = "87ceeb";
      words >> width_units >> height_units >> ppu >> colour;
      canvas = NewCanvas(int(width_units * ppu), int(height_units * ppu));
      if (canvas == nullptr) return 1;
      const unsigned rgb = std::stoul(colour, nullptr, 16);
      SDL_FillRect(canvas, nullptr,
                   SDL_MapRGB(canvas->format, (rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff));
      continue;
    }
    if (canvas == nullptr) {
      std::fprintf(stderr, "the canvas line must come first\n");
      return 1;
    }
    float x = 0, y = 0, scale = 1;
    words >> x >> y >> scale;
    const std::string svg = ReadText(layout.parent_path() / first);
    ViewBox box;
    SDL_Surface* art = nullptr;
    const float px = ppu * scale;
    if (ReadViewBox(svg, box)) {
      art = Rasterise(svg, std::max(1, int(std::lround(box.w * px))), 0);
    }
    if (art == nullptr) {
      std::fprintf(stderr, "FAILED %s %s\n", first.c_str(), IMG_GetError());
      ++failures;
      continue;
    }
    // The SVG origin sits at (-box.x, -box.y) inside the picture.
    SDL_Rect at{int(std::lround(x * ppu + box.x * px)),
                int(std::lround((height_units - y) * ppu + box.y * px)), art->w, art->h};
    SDL_BlitSurface(art, nullptr, canvas, &at);
    SDL_FreeSurface(art);
  }
  if (canvas == nullptr) return 1;
  const int rc = SaveAndReport(canvas, out);
  return failures > 0 ? 1 : rc;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (argc < 4 || (mode != "sheet" && mode != "scene")) {
    std::fprintf(stderr,
                 "usage: art_sheet sheet FOLDER OUT.png [CELL_PX] [COLUMNS]\n"
                 "       art_sheet scene LAYOUT.txt OUT.png\n");
    return 2;
  }
  if (IMG_Init(IMG_INIT_PNG) == 0) {
    std::fprintf(stderr, "SDL_image: %s\n", IMG_GetError());
    return 1;
  }
  int rc = 0;
  if (mode == "sheet") {
    const int cell = argc > 4 ? std::max(16, std::atoi(argv[4])) : 160;
    const int columns = argc > 5 ? std::atoi(argv[5]) : 0;
    rc = Sheet(argv[2], argv[3], cell, columns);
  } else {
    rc = Scene(argv[2], argv[3]);
  }
  IMG_Quit();
  return rc;
}
