/*
 * Builds the wording of refusals, failures, warnings and prompts from the values passed in. Each
 * function returns a new string and does no printing, checking or lookup, so the caller must have
 * established what the text claims. Some texts end in a newline and are complete; others end
 * without one, and wrappers such as refused_command_line and report_without_characters add it.
 * Check which kind a text is before wrapping it, or the output gains a blank line or loses its
 * line end.
 */
#include "state/messages.h"

namespace match::msg {

using std::to_string;

// Adds the program name in front and the newline behind, so why should be a text without its own
// newline, such as unknown_option returns.
std::string refused_command_line(std::string_view program, const std::string& why) {
    return std::string(program) + ": " + why + "\n";
}

std::string unknown_option(std::string_view word) {
    // A string_view need not end in a null character; the std::string copy takes its exact length
    // and gives + an operand it accepts.
    return "unknown option " + std::string(word);
}

std::string option_takes_no_value(std::string_view name) {
    return std::string(name) + " takes no value";
}

std::string option_needs_value(std::string_view name) {
    // The name appears twice to show the form to type: "--screen" gives "--screen needs a value:
    // --screen=...".
    return std::string(name) + " needs a value: " + std::string(name) + "=...";
}

std::string invalid_option_value(std::string_view name, std::string_view value,
                                 std::string_view expected) {
    // The quotes keep an empty value visible, as ''.
    return "invalid value '" + std::string(value) + "' for " + std::string(name) + " (expected " +
           std::string(expected) + ")";
}

std::string weights_out_of_range() {
    // The count and the upper bound are written into the text, so a change to the accepted weights
    // must be repeated here and in weights_count. weights_sum takes its limit as an argument
    // instead.
    return "--weights needs nine whole numbers from 0 to 163, separated by commas";
}

std::string weights_count(size_t count) {
    return "--weights needs nine whole numbers, got " + to_string(count);
}

std::string weights_all_zero() {
    return "--weights: at least one weight must be above 0";
}

std::string weights_sum(int sum, int limit) {
    return "--weights: the weights sum to " + to_string(sum) + "; the limit is " + to_string(limit);
}

std::string unknown_instruction_set(std::string_view requested) {
    // The list of names is fixed text and must follow the accepted ones by hand, while
    // instruction_set_not_run receives its list in runs.
    return "MATCH_ISA=" + std::string(requested) +
           " is not an instruction set (expected sse2, avx2 or avx512)";
}

std::string instruction_set_not_run(std::string_view requested, const std::string& runs) {
    return "MATCH_ISA=" + std::string(requested) + ": this processor does not run it (it runs " +
           runs + ")";
}

std::string cluster_shows_no_window() {
    return "--display=window: a cluster run draws off-screen only (use --screen=PATH)";
}

// The text reads as a range with both ends allowed, so pass the last accepted value as hi, not one
// past it: "char_num", 70, 1, 62 ends in "1 to 62". Unlike the option texts above, it brings its
// own newline.
std::string argument_out_of_range(const std::string& name, int64_t value, int64_t lo, int64_t hi) {
    return "invalid " + name + " " + to_string(value) + ": the allowed range is " + to_string(lo) +
           " to " + to_string(hi) + "\n";
}

std::string cannot_open_support(const std::string& path) {
    // Only the capital C sets these words apart from those of cannot_open_frames.
    return "Cannot open file " + path + "\n";
}

std::string cannot_read_support(const std::string& path, const std::string& why) {
    return "cannot read support file " + path + ": " + why + "\n";
}

// The byte count is passed in, not worked out from the two sizes, which are in pixels. A frame 600
// wide and 500 high has 75 bytes per row and so takes 37500. The 64-bit parameters let a refused
// size print in full. The limit in the text repeats kMaxFrameBytes and has to change with it.
std::string frame_too_large(int64_t image_h, int64_t image_v, int64_t bytes) {
    return "invalid frame size " + to_string(image_h) + " x " + to_string(image_v) +
           ": a frame takes " + to_string(bytes) + " bytes; the limit is 32767\n";
}

std::string frame_buffer_memory() {
    return "memory allocation error in main : source_image\n";
}

std::string cannot_open_frames(const std::string& path) {
    return "cannot open file " + path + "\n";
}

std::string output_names_input(const std::string& option, const std::string& path,
                               const std::string& input) {
    return option + " " + path + " names the input file " + input + "; refusing to overwrite it\n";
}

// Both option names are parameters, so one text serves different pairs of outputs. Each path must
// follow its own option; all four are strings, and a swapped pair still compiles.
std::string outputs_alike(const std::string& option_a, const std::string& a,
                          const std::string& option_b, const std::string& b) {
    return option_a + " " + a + " and " + option_b + " " + b +
           " name one file; give each its own\n";
}

// screen is the value given to --screen and page the file written for it; they are separate
// because the clash is with the page, whose name the user may not have typed.
std::string page_names_input(const std::string& screen, const std::string& page,
                             const std::string& input) {
    return "--screen " + screen + " writes page " + page + ", which names the input file " + input +
           "; refusing to overwrite it\n";
}

std::string page_names_report(const std::string& screen, const std::string& page,
                              const std::string& report) {
    return "--screen " + screen + " writes page " + page + ", which is --report " + report +
           "; give each its own\n";
}

std::string report_in_use(const std::string& path) {
    return "report file " + path + " is in use by another run\n";
}

std::string cannot_open_report(const std::string& path) {
    return "cannot open report file " + path + "\n";
}

std::string graphics_failed(const std::string& why) {
    // Nothing is put in front, so why has to make sense as a whole message.
    return why + "\n";
}

std::string cannot_read_frames(const std::string& path, const std::string& why) {
    return "cannot read frame file " + path + ": " + why + "\n";
}

std::string frames_shrank(const std::string& path, int64_t from, int64_t to) {
    return "frame file " + path + " shrank from " + to_string(from) + " to " + to_string(to) +
           " bytes while it was read\n";
}

std::string too_much_ink(int64_t frame, int32_t ink, int32_t limit) {
    return "frame " + to_string(frame) + " has " + to_string(ink) + " ink pixels; the limit is " +
           to_string(limit) + "\n";
}

// char_no is printed as it comes, and TemplateLibrary numbers its records from 0, so the first
// template is 0.
std::string too_many_points(int char_no, int count, int limit) {
    return "template " + to_string(char_no) + " has " + to_string(count) +
           " support points; the limit is " + to_string(limit) + "\n";
}

std::string template_too_wide(int char_no, int32_t span) {
    // Repeats the value of kMaxDimension as text, where too_many_points gets its limit from the
    // caller.
    return "template " + to_string(char_no) + " spans " + to_string(span) +
           " grid units; the limit is 32767\n";
}

// Thrown by both fit_and_score and fast_score when their global energy function returns false, so
// a stop reads the same on either path. score_template catches it and keeps it in the template's
// score. no_topology_energy works the same way.
std::string no_global_energy() {
    return "divide by 0 : count1 in check_energy_global1\n";
}

std::string no_topology_energy() {
    return "divide by 0 : count1 in check_energy_topology\n";
}

std::string cannot_write_screen(const std::string& path, const std::string& why) {
    return "cannot write screen file " + path + ": " + why + "\n";
}

std::string cannot_write_report(const std::string& path, const std::string& why) {
    return "cannot write report file " + path + ": " + why + "\n";
}

std::string cannot_open_text(const std::string& path, const std::string& why) {
    return "cannot open text file " + path + ": " + why + "\n";
}

std::string cannot_write_text(const std::string& path, const std::string& why) {
    return "cannot write text file " + path + ": " + why + "\n";
}

std::string text_trouble(const std::string& what) {
    return "--text: " + what + "\n";
}

// This text and character_list_short have neither a prefix nor a newline, which fits them to be
// the trouble in report_without_characters.
std::string no_character_list(const std::string& path) {
    return "no character list " + path + " beside the support file";
}

std::string character_list_short(const std::string& path, size_t names, int char_no) {
    return path + " names " + to_string(names) + " characters; char_num asks for " +
           to_string(char_no);
}

// The prompts end without a newline, unlike stopped_by_key.
std::string frame_shown_prompt(const std::string& program, int64_t frame) {
    return program + ": frame " + to_string(frame) +
           " shown; press a key for the next frame, Escape to end";
}

std::string done_prompt(const std::string& program) {
    return program + ": done; press a key to end";
}

std::string stopped_by_key(const std::string& program) {
    return program + ": stopped by a key pressed during fitting (--batch ignores keys)\n";
}

std::string warning(const std::string& what) {
    return "warning: " + what + "\n";
}

// Already starts with "warning: " and ends its line, as do support_runs_short,
// report_without_characters and text_on_one_line; passing one of them through warning would double
// both.
std::string screen_full(int32_t columns) {
    return "warning: more than " + to_string(columns) + " frames with ink: the screen shows the " +
           "first " + to_string(columns) +
           " whole, later ones are drawn over the template strip or below the screen (--report " +
           "keeps them all)\n";
}

std::string support_runs_short(const std::string& path, int held, int char_no) {
    return "warning: support file " + path + " holds " + to_string(held) +
           " whole template records of the " + to_string(char_no) +
           " char_num asks for; the rest read past its end\n";
}

std::string report_without_characters(const std::string& trouble) {
    return "warning: " + trouble + "; the report goes without characters\n";
}

// counted belongs to layout and held to frames; exchanging the two numbers compiles but reverses
// the statement.
std::string text_on_one_line(const std::string& layout, int64_t counted, const std::string& frames,
                             int64_t held) {
    return "warning: " + layout + " counts " + to_string(counted) + " frames, " + frames +
           " holds " + to_string(held) + ": the text goes on one line\n";
}

std::string text_and_report_on_stdout() {
    return "--text=- and --report=- both name standard output; give each its own\n";
}

std::string out_of_memory() {
    return "memory allocation error in main\n";
}

std::string internal_error(const std::string& what) {
    return "internal error: " + what + "\n";
}

std::string cannot_open_frames_on(const std::string& path, const std::string& host) {
    return "cannot open file " + path + " on " + host + "\n";
}

// bytes is a number and gets its unit here, but size_here is printed as given, so it must bring
// its own, as in "4096 bytes".
std::string frames_differ_in_size(const std::string& path, uint64_t bytes,
                                  const std::string& origin, const std::string& size_here,
                                  const std::string& host) {
    return "frames file " + path + " is " + to_string(bytes) + " bytes on " + origin + " but " +
           size_here + " on " + host + "; every host must see the same frames file\n";
}

// The text states that the sizes are equal, so it is true only once the sizes have been compared;
// a difference there belongs to frames_differ_in_size.
std::string frames_differ_in_content(const std::string& path, const std::string& origin,
                                     const std::string& host) {
    return "frames file " + path + " holds other bytes on " + host + " than on " + origin +
           " (same size, another digest); every host must see the same frames file\n";
}

std::string frame_reads_differently(int64_t frame, const std::string& path,
                                    const std::string& host) {
    return "frame " + to_string(frame) + " of " + path + " reads differently on " + host +
           "; every host must see the same frames file\n";
}

// Here host comes before origin, the reverse of the two frames_differ functions, and each name is
// followed by its own program.
std::string programs_differ(const std::string& host, const std::string& program,
                            const std::string& origin, const std::string& origin_program) {
    return host + " runs " + program + " and " + origin + " runs " + origin_program +
           "; every process must run the same program\n";
}

std::string frames_not_regular(const std::string& path) {
    return "frames file " + path +
           " is not a regular file; a cluster run reads its frames by offset\n";
}

std::string unreadable_answer(int process) {
    return "process " + to_string(process) + " sent an answer that cannot be read\n";
}

std::string unreadable_results(int process) {
    return "process " + to_string(process) + " sent results that cannot be read\n";
}

// Names the chunk by number, where the two texts before it name the process.
std::string results_do_not_match(uint64_t chunk) {
    return "results of chunk " + to_string(chunk) + " do not match the frames dealt\n";
}

}  // namespace match::msg
