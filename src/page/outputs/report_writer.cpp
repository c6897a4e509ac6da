/*
 * Makes one JSON object per call, each on a line of its own, with its type saying whether it tells
 * of the run, a page or the end. A page is built from the inside out: characters go into words,
 * words into lines, lines into blocks, and the blocks join the page object last. A refused page
 * has the type of a page too, but carries the reason in place of geometry and blocks. The writer
 * holds no state between calls.
 */
#include <nlohmann/json.hpp>
#include <string>

#include "input/utf8.h"
#include "page/outputs/markup.h"
#include "page/outputs/page_writer.h"

namespace match {
namespace {

nlohmann::json box_json(const Box& b) {
    return {{"left", b.left}, {"top", b.top}, {"width", b.cols()}, {"height", b.rows()}};
}

class ReportWriter : public PageWriter {
  public:
    std::string start(const RunHeader& run) const override {
        // nlohmann::json keeps an object's keys sorted by name, so the order written here does not
        // show in the output.
        const nlohmann::json j = {{"type", "run"},
                                  {"program", "readpage"},
                                  {"version", run.version},
                                  {"templates", run.templates},
                                  {"lexicon", run.lexicon}};
        return dump(j);
    }

    std::string page(const ReadPage& page, const PageSource& source) const override {
        // Made as an array outright, so that a page without blocks gives [] and not null; the same
        // holds for the lines, words and characters below.
        nlohmann::json blocks = nlohmann::json::array();
        for (const ReadBlock& b : page.blocks) {
            nlohmann::json lines = nlohmann::json::array();
            for (const ReadLine& l : b.lines) {
                nlohmann::json words = nlohmann::json::array();
                for (const ReadWord& w : l.words) {
                    nlohmann::json chars = nlohmann::json::array();
                    for (const ReadChar& c : w.chars)
                        chars.push_back({{"box", box_json(c.box)},
                                         {"text", encode_utf8(c.ch)},
                                         {"confidence", c.confidence},
                                         {"candidates", alternatives_text(c)}});
                    words.push_back(
                        {{"box", box_json(w.box)}, {"text", word_text(w)}, {"chars", chars}});
                }
                // The baseline is given by its row at the left edge of the line's own box,
                // together with its slope, so the two are to be read from that column and not from
                // column 0.
                lines.push_back({{"box", box_json(l.box)},
                                 {"baseline",
                                  {{"row_at_left", l.metrics.baseline_at(l.box.left)},
                                   {"slope", l.metrics.slope}}},
                                 {"x_height", l.metrics.x_height},
                                 {"cap_height", l.metrics.cap_height},
                                 {"words", words}});
            }
            blocks.push_back({{"box", box_json(b.box)}, {"lines", lines}});
        }
        nlohmann::json j = {{"type", "page"},
                            {"page", source.number},
                            {"file", source.file},
                            {"index", source.index},
                            {"rows", page.rows},
                            {"cols", page.cols},
                            {"skew_degrees", page.skew_degrees},
                            {"sauvola_k", page.sauvola_factor},
                            {"hairlines_joined", page.hairlines_joined}};
        // These three keys are there only when they have something to tell: a reader must take a
        // missing one as not turned, not mirrored, or no second reading.
        if (page.turn_degrees != 0) j["turned_degrees"] = page.turn_degrees;
        if (page.mirrored) j["mirrored"] = true;
        if (!page.second_reading.empty()) j["second_reading"] = page.second_reading;
        j["blocks"] = std::move(blocks);
        return dump(j);
    }

    std::string refused(const PageSource& source, const std::string& why) const override {
        const nlohmann::json j = {{"type", "page"},
                                  {"page", source.number},
                                  {"file", source.file},
                                  {"index", source.index},
                                  {"refused", why}};
        return dump(j);
    }

    std::string end(const RunTotals& run) const override {
        nlohmann::json j = {{"type", "end"},
                            {"pages", run.pages},
                            {"refused", run.refused},
                            {"skipped", run.skipped}};
        if (!run.stopped.empty()) j["stopped"] = run.stopped;
        return dump(j);
    }

  private:
    // Text from outside that is not UTF-8 (it is escaped before it gets
    // here) is never a reason to lose a line.
    static std::string dump(const nlohmann::json& j) {
        // An indent of -1 keeps the object on one line, and line ends inside strings are escaped,
        // so the newline added here is the only one. UTF-8 goes out as it is; bytes that are not
        // valid UTF-8 become U+FFFD, where the default handler would throw.
        return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    }
};

}  // namespace

std::unique_ptr<PageWriter> report_writer() {
    return std::make_unique<ReportWriter>();
}

}  // namespace match
