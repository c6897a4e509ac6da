// The window side of the graphics layer: backend choice, refresh pacing,
// the title, the key source, and (under Xvfb) the SDL2 window itself.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "common/process_runner.h"
#include "display/screen_images.h"
#include "platform/graphics.h"
#include "platform/window.h"
#if MATCH_HAVE_WINDOW
#include "platform/sdl/sdl_keys.h"
#endif

namespace match {
namespace {

// Sets environment variables for one scope and puts the old values back.
class EnvironmentScope {
  public:
    // A null value removes the variable instead of setting it. The old state is recorded before
    // each change, so a name set twice gets two entries.
    void set(const char* name, const char* value) {
        remember(name);
        if (value == nullptr) {
            unsetenv(name);
        } else {
            setenv(name, value, 1);
        }
    }
    ~EnvironmentScope() {
        // Undoing runs from the newest entry to the oldest. When DISPLAY is first removed and then
        // set to "", the entries are its original value and "not set"; going backwards removes it
        // and then puts the original back, while going forwards would leave it removed.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                unsetenv(it->first.c_str());
            }
        }
    }

  private:
    void remember(const char* name) {
        // The value is copied into a string because a later setenv may invalidate the pointer from
        // getenv. An unset variable is kept as nullopt, distinct from one set to an empty value.
        const char* old = getenv(name);
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A key source with nothing to give; -1 is the answer for "no key within the timeout". The refresh
// test needs only its address.
class FakeKeys : public KeySource {
  public:
    bool key_waiting() override { return false; }
    int take_key(int) override { return -1; }
};

// Stands in for a real window and counts the calls it gets. It copies the top left pixel at the
// moment of showing, which lets a test prove which framebuffer contents were handed over.
class FakeWindow : public Window {
  public:
    void poll() override { ++polls; }
    void show(const Graphics& g) override {
        ++shows;
        shown_pixel = g.pixels[0];
    }
    void set_title(const std::string& t) override { title = t; }
    KeySource& keys() override { return key_source; }
    int scale() const override { return 1; }

    int polls = 0, shows = 0;
    uint8_t shown_pixel = 0;
    std::string title;
    FakeKeys key_source;
};

TEST(WindowBackend, NoneHasNoWindowAndEveryWindowCallIsANoOp) {
    Graphics g;
    initgraph(g, DisplayBackend::none, "sqmatch");
    EXPECT_EQ(graphresult(g), grOk);
    EXPECT_EQ(g.window, nullptr);
    EXPECT_EQ(window_key_source(g), nullptr);
    refresh_screen(g);
    refresh_screen_now(g);
    set_window_title(g, "sqmatch - frame 3");
    // The title is stored in the Graphics itself, so it changes even without a window to pass it
    // on to.
    EXPECT_EQ(g.title, "sqmatch - frame 3");
    closegraph(g);
}

TEST(WindowBackend, AutomaticWithoutADisplayVariableIsOffScreen) {
    EnvironmentScope env;
    env.set("DISPLAY", nullptr);
    env.set("WAYLAND_DISPLAY", nullptr);
    EXPECT_FALSE(display_variable_set());
    Graphics g;
    initgraph(g, DisplayBackend::automatic, "axmatch");
    EXPECT_EQ(graphresult(g), grOk);
    EXPECT_EQ(g.window, nullptr);
    // An empty DISPLAY counts as no display. The answers change with each set call, so the
    // variables have to be read anew and not cached.
    env.set("DISPLAY", "");
    EXPECT_FALSE(display_variable_set());
    env.set("WAYLAND_DISPLAY", "wayland-0");
    EXPECT_TRUE(display_variable_set());
}

TEST(WindowBackend, AnUnreachableDisplayFailsWindowAndFallsBackForAutomatic) {
    EnvironmentScope env;
    // This display number is one that no server is expected to serve. The other two variables are
    // removed so that SDL cannot reach a display by another route or driver.
    env.set("DISPLAY", ":97531");
    env.set("WAYLAND_DISPLAY", nullptr);
    env.set("SDL_VIDEODRIVER", nullptr);
    Graphics automatic;
    initgraph(automatic, DisplayBackend::automatic, "sqmatch");
    EXPECT_EQ(graphresult(automatic), grOk);
    EXPECT_EQ(automatic.window, nullptr);

    Graphics window;
    initgraph(window, DisplayBackend::window, "sqmatch");
    const int code = graphresult(window);
    // The two failure codes separate a build that has window support but could not open one from a
    // build without it. The message check below holds for both.
    EXPECT_EQ(code, window_backend_built() ? grNoWindow : grNoWindowBackend);
    EXPECT_EQ(window.window, nullptr);
    const std::string message = grapherrormsg(code);
    // rfind with start position 0 can match only at the beginning, so this is a prefix test. The
    // size check after it then proves that some reason follows the prefix.
    EXPECT_EQ(message.rfind("Graphics error: no window could be opened", 0), 0u) << message;
    EXPECT_GT(message.size(), std::string("Graphics error: no window could be opened").size())
        << "the message names the reason";
}

TEST(WindowRefresh, UnforcedRefreshesArePacedForcedOnesAreNot) {
    Graphics g;
    // Starting with the none backend leaves the window pointer empty, so the fake can be put in
    // its place without a display.
    initgraph(g, DisplayBackend::none, "sqmatch");
    // The test keeps its own shared reference, so the counters can still be read after closegraph
    // and the reference count can be checked.
    auto fake = std::make_shared<FakeWindow>();
    g.window = fake;
    refresh_screen(g);  // the first one always shows
    refresh_screen(g);
    refresh_screen(g);
    // The three calls above come within one refresh interval, so only the first shows, but all
    // three poll. If pacing also held back the polling, key and close events would wait with it.
    EXPECT_EQ(fake->shows, 1);
    EXPECT_EQ(fake->polls, 3);  // events are handled every time
    putpixel(g, 0, 0, 9);
    // This comes straight after a show, when an unforced refresh would be held back. The pixel
    // value 9 proves that the current framebuffer was passed on.
    refresh_screen_now(g);
    EXPECT_EQ(fake->shows, 2);
    EXPECT_EQ(fake->shown_pixel, 9);
    // The wait is longer than one interval after the last show, forced or not, so the next
    // unforced refresh is due.
    std::this_thread::sleep_for(kRefreshInterval + std::chrono::milliseconds(5));
    refresh_screen(g);
    EXPECT_EQ(fake->shows, 3);
    set_window_title(g, "axmatch - frame 7");
    EXPECT_EQ(fake->title, "axmatch - frame 7");
    EXPECT_EQ(window_key_source(g), &fake->key_source);
    closegraph(g);
    EXPECT_EQ(g.window, nullptr);
    // closegraph has to drop its reference to the window; only the test's own one remains.
    EXPECT_EQ(fake.use_count(), 1);
}

#if MATCH_HAVE_WINDOW

// Builds a key press from symbol and modifiers alone; the scancode stays zero, so the mapping
// under test cannot depend on it.
SDL_Keysym key(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Keysym ks{};
    ks.sym = sym;
    ks.mod = mod;
    return ks;
}

// Shift and Caps Lock cancel each other for letters, and keypad digits count as digits only with
// Num Lock on. Control keeps the low five bits of the letter: 'c' is 99, which gives 3. Keys
// without a single character share kSequenceKey, and modifier keys alone give -1, so they are no
// key press.
TEST(WindowKeys, KeyPressesBecomeTerminalKeyCodes) {
    struct Case {
        SDL_Keycode sym;
        Uint16 mod;
        int code;
    };
    for (auto [sym, mod, code] : {Case{SDLK_ESCAPE, KMOD_NONE, 27},
                                  Case{SDLK_a, KMOD_NONE, 'a'},
                                  Case{SDLK_a, KMOD_LSHIFT, 'A'},
                                  Case{SDLK_a, KMOD_CAPS, 'A'},
                                  Case{SDLK_a, KMOD_CAPS | KMOD_RSHIFT, 'a'},
                                  Case{SDLK_c, KMOD_LCTRL, 3},
                                  Case{SDLK_1, KMOD_NONE, '1'},
                                  Case{SDLK_1, KMOD_LSHIFT, '!'},
                                  Case{SDLK_SLASH, KMOD_LSHIFT, '?'},
                                  Case{SDLK_SPACE, KMOD_NONE, ' '},
                                  Case{SDLK_RETURN, KMOD_NONE, '\r'},
                                  Case{SDLK_KP_ENTER, KMOD_NONE, '\r'},
                                  Case{SDLK_BACKSPACE, KMOD_NONE, 127},
                                  Case{SDLK_TAB, KMOD_NONE, '\t'},
                                  Case{SDLK_KP_5, KMOD_NUM, '5'},
                                  Case{SDLK_KP_0, KMOD_NUM, '0'},
                                  Case{SDLK_KP_5, KMOD_NONE, kSequenceKey},
                                  Case{SDLK_UP, KMOD_NONE, kSequenceKey},
                                  Case{SDLK_F1, KMOD_NONE, kSequenceKey},
                                  Case{SDLK_DELETE, KMOD_NONE, kSequenceKey},
                                  Case{SDLK_LSHIFT, KMOD_LSHIFT, -1},
                                  Case{SDLK_RCTRL, KMOD_NONE, -1},
                                  Case{SDLK_CAPSLOCK, KMOD_NONE, -1}}) {
        EXPECT_EQ(sdl_key_code(key(sym, mod)), code) << SDL_GetKeyName(sym) << " mod " << mod;
    }
}

// xvfb-run -a looks for a free server number from this one on; tests that
// start Xvfb at the same time would race for one number, so each process
// starts its search at its own place.
std::string xvfb_first_server() {
    // The result lies between 100 and 20099: process 45123 starts its search at 5223.
    return std::to_string(100 + getpid() % 20000);
}

// Runs the SdlWindowUnderXvfb tests of this program again under xvfb-run.
TEST(WindowUnderXvfb, TheSdlWindowShowsTheScreenAndTakesItsKeys) {
    // The outer run sets this variable for the inner one. It keeps this test from starting yet
    // another run and lets the fixture below do its work.
    if (getenv("MATCH_TEST_UNDER_XVFB") != nullptr) GTEST_SKIP() << "already under Xvfb";
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xvfb-run is not installed; the SDL window is not tested";
    }
    if (std::system("command -v import > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "ImageMagick's import is not installed; the SDL window is not tested";
    }
    const std::string log = (std::filesystem::temp_directory_path() /
                             ("match-xvfb-" + std::to_string(getpid()) + ".log"))
                                .string();
    // The program is named by /proc and this process's number, because /proc/self would mean
    // whichever process in the xvfb-run chain looks it up. The screen size matches the
    // framebuffer, which the pixel comparison relies on.
    const std::string command = "MATCH_TEST_UNDER_XVFB=1 SDL_VIDEODRIVER=x11 " +
                                match::testing::window_process_sanitizer_options() +
                                " xvfb-run -a -n " + xvfb_first_server() +
                                " -s '-screen 0 640x480x24' /proc/" + std::to_string(getpid()) +
                                "/exe --gtest_filter='SdlWindowUnderXvfb.*' > " + log + " 2>&1";
    const int status = std::system(command.c_str());
    std::string output;
    // If the log cannot be opened, the output stays empty and the search for the PASSED line
    // fails.
    if (FILE* f = std::fopen(log.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) output.append(buffer, n);
        std::fclose(f);
    }
    std::filesystem::remove(log);
    EXPECT_EQ(status, 0) << output;
    // The exit status is also 0 when tests are skipped or the filter matches none, so the output
    // is checked too. The number is that of the SdlWindowUnderXvfb tests and must change when one
    // is added or removed.
    EXPECT_NE(output.find("[  PASSED  ] 3 tests."), std::string::npos) << output;
    EXPECT_EQ(output.find("SKIPPED"), std::string::npos) << output;
}

class SdlWindowUnderXvfb : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, but gtest still calls TearDown, so
        // closegraph also has to cope with a Graphics that was not opened.
        if (getenv("MATCH_TEST_UNDER_XVFB") == nullptr) {
            GTEST_SKIP() << "runs under Xvfb, started by WindowUnderXvfb";
        }
        initgraph(g, DisplayBackend::window, "window test");
        ASSERT_EQ(graphresult(g), grOk) << grapherrormsg(graphresult(g));
        ASSERT_NE(g.window, nullptr);
    }
    void TearDown() override { closegraph(g); }

