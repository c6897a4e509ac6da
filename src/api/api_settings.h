// The library's settings made the reading session's: what the program's
// options set, set the same way, and the bundled data found where the
// library is installed (share/readpage beside its lib/) unless named.
#pragma once

#include "page/session/session_settings.h"
#include "readpage/readpage.h"

namespace match::api {

SessionSettings session_settings(const readpage::Settings& settings);

}  // namespace match::api
