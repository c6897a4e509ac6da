// Every message that ends a run, in one place: what each program prints on
// standard output (and the report's end line repeats) when it stops, each
// with its line end. Kept together so that the wording stays one voice and
// a change of a text is a change of this file alone. Every name a message
// shows (a path, an option's word, a text another library composed) passes
// through shown(), so that a name's control characters never reach the
// terminal as such.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace match::msg {

// The name as messages show it: each control character (below U+0020,
// U+007F, and U+0080 to U+009F in UTF-8) as \n, \t, \r or \xNN for each
// of its bytes; any other name as it is.
std::string shown(std::string_view name);

// The command line's refusals. refused_command_line makes the printed line
// of a reason, which names the option, the value and what it takes.
std::string refused_command_line(std::string_view program, const std::string& why);
std::string unknown_option(std::string_view word);
std::string option_takes_no_value(std::string_view name);
std::string option_needs_value(std::string_view name);
std::string invalid_option_value(std::string_view name, std::string_view value,
                                 std::string_view expected);
std::string weights_out_of_range();
std::string weights_count(size_t count);
std::string weights_all_zero();
std::string weights_sum(int sum, int limit);
std::string cluster_shows_no_window();
std::string unknown_instruction_set(std::string_view requested);
std::string instruction_set_not_run(std::string_view requested, const std::string& runs);

// Start-up: the command line's arguments and the input files.
std::string argument_out_of_range(const std::string& name, int64_t value, int64_t lo, int64_t hi);
std::string cannot_open_support(const std::string& path);
std::string cannot_read_support(const std::string& path, const std::string& why);
std::string frame_too_large(int64_t image_h, int64_t image_v, int64_t bytes);
std::string frame_buffer_memory();
std::string cannot_open_frames(const std::string& path);
std::string output_names_input(const std::string& option, const std::string& path,
                               const std::string& input);
std::string outputs_alike(const std::string& option_a, const std::string& a,
                          const std::string& option_b, const std::string& b);
std::string page_names_input(const std::string& screen, const std::string& page,
                             const std::string& input);
std::string page_names_report(const std::string& screen, const std::string& page,
                              const std::string& report);
// The same for another output, named by its option (--text).
std::string page_names_output(const std::string& screen, const std::string& page,
                              const std::string& option, const std::string& path);
std::string report_in_use(const std::string& path);
std::string cannot_open_report(const std::string& path);
std::string graphics_failed(const std::string& why);

// The frames and the templates as the run meets them.
std::string cannot_read_frames(const std::string& path, const std::string& why);
std::string frames_shrank(const std::string& path, int64_t from, int64_t to);
std::string too_much_ink(int64_t frame, int32_t ink, int32_t limit);
std::string too_many_points(int char_no, int count, int limit);
std::string template_too_wide(int char_no, int32_t span);
std::string no_global_energy();
std::string no_topology_energy();

// Outputs that fail while the run goes on or ends.
std::string cannot_write_screen(const std::string& path, const std::string& why);
std::string cannot_write_report(const std::string& path, const std::string& why);
std::string cannot_open_text(const std::string& path, const std::string& why);
std::string cannot_write_text(const std::string& path, const std::string& why);
std::string text_trouble(const std::string& what);
// The character list's trouble (the reason, without a line end).
std::string no_character_list(const std::string& path);
std::string character_list_short(const std::string& path, size_t names, int char_no);

// Key prompts on standard error (without a line end: the prompt is redrawn
// in place), and the line a key stop leaves there.
std::string frame_shown_prompt(const std::string& program, int64_t frame);
std::string done_prompt(const std::string& program);
std::string stopped_by_key(const std::string& program);

// Warnings on standard error, each with its line end: the run goes on.
std::string warning(const std::string& what);
std::string screen_full(int32_t columns);
std::string support_runs_short(const std::string& path, int held, int char_no);
std::string report_without_characters(const std::string& trouble);
std::string model_for_another_frame_size(const std::string& model, int32_t trained_cols,
                                         int32_t trained_rows, int32_t cols, int32_t rows);
std::string text_on_one_line(const std::string& layout, int64_t counted, const std::string& frames,
                             int64_t held);
std::string text_and_report_on_stdout();

// Any other end.
std::string out_of_memory();
std::string internal_error(const std::string& what);

// The cluster programs.
std::string cannot_open_frames_on(const std::string& path, const std::string& host);
std::string frames_differ_in_size(const std::string& path, uint64_t bytes,
                                  const std::string& origin, const std::string& size_here,
                                  const std::string& host);
std::string frames_differ_in_content(const std::string& path, const std::string& origin,
                                     const std::string& host);
std::string frame_reads_differently(int64_t frame, const std::string& path,
                                    const std::string& host);
std::string programs_differ(const std::string& host, const std::string& program,
                            const std::string& origin, const std::string& origin_program);
std::string frames_not_regular(const std::string& path);
std::string unreadable_answer(int process);
std::string unreadable_results(int process);
std::string results_do_not_match(uint64_t chunk);

}  // namespace match::msg
