// The run's templates: the support records as read, and each one's fast-path
// index, built the first time a fit of that template needs it. Read by every
// fitting thread at once; the lazy build is safe under that.
#pragma once

#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "fitting/template_index.h"
#include "input/support_file.h"

namespace match {

class TemplateLibrary {
  public:
    explicit TemplateLibrary(std::vector<TemplateRecord> records)
        : records_(std::move(records)), slots_(std::make_unique<Slot[]>(records_.size())) {}

    std::span<const TemplateRecord> records() const { return records_; }
    const TemplateRecord& record(int c) const { return records_[static_cast<size_t>(c)]; }
    int size() const { return static_cast<int>(records_.size()); }

    const TemplateIndex& index(int c) const {
        Slot& s = slots_[static_cast<size_t>(c)];
        std::call_once(s.once, [&] { s.index = build_template_index(record(c)); });
        return s.index;
    }

  private:
    struct Slot {
        std::once_flag once;
        TemplateIndex index;
    };
    std::vector<TemplateRecord> records_;
    std::unique_ptr<Slot[]> slots_;
};

}  // namespace match
