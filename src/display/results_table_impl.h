// Interim: draws nothing until the screen layout lands.
#pragma once

namespace match {

template <class Variant>
void show_frame_start(Graphics&, const FrameSamples&, int32_t) {}
inline void show_template_segment(Graphics&, int, int) {}
template <class Variant>
void show_template(Graphics&, const TemplateFit&, int, bool) {}
template <class Variant>
void show_candidates(Graphics&, std::span<const int16_t>, int32_t) {}
inline void show_separator(Graphics&) {}
inline void show_page_clear(Graphics&) {}

}  // namespace match
