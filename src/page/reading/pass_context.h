// What the passes of a page's reading share: the template set, the
// settings, the run's worker threads that recognise frames, and the tally
// of template fits the page cost.
#pragma once

#include <cstddef>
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
    size_t* fits = nullptr;  // template fits made, added to by every recognition
};

// Each frame recognised with the page's templates, every template's outcome
// let go but the best's energy (release_templates): a page's records then
// cost a few kilobytes a character, not one outcome per template. With
// settings.classes, a shape class of the frames (shape_classes.h) is fitted
// once, at its leader, and every member takes its outcome.
// places: each frame's place on its line, for the glyph screen (none:
// unknown). Frames of one shape class but of places apart (a lowercase o
// and a capital O framed alike) are fitted apart.
std::vector<CharRecognition> recognise(const PassContext& ctx,
                                       std::span<const Bitmap* const> frames,
                                       std::span<const ScreenPlace> places = {});

// The same with another template set, every outcome kept unless release.
std::vector<CharRecognition> recognise(const PassContext& ctx, const PageTemplates& set,
                                       std::span<const Bitmap* const> frames, bool release,
                                       std::span<const ScreenPlace> places = {});

}  // namespace match