    // Lets the window handle its events for a while (mapping, exposure).
    void settle() {
        // Asking for a waiting key is what makes the window handle its events here. Without a key
        // this takes about 200 ms, five rounds of 40, and then draws again in case the first
        // picture came before the window was visible. A waiting key ends it early, without that
        // redraw.
        KeySource* keys = window_key_source(g);
        for (int i = 0; i < 5; ++i) {
            if (keys->key_waiting()) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
        }
        refresh_screen_now(g);
    }

    static void push_key(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym = key(sym, mod);
        // The event goes straight into SDL's queue, so neither keyboard focus nor the X server
        // matters. SDL copies it, so the local variable may go out of scope.
        SDL_PushEvent(&e);
    }

    Graphics g;
};

TEST_F(SdlWindowUnderXvfb, ShowsTheFramebufferPixelForPixel) {
    EXPECT_EQ(g.window->scale(), 1);  // a 640 x 480 desktop fits one screen pixel a pixel
    for (int c = 0; c < kColours; ++c) {
        // Each colour gets a bar 40 pixels wide: colour 3 covers columns 120 to 159. Neighbouring
        // bars alternate between two fill styles.
        setfillstyle(g, c % 2 == 0 ? 1 : 9, c);
        bar(g, 40 * c, 100, 40 * c + 39, 300);
    }
    setcolor(g, 12);
    setlinestyle(g, 4, 0x5555, 1);
    // The frame lies on the outermost pixels, and its pattern has every other bit set, so a
    // picture that is shifted, cropped or scaled by even one pixel differs.
    rectangle(g, 0, 0, 639, 479);
    refresh_screen_now(g);
    settle();
    const std::string shot = (std::filesystem::temp_directory_path() /
                              ("match-window-" + std::to_string(getpid()) + ".png"))
                                 .string();
    // This captures the whole virtual screen, not just the window, so the window also has to sit
    // at its top left corner without a border.
    ASSERT_EQ(std::system(("import -window root " + shot).c_str()), 0);
    test::RgbImage image;
    ASSERT_EQ(test::read_png_rgb(shot, image), "");
    std::filesystem::remove(shot);
    EXPECT_EQ(test::first_difference(image, test::screen_rgb(g)), "");
}

