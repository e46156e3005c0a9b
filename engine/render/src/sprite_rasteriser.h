// Rasterises SVG sprite art off the main thread, so that loading a scene's sprites costs
// little and their first draw seldom waits. A job is queued when its sprite loads and is
// done by whichever comes first: a background worker, or the sprite's first draw; a draw that
// waits for a worker draws the jobs queued next meanwhile. One worker fewer than the cores
// the process may run on (at most four). Rasters at the sizes sprites are drawn at are made
// by the workers alone.
#pragma once

#include <memory>
#include <string>

#include "engine/render/image_decoder.h"

namespace eng {

struct SvgRasterJob;

namespace SpriteRasteriser {

// Queues `svg` to be drawn at w × h pixels.
std::shared_ptr<SvgRasterJob> Queue(std::shared_ptr<const std::string> svg, int w, int h);
// The job's pixels (RGBA32, null when the art cannot be drawn): rasterised here when no
// worker has started on it, otherwise waited for. A job gives its pixels once.
SurfacePtr Take(SvgRasterJob& job);
// Whether a worker has finished the job, without waiting; its pixels go to `pixels` then.
bool TakeIfDone(SvgRasterJob& job, SurfacePtr* pixels);
// The workers started so far.
int workerCount();

}  // namespace SpriteRasteriser
}  // namespace eng
