// Recognising a page's character frames with the recognition core, on the
// run's worker threads. Every frame starts from the same
// generator state, so a character's result depends on its pixels alone:
// the same on every run, thread count and order.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "image/raster.h"
#include "page/characters/characters_params.h"
#include "page/characters/page_templates.h"
#include "platform/worker_pool.h"
#include "recognition/frame_outcome.h"
#include "state/rank_tables.h"

namespace match {

struct CharRecognition {
    bool fitted = false;         // some template passed the density test and was scored
    FrameOutcome outcome;        // every template's energies
    std::vector<int16_t> order;  // templates best first (empty when not fitted)
    int fits = 0;                // templates fitted (fewer than pass the density test
                                 // where a sure first reading spared them)
    // The best template's mean global energy, kept when every template's
    // outcome is let go (release_templates).
    std::optional<float> best_energy;
};

// The mean global energy of the best template (order's first): from the
// outcome while it holds every template, else as release_templates kept
// it; none when not known.
std::optional<float> best_fit_energy(const CharRecognition& r);

// Lets go of every template's outcome (the bulk of a frame's recognition,
// 44 bytes a template) but the best one's energy: the passes after
// recognition read no more of them.
void release_templates(CharRecognition& r);

// Each frame recognised; frames are handed to the pool's threads. With
// release, each frame's templates are let go as soon as it is recognised
// (release_templates), so that a page's frames never hold them all at once.
std::vector<CharRecognition> recognise_frames(std::span<const Bitmap* const> frames,
                                              const PageTemplates& set, const ItemWeights& weights,
                                              WorkerPool& pool, bool release = false);

// The same on threads of its own for this call (0: one per core).
std::vector<CharRecognition> recognise_frames(std::span<const Bitmap> frames,
                                              const PageTemplates& set, const ItemWeights& weights,
                                              int threads);

}  // namespace match
