#pragma once

namespace ui {
class View;
}

// Rounded corners that clip the content, with no border.
void zavroRoundCorners(ui::View& view, double radius);
