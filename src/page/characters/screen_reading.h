// How the page reader uses the glyph screen (glyph_screen.h): which of the
// set's characters a frame is fitted with, from the screen's probabilities
// (its few best where it is sure, its likeliest until they hold most of its
// probability where it is not, none where it doubts and the first reading
// chooses instead), and a character's probability in its reading, the
// ranking's weighed with the screen's (a log-linear product made to sum to
// one again). The bounds are in characters_params.h.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "page/characters/characters_params.h"
#include "page/characters/glyph_screen.h"
#include "recognition/frame_outcome.h"

namespace match {

struct ScreenSettings {
    double sure = kScreenSure.value;
    size_t sure_characters = kScreenSureCharacters.value;
    double mass = kScreenMass.value;
    size_t most = kScreenMost.value;
    double doubt = kScreenDoubt.value;
    double weight = kScreenWeight.value;
};

// The screen as a template set uses it: class_of[t], the screen's class of
// template t's character (-1 where the screen has none).
struct ScreenUse {
    GlyphScreen net;
    ScreenSettings settings;
    std::vector<int> class_of;
    size_t not_one = 0;  // the class of "not one character"
};

// Throws std::runtime_error as read_glyph_screen does, or when a setting is
// out of its range.
ScreenUse screen_use(const std::string& path, std::span<const char32_t> chars,
                     const ScreenSettings& settings);

// The characters to fit all templates of, best first; none where the screen
// doubts (its best character below settings.doubt).
std::optional<std::vector<char32_t>> screened_characters(const ScreenUse& use,
                                                         std::span<const float> probabilities,
                                                         std::span<const char32_t> chars);

// The outcome's candidates (one template per character) reordered by their
// probabilities times the screen's to the power settings.weight, made to
// sum to one again; a weight of 0 leaves them as they are.
void weigh_by_screen(const ScreenUse& use, std::span<const float> probabilities,
                     FrameOutcome& outcome);

// The screen's probability that the frame is not one character (a piece of
// one, or two run together); -1 where it was not screened.
float not_one_character(const ScreenUse& use, std::span<const float> probabilities);

}  // namespace match
