// The run's templates: the support records as read, why each one cannot be
// loaded (found once, so that a screen can tell without loading it), and
// each one prepared for the fast path the first time a fit of it needs it. Read by every
// fitting thread at once; the lazy build is safe under that.
#pragma once

#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "energy/prepared_template.h"
#include "input/support_file.h"
#include "input/template_loading.h"

namespace match {

class TemplateLibrary {
  public:
    explicit TemplateLibrary(std::vector<TemplateRecord> records)
        : records_(std::move(records)), slots_(std::make_unique<Slot[]>(records_.size())) {
        for (size_t c = 0; c < records_.size(); ++c) {
            const int char_no = static_cast<int>(c);
            slots_[c].always = point_count_refusal(records_[c], char_no);
            if (!slots_[c].always) slots_[c].accepted = extent_refusal(records_[c], char_no);
        }
    }

    std::span<const TemplateRecord> records() const { return records_; }
    const TemplateRecord& record(int c) const { return records_[static_cast<size_t>(c)]; }
    int size() const { return static_cast<int>(records_.size()); }

    // Why template c cannot be loaded for a frame, given whether it passes
    // the frame's density test; empty when it can.
    const LoadRefusal& refusal(int c, bool accepted) const {
        const Slot& s = slots_[static_cast<size_t>(c)];
        return s.always || !accepted ? s.always : s.accepted;
    }

    const PreparedTemplate& prepared(int c) const {
        Slot& s = slots_[static_cast<size_t>(c)];
        std::call_once(s.once, [&] { s.prepared = prepare_template(record(c)); });
        return s.prepared;
    }

  private:
    struct Slot {
        LoadRefusal always, accepted;
        std::once_flag once;
        PreparedTemplate prepared;
    };
    std::vector<TemplateRecord> records_;
    std::unique_ptr<Slot[]> slots_;
};

}  // namespace match
