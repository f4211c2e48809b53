#pragma once

namespace services {

// The two forms of the store's rating request: the plain one of older systems and the one
// tied to a window scene (system 14 and later).
enum class ReviewRequestForm { Plain, InScene };

}
