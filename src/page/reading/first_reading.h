// The first reading of a page: each character of its layout told as a mark
// by its shape and place, or put into a frame the way the templates expect
// it, and every frame recognised.
#pragma once

#include "page/characters/char_record.h"
#include "page/model/layout.h"
#include "page/reading/pass_context.h"

namespace match {

PageRecord first_reading(PageLayout layout, const PassContext& ctx);

}  // namespace match