TEST_F(SdlWindowUnderXvfb, KeysTypedIntoTheWindowComeOutInOrder) {
    KeySource* keys = window_key_source(g);
    ASSERT_NE(keys, nullptr);
    EXPECT_FALSE(keys->key_waiting());
    EXPECT_EQ(keys->take_key(20), -1);
    push_key(SDLK_x);
    push_key(SDLK_LSHIFT, KMOD_LSHIFT);  // no key on its own
    push_key(SDLK_y, KMOD_LSHIFT);
    push_key(SDLK_ESCAPE);
    // Four presses were queued but only three keys come out: the Shift press is dropped, and its
    // effect shows in the 'Y'.
    EXPECT_TRUE(keys->key_waiting());
    EXPECT_TRUE(keys->key_waiting());  // testing does not take the key
    EXPECT_EQ(keys->take_key(100), 'x');
    EXPECT_EQ(keys->take_key(100), 'Y');
    EXPECT_EQ(keys->take_key(100), kEscape);
    EXPECT_FALSE(keys->key_waiting());
}

TEST_F(SdlWindowUnderXvfb, ClosingTheWindowIsEscapeFromThenOn) {
    KeySource* keys = window_key_source(g);
    push_key(SDLK_q);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&e);
    EXPECT_TRUE(keys->key_waiting());
    EXPECT_EQ(keys->take_key(100), 'q');  // keys typed before the close come first
    EXPECT_EQ(keys->take_key(100), kEscape);
    EXPECT_TRUE(keys->key_waiting());  // a closed window always has a key waiting
    // Escape comes back even with a timeout of 0 and after one was already taken, so a loop
    // waiting for a key cannot hang on a closed window.
    EXPECT_EQ(keys->take_key(0), kEscape);
    refresh_screen(g);  // showing into a closed window does nothing
    refresh_screen_now(g);
    set_window_title(g, "closed");
}

#endif  // MATCH_HAVE_WINDOW

}  // namespace
}  // namespace match
