// Where mksupport's templates come from: a font's glyphs or labelled
// examples (frames files, or folders of images when built with Leptonica),
// and the --against frames that the spacing is calibrated on.
#pragma once

#include <string>
#include <vector>

#include "state/frame_record.h"
#include "templates/support_settings.h"
#include "templates/template_set.h"

namespace match::mksupport {

TemplateSet make_templates(const Settings& s, std::vector<char32_t> chars, const FrameGeometry& geo,
                           const FrameBox& frame_box);

// The frames of the given files whose label is one of chars; throws when a
// labels file does not match its frames.
AgainstFrames read_against(const std::vector<std::string>& paths, const FrameGeometry& geo,
                           const std::vector<char32_t>& chars);

}  // namespace match::mksupport
