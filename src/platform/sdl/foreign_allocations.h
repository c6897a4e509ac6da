// While one of these lives, LeakSanitizer ignores new allocations. The
// display libraries under SDL (X11, D-Bus, GL drivers loaded and unloaded on
// the fly) keep allocations for the life of the process, which a sanitizer
// build would otherwise report as our leaks and turn into a failing exit.
// Every call into SDL holds one; our own allocations stay checked.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace match {

struct ForeignAllocations {
#if defined(__SANITIZE_ADDRESS__)
    ForeignAllocations() {
        __lsan_disable();
    }
    ~ForeignAllocations() {
        __lsan_enable();
    }
#else
    ForeignAllocations() = default;
    ~ForeignAllocations() = default;
#endif
    ForeignAllocations(const ForeignAllocations&) = delete;
    ForeignAllocations& operator=(const ForeignAllocations&) = delete;
};

}  // namespace match
