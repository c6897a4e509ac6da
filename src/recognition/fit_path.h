// Which implementation scores a template: the reference, which is the
// definition of every result, or the fast path, which must give the same
// bits. Chosen per run by --path; both live in every build.
#pragma once

namespace match {

enum class FitPath { reference, fast };

}  // namespace match
