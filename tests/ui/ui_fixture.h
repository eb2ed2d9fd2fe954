// The controls' tests drive the toolkit through its own event functions, as the frame loop
// does: a bare UiContext (no level, no screens) in an 800 x 600 window, a scripted host,
// and helpers that press, drag and type on controls found by name.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "shell/fake_host.h"
#include "ui/ui.h"

namespace fizz::test {

struct UiGame : UiContext {};

struct Point {
  int x, y;
};

class UiFixture : public ::testing::Test {
 protected:
  std::unique_ptr<UiGame> game = std::make_unique<UiGame>();
  Ui& ui = game->ui;
  FakeHost host;

  UiFixture() {
    ui.windowWidth = 800;
    ui.windowHeight = 600;
  }

  ControlId id(std::string_view name) const {
    const ControlId k = findControl(ui, name);
    EXPECT_NE(k, kNoControl) << "no control " << name;
    return k;
  }
  Control& c(std::string_view name) { return control(ui, id(name)); }

  Point centre(std::string_view name) const {
    const UiBox b = screenBox(ui, id(name));
    return {b.x + b.w / 2, b.y + b.h / 2};
  }

  bool press(Point p, int button = kLeftButton, uint8_t modifiers = 0) {
    return uiMouseDown(*game, host, p.x, p.y, button, modifiers);
  }
  bool release(Point p, int button = kLeftButton) { return uiMouseUp(*game, host, p.x, p.y, button); }
  bool moveTo(Point p, int buttons = 0) { return uiMouseMove(*game, host, p.x, p.y, buttons); }
  void click(Point p, int button = kLeftButton) {
    press(p, button);
    release(p, button);
  }
  void clickOn(std::string_view name) { click(centre(name)); }
  bool key(std::string_view k, uint8_t modifiers = 0) { return uiKeyDown(*game, host, k, modifiers); }
  bool type(std::string_view text) { return uiText(*game, text); }
};

}  // namespace fizz::test
