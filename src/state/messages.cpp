/*
 * Builds the program's messages as plain strings: each function joins fixed wording with its
 * arguments, numbers through to_string and outside text through shown(). Nothing is printed or
 * thrown here and no state is kept, so the functions can be called in any order and from several
 * threads at once. A text with a line end is a complete line. One without is either a reason, to
 * be wrapped by a function such as refused_command_line or report_without_characters that adds the
 * line end, or a key prompt.
 */
#include "state/messages.h"

#include "state/escapes.h"

namespace match::msg {

using std::to_string;

// Walks the name byte by byte and copies or escapes each one. The result holds no control
// characters, so a second pass changes nothing: a reason already built with shown() can go through
// it again inside another message. A line end inside the argument is escaped too, which is why
// callers append "\n" after the call and never before it.
std::string shown(std::string_view name) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    // Exact for a name without control characters; an escape takes two to eight characters, and
    // the string grows by itself then.
    out.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        // The unsigned value matters where char is signed: bytes from 0x80 up would otherwise be
        // negative, fail the test against 0x20 and be escaped, which would spoil every accented
        // letter.
        const auto c = static_cast<unsigned char>(name[i]);
        // U+0080 to U+009F, the C1 controls, in UTF-8: C2 80 to C2 9F.
        const bool c1 = c == 0xC2 && i + 1 < name.size() &&
                        (static_cast<unsigned char>(name[i + 1]) & 0xE0) == 0x80;
        // Bytes from 0x80 up pass here unless they start a C1 pair, so UTF-8 text stays readable:
        // C3 A9 is copied, C2 85 is not. A backslash is copied as well, so the result is meant for
        // reading and not for turning back into the name.
        if (c >= 0x20 && c != 0x7F && !c1) {
            out += name[i];
        } else if (const char* escape = short_escape(name[i])) {
            out += escape;
        } else {
            // One byte for an ordinary control character, two for a C1 pair: 0x1B becomes \x1b,
            // and C2 85 becomes \xc2\x85.
            for (size_t k = i; k <= i + (c1 ? 1 : 0); ++k) {
                const auto b = static_cast<unsigned char>(name[k]);
                out += "\\x";
                out += kHex[b >> 4];
                out += kHex[b & 15];
            }
            // Steps over the pair's second byte, already written above. Left to the next round, it
            // would count as printable (0x85 is above 0x20) and be copied raw.
            i += c1 ? 1 : 0;
        }
    }
    return out;
}

// The reason must come without a line end: shown() would print it as a visible \n ahead of the
// real one.
std::string refused_command_line(std::string_view program, const std::string& why) {
    return shown(program) + ": " + shown(why) + "\n";
}

std::string unknown_option(std::string_view word) {
    return "unknown option " + shown(word);
}

std::string option_takes_no_value(std::string_view name) {
    return shown(name) + " takes no value";
}

std::string option_needs_value(std::string_view name) {
    return shown(name) + " needs a value: " + shown(name) + "=...";
}

// The quotes make an empty value or one with blanks at its ends visible: an empty one reads
// "invalid value ''".
std::string invalid_option_value(std::string_view name, std::string_view value,
                                 std::string_view expected) {
    return "invalid value '" + shown(value) + "' for " + shown(name) + " (expected " +
           shown(expected) + ")";
}

