#pragma once

#include <cstddef>
#include <string_view>

namespace ui {

// Of any text, at most this much reaches Pango: more than the widest label shows on one line
// (a tablet's width in the narrowest letters), and little enough that Pango's costlier paths
// (runs of tabs, long runs of combining marks, alternating directions), which grow with the
// square of the text, stay near a millisecond a layout.
inline constexpr std::size_t maxLaidOutClusters = 500;
// Bounds a text whose clusters are long, such as one letter under thousands of accents.
inline constexpr std::size_t maxLaidOutCodePoints = 1000;

// Stands for the rest of a text that was cut.
inline constexpr std::string_view cutMark = "\u2026";

// The longest start of a text that holds at most maxLaidOutClusters grapheme clusters and
// maxLaidOutCodePoints code points. It ends on a cluster boundary, except inside a cluster
// longer than any script composes (a letter under hundreds of accents), which is cut at the
// code point bound so that its start still shows. It never ends inside a UTF-8 sequence, so
// it is valid UTF-8 whenever the text is.
std::string_view laidOutPrefix(std::string_view text);

}
