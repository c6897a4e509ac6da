// What the driver does with the screen besides drawing: the window's title,
// keeping the window up to date, its keys, and the PNG snapshots.
#pragma once

#include <optional>
#include <string>

#include "platform/graphics.h"
#include "platform/keyboard.h"

namespace match {

class ScreenOutput {
  public:
    // After a successful initgraph: keys typed into the window reach the keyboard.
    void attach(Graphics& g, Keyboard& keyboard);
    bool attached() const { return graphics_ != nullptr; }
    void set_title(const std::string& title);
    // Shows the framebuffer in the window; unforced calls are paced.
    void refresh(bool force);
    // axmatch: the page about to be cleared, as PATH with -P<page> before the extension.
    void write_page(const std::optional<std::string>& path, int page);
    // The final screen; an empty string when written, else the error line.
    std::string write_final(const std::string& path);

  private:
    Graphics* graphics_ = nullptr;
};

}  // namespace match
