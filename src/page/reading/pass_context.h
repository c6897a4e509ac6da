// What the passes of a page's reading share: the template set, the
// settings, and the run's worker threads that recognise frames.
#pragma once

#include <span>
#include <vector>

#include "image/raster.h"
#include "page/characters/char_recognition.h"
#include "page/characters/page_templates.h"
#include "page/reading/reader_settings.h"
#include "platform/worker_pool.h"

namespace match {

struct PassContext {
    const PageTemplates& templates;
    const ReaderSettings& settings;
    WorkerPool& pool;
};

// Each frame recognised, every template's outcome let go but the best's
// energy (release_templates): a page's records then cost a few kilobytes a
// character, not one outcome per template.
inline std::vector<CharRecognition> recognise(const PassContext& ctx,
                                              std::span<const Bitmap* const> frames) {
    return recognise_frames(frames, ctx.templates, ctx.settings.weights, ctx.pool, true);
}

}  // namespace match
