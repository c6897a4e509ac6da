/*
 * Checks that a frame's result does not hang on the order in which its templates are scored, and
 * that a bad record stops the frame at its place. plan_frame settles which templates are fitted
 * and where the random draws of each fit begin; the scores are then handed back by a fit's place
 * in the plan while the templates are gone through by index. The first test holds this against one
 * generator carried through a serial loop, the second logs the steps up to a stop.
 */
#include "recognition/frame_assembly.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/random_templates.h"
#include "recognition/frame_recognition.h"
#include "state/variant.h"

namespace match {
namespace {

using namespace match::testing;

// Records the steps an assembly takes, one word each.
struct StepLog {
    std::vector<std::string> steps;
    void template_start(int c) { steps.push_back("start " + std::to_string(c)); }
    void template_loaded(int c, const TemplateRecord&, bool accepted) {
        steps.push_back((accepted ? "fitted " : "rejected ") + std::to_string(c));
    }
    void template_scored(int c) { steps.push_back("scored " + std::to_string(c)); }
};

// count points on a short stroke; points far apart on the rows when wide.
TemplateRecord stroke(int count, bool wide = false) {
    TemplateRecord rec;
    rec.count = static_cast<int16_t>(count);
    for (int i = 0; i < count; ++i) {
        // When wide, the end points lie at -10000 and 30000, a span of 30000 + 10000 + 1 = 40001
        // units with both ends counted; the points between keep to the short stroke.
        const int x = wide && i == count - 1 ? 30000 : (wide && i == 0 ? -10000 : 10 + 3 * i);
        rec.points.emplace_back(static_cast<int16_t>(x), static_cast<int16_t>(20 + 2 * i));
    }
    return rec;
}

TEST(FrameAssembly, FitsStartWhereTheFitsBeforeThemEndWhateverTheOrderOfScoring) {
    Random r(3);
    std::vector<TemplateRecord> records;
    for (int c = 0; c < 12; ++c) records.push_back(random_record(r, r.between(20, 90)));
    const TemplateLibrary library(records);
    const FrameContext ctx{&library, 4, kItemWeight, FitPath::reference};
    const FramePlan plan = plan_frame<SingleScale>(7, random_samples(r, 40), records, Lcg{99});
    ASSERT_GE(plan.fitted.size(), 3u);

    // One generator carried from fit to fit, as a plain serial loop draws.
    auto ws = std::make_unique<FitWorkspace>();
    Lcg carried{99};
    std::vector<EnergyRow> serial;
    for (const int16_t c : plan.fitted) {
        // Loading prepares ws->fit for the scoring that follows, so it comes first; the generator
        // goes on from fit to fit without a reset.
        ASSERT_TRUE(load_for_frame<SingleScale>(plan.samples, records[static_cast<size_t>(c)], c, 4,
                                                ws->fit));
        serial.push_back(fit_and_score<SingleScale>(plan.samples, *ws, carried));
    }
    // Jumping the first state ahead by the plan's count of draws must land where the serial loop
    // ended: a fit drawing more or fewer numbers than planned would shift every fit after it.
    Lcg after = plan.start;
    after.jump(plan.draws());
    EXPECT_EQ(carried.state, after.state);

    // The plan's start states, scored last fit first.
    std::vector<TemplateScore> scores(plan.fitted.size());
    // The test comes before the decrement, so the unsigned k visits the last fit down to 0. A
    // score leaning on what an earlier fit left in the shared workspace would show here.
    for (size_t k = plan.fitted.size(); k-- > 0;)
        scores[k] =
            score_template<SingleScale>(plan.samples, ctx, plan.fitted[k], plan.start_of(k), *ws);
    RankTables tables;
    const FrameRecognition assembled = assemble_frame<SingleScale>(
        plan, library, kItemWeight, tables, [&](size_t k) { return scores[k]; });
    ASSERT_FALSE(assembled.stop);
    EXPECT_EQ(assembled.outcome.frame, 7);
    size_t k = 0;
    for (const TemplateOutcome& t : assembled.outcome.templates) {
        // Templates turned away have an outcome but no serial row, so k moves on for accepted ones
        // alone.
        if (!t.accepted) continue;
        EXPECT_EQ(t.energy, serial[k]) << "template " << t.index;
        ++k;
    }
    EXPECT_EQ(k, serial.size());

    const FrameRecognition whole = recognise_frame<SingleScale>(plan, ctx, *ws);
    EXPECT_EQ(whole.outcome.candidates, assembled.outcome.candidates);
    EXPECT_EQ(whole.outcome.total_rank, assembled.outcome.total_rank);
}

// Where a frame stops, and what the screen is told up to there, for a
// record that is fine, one with too many points and one too wide to load.
TEST(FrameAssembly, StopsAtTheFirstRecordThatCannotBeLoadedWithoutLoadingIt) {
    struct Case {
        const char* name;
        std::vector<TemplateRecord> records;
        int16_t samples;
        std::vector<std::string> steps;
        std::string stop;
    };
    // Only count is set and points stays empty: the refusal has to come from count, before any
    // point is read.
    TemplateRecord too_many;
    too_many.count = 301;
    const std::vector<Case> cases = {
        {"too many points",
         {stroke(20), too_many, stroke(20)},
         10,
         {"start 0", "fitted 0", "scored 0", "start 1"},
         "template 1 has 301 support points; the limit is 300\n"},
        {"too wide and fitted",
         {stroke(20), stroke(20, true)},
         10,
         {"start 0", "fitted 0", "scored 0", "start 1"},
         "template 1 spans 40001 grid units; the limit is 32767\n"},
        {"too wide but rejected",
         {stroke(5, true), stroke(20)},
         10,
         {"start 0", "rejected 0", "start 1", "fitted 1", "scored 1"},
         ""},
    };
    for (const Case& k : cases) {
        const TemplateLibrary library(k.records);
        FrameSamples f;
        f.input_data.assign(2 * static_cast<size_t>(k.samples), 0.0f);
        const FramePlan plan = plan_frame<SingleScale>(0, f, k.records, Lcg{1});
        StepLog log;
        TemplateScore scored;
        const FrameRecognition r = collect_templates(
            plan, library, [&](size_t) { return scored; }, log);
        EXPECT_EQ(log.steps, k.steps) << k.name;
        // A frame that ran to its end has no stop, which is compared as an empty message.
        EXPECT_EQ(r.stop.value_or(RunStop{}).message, k.stop) << k.name;
    }
}

}  // namespace
}  // namespace match
