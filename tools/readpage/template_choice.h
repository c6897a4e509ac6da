// The template set a page is read with: a support file, the characters of
// its records (from its character list SUPPORT.chars when there is one, else
// the default 62 characters 0-9A-Za-z in that order) and the library the
// recognition reads. NAME is a path, or the name of a bundled set ("mixed"
// for data/mixed.support).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "recognition/frame_ranker.h"
#include "recognition/template_library.h"

namespace match {

struct PageTemplates {
    std::string path;
    std::vector<char32_t> chars;  // record k is chars[k]
    std::unique_ptr<TemplateLibrary> library;
    std::optional<FrameRanker> ranker;  // the learned ranking; none: the weighted places
};

// A page set may repeat a character (templates from several fonts) and so
// hold more templates than the programs; the limit keeps the ranking's
// place sums within 16 bits.
inline constexpr int kMaxPageTemplates = 1000;

// The bundled set used when none is named: five templates of each character
// (mixed.support's and four more fonts'), ranked by its own model.
inline constexpr const char* kDefaultTemplates = "page";

// The model a bundled set is ranked by when none is named; none for a set
// not listed.
std::string bundled_ranker(const std::string& name);

// Throws std::runtime_error naming the file and the reason. ranker: a model
// file, "none" for the weighted places, or empty for the default (a bundled
// set's model, else none).
PageTemplates load_template_set(const std::string& name, const std::string& data_dir,
                                const std::string& ranker = "none");

}  // namespace match