// The count and the range are part of the wording, so a change to the accepted weights has to be
// made here too; weights_sum, by contrast, is given its limit.
std::string weights_out_of_range() {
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

// The accepted names are spelled out, so a further instruction set must be added to this text by
// hand.
std::string unknown_instruction_set(std::string_view requested) {
    return "MATCH_ISA=" + shown(requested) +
           " is not an instruction set (expected sse2, avx2 or avx512)";
}

std::string instruction_set_not_run(std::string_view requested, const std::string& runs) {
    return "MATCH_ISA=" + shown(requested) + ": this processor does not run it (it runs " +
           shown(runs) + ")";
}

std::string cluster_shows_no_window() {
    return "--display=window: a cluster run draws off-screen only (use --screen=PATH)";
}

// The 64-bit arguments let a rejected value appear as it was given, even when it is far beyond the
// 16-bit fields it was meant for.
std::string argument_out_of_range(const std::string& name, int64_t value, int64_t lo, int64_t hi) {
    return "invalid " + shown(name) + " " + to_string(value) + ": the allowed range is " +
           to_string(lo) + " to " + to_string(hi) + "\n";
}

std::string cannot_open_support(const std::string& path) {
    return "Cannot open file " + shown(path) + "\n";
}

std::string cannot_read_support(const std::string& path, const std::string& why) {
    return "cannot read support file " + shown(path) + ": " + shown(why) + "\n";
}

// The limit in the text repeats kMaxFrameBytes and must change with it. By bytes_per_row, a 2000 x
// 200 frame takes 250 * 200 = 50000 bytes and is over it.
std::string frame_too_large(int64_t image_h, int64_t image_v, int64_t bytes) {
    return "invalid frame size " + to_string(image_h) + " x " + to_string(image_v) +
           ": a frame takes " + to_string(bytes) + " bytes; the limit is 32767\n";
}

std::string frame_buffer_memory() {
    return "memory allocation error in main : source_image\n";
}

std::string cannot_open_frames(const std::string& path) {
    return "cannot open file " + shown(path) + "\n";
}

std::string output_names_input(const std::string& option, const std::string& path,
                               const std::string& input) {
    return shown(option) + " " + shown(path) + " names the input file " + shown(input) +
           "; refusing to overwrite it\n";
}

std::string outputs_alike(const std::string& option_a, const std::string& a,
                          const std::string& option_b, const std::string& b) {
    return shown(option_a) + " " + shown(a) + " and " + shown(option_b) + " " + shown(b) +
           " name one file; give each its own\n";
}

std::string page_names_input(const std::string& screen, const std::string& page,
                             const std::string& input) {
    return "--screen " + shown(screen) + " writes page " + shown(page) +
           ", which names the input file " + shown(input) + "; refusing to overwrite it\n";
}

// Delegates so that the report and the other outputs share one wording; only the option's name is
// fixed here.
std::string page_names_report(const std::string& screen, const std::string& page,
                              const std::string& report) {
    return page_names_output(screen, page, "--report", report);
}

std::string page_names_output(const std::string& screen, const std::string& page,
                              const std::string& option, const std::string& path) {
    return "--screen " + shown(screen) + " writes page " + shown(page) + ", which is " +
           shown(option) + " " + shown(path) + "; give each its own\n";
}

std::string report_in_use(const std::string& path) {
    return "report file " + shown(path) + " is in use by another run\n";
}

std::string cannot_open_report(const std::string& path) {
    return "cannot open report file " + shown(path) + "\n";
}

// The whole line is the caller's reason; a reason of several lines still comes out as one, its
// inner line ends shown as \n.
std::string graphics_failed(const std::string& why) {
    return shown(why) + "\n";
}

std::string cannot_read_frames(const std::string& path, const std::string& why) {
    return "cannot read frame file " + shown(path) + ": " + shown(why) + "\n";
}

// Both sizes have the same type, so the compiler does not notice a swap: the earlier size comes
// first.
std::string frames_shrank(const std::string& path, int64_t from, int64_t to) {
    return "frame file " + shown(path) + " shrank from " + to_string(from) + " to " +
           to_string(to) + " bytes while it was read\n";
}

// The count is 32-bit, wider than FrameSamples::ink_pixels, so it can be shown in full when it is
// over the limit.
std::string too_much_ink(int64_t frame, int32_t ink, int32_t limit) {
    return "frame " + to_string(frame) + " has " + to_string(ink) + " ink pixels; the limit is " +
           to_string(limit) + "\n";
}

std::string too_many_points(int char_no, int count, int limit) {
    return "template " + to_string(char_no) + " has " + to_string(count) +
           " support points; the limit is " + to_string(limit) + "\n";
}

// The limit is written out and equals kMaxDimension; the span is 32-bit because the values
// reported here do not fit 16 bits.
std::string template_too_wide(int char_no, int32_t span) {
    return "template " + to_string(char_no) + " spans " + to_string(span) +
           " grid units; the limit is 32767\n";
}

// Takes no template number, so unlike too_many_points the text alone does not tell which template
// stopped the run.
std::string no_global_energy() {
    return "divide by 0 : count1 in check_energy_global1\n";
}

std::string no_topology_energy() {
    return "divide by 0 : count1 in check_energy_topology\n";
}

std::string cannot_write_screen(const std::string& path, const std::string& why) {
    return "cannot write screen file " + shown(path) + ": " + shown(why) + "\n";
}

std::string cannot_write_report(const std::string& path, const std::string& why) {
    return "cannot write report file " + shown(path) + ": " + shown(why) + "\n";
}

std::string cannot_open_text(const std::string& path, const std::string& why) {
    return "cannot open text file " + shown(path) + ": " + shown(why) + "\n";
}

std::string cannot_write_text(const std::string& path, const std::string& why) {
    return "cannot write text file " + shown(path) + ": " + shown(why) + "\n";
}

std::string text_trouble(const std::string& what) {
    return "--text: " + shown(what) + "\n";
}

// No line end, so that report_without_characters can set the reason in the middle of its own line.
std::string no_character_list(const std::string& path) {
    return "no character list " + shown(path) + " beside the support file";
}

std::string character_list_short(const std::string& path, size_t names, int char_no) {
    return shown(path) + " names " + to_string(names) + " characters; char_num asks for " +
           to_string(char_no);
}

std::string frame_shown_prompt(const std::string& program, int64_t frame) {
    return shown(program) + ": frame " + to_string(frame) +
           " shown; press a key for the next frame, Escape to end";
}

std::string done_prompt(const std::string& program) {
    return shown(program) + ": done; press a key to end";
}

std::string stopped_by_key(const std::string& program) {
    return shown(program) + ": stopped by a key pressed during fitting (--batch ignores keys)\n";
}

std::string warning(const std::string& what) {
    return "warning: " + shown(what) + "\n";
}

// The column count appears twice, as the limit passed and as the number of frames drawn whole.
std::string screen_full(int32_t columns) {
    return "warning: more than " + to_string(columns) + " frames with ink: the screen shows the " +
           "first " + to_string(columns) +
           " whole, later ones are drawn over the template strip or below the screen (--report " +
           "keeps them all)\n";
}

std::string support_runs_short(const std::string& path, int held, int char_no) {
    return "warning: support file " + shown(path) + " holds " + to_string(held) +
           " whole template records of the " + to_string(char_no) +
           " char_num asks for; the rest read past its end\n";
}

// The reason stands between "warning: " and the rest of the sentence, so it needs neither a prefix
// nor a line end.
std::string report_without_characters(const std::string& trouble) {
    return "warning: " + shown(trouble) + "; the report goes without characters\n";
}

std::string model_for_another_frame_size(const std::string& model, int32_t trained_cols,
                                         int32_t trained_rows, int32_t cols, int32_t rows) {
    return "warning: ranking model " + shown(model) + " was trained on " + to_string(trained_cols) +
           " x " + to_string(trained_rows) + " frames and reads features of the frame's size; " +
           "this run's frames are " + to_string(cols) + " x " + to_string(rows) +
           ", which it ranks poorly (training/train-ranker makes models for any frame size)\n";
}

std::string text_on_one_line(const std::string& layout, int64_t counted, const std::string& frames,
                             int64_t held) {
    return "warning: " + shown(layout) + " counts " + to_string(counted) + " frames, " +
           shown(frames) + " holds " + to_string(held) + ": the text goes on one line\n";
}

std::string text_and_report_on_stdout() {
    return "--text=- and --report=- both name standard output; give each its own\n";
}

std::string out_of_memory() {
    return "memory allocation error in main\n";
}

std::string internal_error(const std::string& what) {
    return "internal error: " + shown(what) + "\n";
}

std::string cannot_open_frames_on(const std::string& path, const std::string& host) {
    return "cannot open file " + shown(path) + " on " + shown(host) + "\n";
}

// size_here is text, not a number, so it can also say something other than a size; the wording
// adds no unit after it, so the caller's string must include "bytes" where it gives one.
std::string frames_differ_in_size(const std::string& path, uint64_t bytes,
                                  const std::string& origin, const std::string& size_here,
                                  const std::string& host) {
    return "frames file " + shown(path) + " is " + to_string(bytes) + " bytes on " + shown(origin) +
           " but " + shown(size_here) + " on " + shown(host) +
           "; every host must see the same frames file\n";
}

// The text names host before origin, the reverse of the parameters and of frames_differ_in_size;
// check the order when editing either.
std::string frames_differ_in_content(const std::string& path, const std::string& origin,
                                     const std::string& host) {
    return "frames file " + shown(path) + " holds other bytes on " + shown(host) + " than on " +
           shown(origin) +
           " (same size, another digest); every host must see the same frames file\n";
}

std::string frame_reads_differently(int64_t frame, const std::string& path,
                                    const std::string& host) {
    return "frame " + to_string(frame) + " of " + shown(path) + " reads differently on " +
           shown(host) + "; every host must see the same frames file\n";
}

// Each machine is followed by its own program in the parameters; all four are strings, so a
// mixed-up pair compiles and blames the wrong machine.
std::string programs_differ(const std::string& host, const std::string& program,
                            const std::string& origin, const std::string& origin_program) {
    return shown(host) + " runs " + shown(program) + " and " + shown(origin) + " runs " +
           shown(origin_program) + "; every process must run the same program\n";
}

std::string frames_not_regular(const std::string& path) {
    return "frames file " + shown(path) +
           " is not a regular file; a cluster run reads its frames by offset\n";
}

std::string unreadable_answer(int process) {
    return "process " + to_string(process) + " sent an answer that cannot be read\n";
}

std::string unreadable_results(int process) {
    return "process " + to_string(process) + " sent results that cannot be read\n";
}

std::string results_do_not_match(uint64_t chunk) {
    return "results of chunk " + to_string(chunk) + " do not match the frames dealt\n";
}

}  // namespace match::msg
