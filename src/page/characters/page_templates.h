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

#include "page/characters/characters_params.h"
#include "recognition/frame_ranker.h"
#include "recognition/template_library.h"

namespace match {

// A cheaper first reading that spares most of a large set's fits: a frame
// is read with the set's first `templates` (a set of their own, ranked by
// their own model); where that reading is sure (its best character's
// probability at least `sure`) only the set's other templates of its `top`
// most probable characters are fitted besides, else all of them; and so are
// they when the set's own model, over the fits made, gives its best
// character less than `doubt`. Each fit is the one the whole set gives, so
// an unsure frame reads as without a first reading.
// With unsure_top above 0, an unsure first reading has only the other
// templates of the `unsure_top` characters likeliest by char_prefilter.h
// fitted; with doubt_top above 0, a doubted frame only those of the
// `doubt_top` likeliest. With either, the set's model ranks a frame whose
// fits were spared with stand-ins for the spared templates (their
// character's best fit) rather than without them.
struct FirstReading {
    size_t templates = 0;
    FrameRanker ranker;
    double sure = 0.0;
    double doubt = 0.0;
    size_t top = 0;
    size_t unsure_top = 0;
    size_t doubt_top = 0;
    bool stand_ins = false;
    std::vector<TemplateShape> shapes;  // of the whole set's templates, for the prefilter
};

struct PageTemplates {
    std::string path;
    std::vector<char32_t> chars;  // record k is chars[k]
    std::unique_ptr<TemplateLibrary> library;
    std::optional<FrameRanker> ranker;  // the learned ranking; none: the weighted places
    std::optional<FirstReading> first;  // none: every template fitted for every frame
};

// Its defaults, kSureReading, kSureCharacters and kDoubtedReading, and the
// limit of a set's templates, kMaxPageTemplates, are in
// characters_params.h.

// The bundled set used when none is named: five templates of each character
// (mixed.support's and four more fonts'), ranked by its own model.
inline constexpr const char* kDefaultTemplates = "page";

// The model a bundled set is ranked by when none is named; none for a set
// not listed.
std::string bundled_ranker(const std::string& name);

// The support file the set of that name is read from; throws
// std::runtime_error naming it when there is none.
std::string template_set_path(const std::string& name, const std::string& data_dir);
// The model it is ranked by: ranker when given, else its bundled model
// (data_dir/...), else "none".
std::string template_set_model(const std::string& name, const std::string& data_dir,
                               const std::string& ranker);

// Throws std::runtime_error naming the file and the reason. ranker: a model
// file, "none" for the weighted places, or empty for the default (a bundled
// set's model, else none).
PageTemplates load_template_set(const std::string& name, const std::string& data_dir,
                                const std::string& ranker = "none");

// The bundled set whose support file begins the named one's, read first;
// empty for a set without one.
std::string bundled_first_reading(const std::string& name);

// Gives set the first reading of the bundled set `first` (data_dir/first
// .support, ranked by its bundled model). Throws std::runtime_error when
// that set is not the beginning of set's support file byte for byte, or
// when sure or doubt is not a probability in [0, 1].
struct Prefilter {
    size_t unsure_top = 0, doubt_top = 0;  // 0, 0: none
};
void add_first_reading(PageTemplates& set, const std::string& first, const std::string& data_dir,
                       double sure, double doubt, size_t top, Prefilter prefilter = {});

}  // namespace match
