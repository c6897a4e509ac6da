/*
 * Finds a template set by path or bundled name and loads it with its characters, templates and
 * optional ranking model. load_template_set resolves the path, checks the file's size, reads the
 * characters and then the records, and insists on one record per character before building the
 * library. Index k therefore means the same template in chars, in the library and to the model.
 * add_first_reading works on a set already loaded: it loads a smaller set the same way and
 * attaches it once it has proved to be the beginning of the larger one.
 */
#include "page/characters/page_templates.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

#include "input/char_names.h"
#include "input/character_list.h"
#include "input/support_file.h"
#include "state/capacities.h"

namespace match {

std::string template_set_path(const std::string& name, const std::string& data_dir) {
    namespace fs = std::filesystem;
    // The overloads with an error code do not throw, so a path that cannot be examined counts as
    // not being a file and the search goes on.
    std::error_code ec;
    // An existing file of that name wins over a bundled set: a file called mixed in the working
    // directory is taken before data/mixed.support.
    if (fs::is_regular_file(name, ec)) return name;
    const fs::path bundled = fs::path(data_dir) / (name + ".support");
    // A name with a slash is taken as a path alone and is not looked for in data_dir.
    if (name.find('/') == std::string::npos && fs::is_regular_file(bundled, ec))
        return bundled.string();
    throw std::runtime_error("templates " + name + ": no such support file (nor " +
                             bundled.string() + ")");
}

std::string template_set_model(const std::string& name, const std::string& data_dir,
                               const std::string& ranker) {
    // A given ranker is passed on as it stands, "none" included. When it is empty, "page" with
    // data_dir "data" gives data/page.model, and a name without a bundled model gives "none".
    if (!ranker.empty()) return ranker;
    const std::string bundled = bundled_ranker(name);
    return bundled.empty() ? "none" : data_dir + "/" + bundled;
}

namespace {

// The set's characters; listed: whether its list named them.
std::vector<char32_t> chars_of(const std::string& support, bool& listed) {
    // An absent list is not an error: the default characters take its place. listed keeps the two
    // cases apart, because load_template_set refuses surplus templates just when a list was given.
    auto list = read_character_list(character_list_path(support));
    listed = list.has_value();
    return list ? std::move(*list) : decode_utf8(kDefaultChars);
}

// The most bytes a set's support file holds: kMaxPageTemplates records of
// a count word and at most kMaxSupport points of two words.
constexpr int64_t kMaxSupportBytes = int64_t{kMaxPageTemplates.value} * (1 + 2 * kMaxSupport) * 2;

void check_support_size(const std::string& path) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    // If the size cannot be had, the check is passed over and the fopen in load_template_set is
    // left to report a file that cannot be opened.
    if (!ec && size > uintmax_t(kMaxSupportBytes))
        throw std::runtime_error(
            "templates " + path + ": " + std::to_string(size) + " bytes, more than the limit of " +
            std::to_string(kMaxSupportBytes) + " (" + std::to_string(kMaxPageTemplates.value) +
            " templates of " + std::to_string(kMaxSupport) + " points)");
}

// The records the file holds, up to one past the limit.
size_t records_held(const std::vector<TemplateRecord>& records) {
    // The first record with a negative count ends the run; a count of 0 is still a record.
    size_t n = 0;
    while (n < records.size() && records[n].count >= 0) ++n;
    return n;
}

std::vector<char> file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read templates " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct FileCloser {
    // unique_ptr does not call its deleter on a null pointer, so a failed fopen does not reach
    // fclose.
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

std::string bundled_ranker(const std::string& name) {
    // The match is on the name alone: the same set given by its path has no bundled model. The
    // result is a file name, to which template_set_model adds data_dir.
    if (name == kDefaultTemplates) return "page.model";
    if (name == "mixed") return "sqmatch.model";
    return {};
}

std::string bundled_first_reading(const std::string& name) {
    return name == kDefaultTemplates ? "mixed" : std::string();
}

PageTemplates load_template_set(const std::string& name, const std::string& data_dir,
                                const std::string& ranker) {
    PageTemplates set;
    set.path = template_set_path(name, data_dir);
    // Comes before the file is read, so that an oversized one is refused without loading it.
    check_support_size(set.path);
    bool listed = false;
    set.chars = chars_of(set.path, listed);
    if (set.chars.size() > size_t(kMaxPageTemplates.value)) {
        throw std::runtime_error("templates " + set.path + " name " +
                                 std::to_string(set.chars.size()) + " templates; the limit is " +
                                 std::to_string(kMaxPageTemplates.value));
    }
    std::unique_ptr<std::FILE, FileCloser> f(std::fopen(set.path.c_str(), "rb"));
    if (!f) throw std::runtime_error("cannot open templates " + set.path);
    // One more record than the limit is asked for, so that a file over the limit can be told from
    // one exactly at it.
    std::vector<TemplateRecord> records =
        read_support_records(f.get(), kMaxPageTemplates.value + 1);
    // A list that names fewer characters than the file holds templates
    // would read only its first ones: refused, as the frame programs do.
    if (const size_t held = records_held(records); listed && held > set.chars.size()) {
        // A held count past the limit shows just that there are more, not how many, hence the
        // "more than" in the message.
        throw std::runtime_error(character_list_path(set.path) + " names " +
                                 std::to_string(set.chars.size()) + " templates; the run reads " +
                                 (held > size_t(kMaxPageTemplates.value)
                                      ? "more than " + std::to_string(kMaxPageTemplates.value)
                                      : std::to_string(held)));
    }
    // From here record k belongs to chars[k]. Without a list, templates past the default
    // characters are dropped here without an error.
    records.resize(set.chars.size());
    for (size_t k = 0; k < records.size(); ++k) {
        // A negative count within the characters' range means that the file ended early: 62
        // characters and 60 records fail at k = 60, and the message says it holds 60.
        if (records[k].count < 0) {
            throw std::runtime_error("templates " + set.path + " hold " + std::to_string(k) +
                                     " records, fewer than its " +
                                     std::to_string(set.chars.size()) + " characters");
        }
    }
    const std::string model = template_set_model(name, data_dir, ranker);
    // Has to come before the next line, which moves the records away. Without a model, set.ranker
    // stays empty.
    if (model != "none") set.ranker = load_frame_ranker(model, "sqmatch", set.path, records);
    set.library = std::make_unique<TemplateLibrary>(std::move(records));
    return set;
}

void add_first_reading(PageTemplates& set, const std::string& first, const std::string& data_dir,
                       double sure, double doubt, size_t top, Prefilter prefilter) {
    for (const double p : {sure, doubt}) {
        // Written as a negation so that a NaN, for which both comparisons are false, is refused
        // too.
        if (!(p >= 0.0 && p <= 1.0))
            throw std::runtime_error("first reading: probability " + std::to_string(p) +
                                     " is not within 0 to 1");
    }
    // The empty ranker asks for the bundled model; the default argument would be "none" and leave
    // the first reading without one.
    PageTemplates head = load_template_set(first, data_dir, "");
    const std::vector<char> whole = file_bytes(set.path), start = file_bytes(head.path);
    // The sizes are compared first because std::equal takes the length of its first range and
    // would read past a shorter second one. Bytes and characters must both agree, so that template
    // k of the first set is template k of the whole.
    const bool prefix = start.size() <= whole.size() &&
                        std::equal(start.begin(), start.end(), whole.begin()) &&
                        head.chars.size() <= set.chars.size() &&
                        std::equal(head.chars.begin(), head.chars.end(), set.chars.begin());
    if (!prefix || !head.ranker)
        throw std::runtime_error("first reading: templates " + head.path +
                                 " are not the beginning of " + set.path + " with a model");
    FirstReading r;
    r.templates = head.chars.size();
    // Moved out of head, which is not used for ranking after this.
    r.ranker = std::move(*head.ranker);
    r.sure = sure;
    r.doubt = doubt;
    r.top = top;
    r.unsure_top = prefilter.unsure_top;
    r.doubt_top = prefilter.doubt_top;
    r.stand_ins = prefilter.unsure_top > 0 || prefilter.doubt_top > 0;
    // One shape for each template of the whole set, in record order. They are computed just when a
    // prefilter limit is above 0.
    if (r.stand_ins)
        for (const TemplateRecord& record : set.library->records())
            r.shapes.push_back(template_shape(record));
    // Assigned last, so that an exception above leaves the set as it was.
    set.first = std::move(r);
}

}  // namespace match
