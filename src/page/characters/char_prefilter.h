// Which characters of a large template set a frame is worth fitting with
// all of their templates, before those fits: the first reading's
// probability of each character, weighed with how far the frame's ink
// lies from the character's nearest template before any fit (the shape
// distances of the ranking's features, cheap for every template). Where
// the first reading is unsure the right character is often second or
// third by its probability, and rarely far off in shape.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "page/characters/characters_params.h"
#include "recognition/frame_outcome.h"
#include "recognition/ranking_features.h"

namespace match {

// Each character's shape distance to the frame: the least, over its
// templates, of the mean distance of the frame's samples from the
// template's points and back. chars[t] is template t's character; the
// result is per template too (each carries its character's distance).
std::vector<double> shape_distances(const FrameFacts& frame, std::span<const TemplateShape> shapes,
                                    std::span<const char32_t> chars);

// The k likeliest characters, best first: by the first reading's
// probabilities (head: candidates and probabilities of its characters,
// any order; a character it does not list counts as improbable) less
// kShapeNats per unit of shape distance; ties go to the character of the
// lower template. distance: shape_distances() of the whole set.
std::vector<char32_t> likely_characters(const FrameOutcome& head, std::span<const double> distance,
                                        std::span<const char32_t> chars, size_t k);

}  // namespace match
