#pragma once

namespace ui {

// How a picture fills its view: stretched to the view's size, or scaled with its aspect kept
// until it covers the view (the overflow is drawn unless the view clips).
enum class ContentMode { ScaleToFill, AspectFill };

}
