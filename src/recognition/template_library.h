// The run's templates: the support records as read, and each one prepared
// for the fast path the first time a fit of that template needs it. Read by every
// fitting thread at once; the lazy build is safe under that.
#pragma once

#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "energy/prepared_template.h"
#include "input/support_file.h"

namespace match {

class TemplateLibrary {
  public:
    explicit TemplateLibrary(std::vector<TemplateRecord> records)
        : records_(std::move(records)), slots_(std::make_unique<Slot[]>(records_.size())) {}

    std::span<const TemplateRecord> records() const { return records_; }
    const TemplateRecord& record(int c) const { return records_[static_cast<size_t>(c)]; }
    int size() const { return static_cast<int>(records_.size()); }

    const PreparedTemplate& prepared(int c) const {
        Slot& s = slots_[static_cast<size_t>(c)];
        std::call_once(s.once, [&] { s.prepared = prepare_template(record(c)); });
        return s.prepared;
    }

  private:
    struct Slot {
        std::once_flag once;
        PreparedTemplate prepared;
    };
    std::vector<TemplateRecord> records_;
    std::unique_ptr<Slot[]> slots_;
};

}  // namespace match
