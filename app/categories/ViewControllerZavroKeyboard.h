#pragma once

#include <memory>

namespace ui {
class GestureRecognizer;
class ViewController;
}

// While any keyboard is up, a tap anywhere on the screen's view ends editing. Registers two
// keyboard observers on the default notification centre, delivered on the main queue; they
// hold the screen weakly and the tap recogniser strongly and are never removed.
void vcZavroDismissKeyboard(const std::shared_ptr<ui::ViewController>& screen);

// The tap's action: ends editing in the screen's view, forcing the keyboard away.
void tapAnywhereToDismissKeyboard(ui::ViewController& screen, ui::GestureRecognizer& recognizer);
