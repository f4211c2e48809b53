#pragma once

#include <cstddef>
#include <string_view>

namespace ui {

// Of any text, at most this much reaches Pango: more than the widest label shows on one line
// (a tablet's width in the narrowest letters), and little enough that Pango's costlier paths
// (runs of tabs, long runs of combining marks, alternating directions), which grow with the
// square of the text, stay near a millisecond a layout.
inline constexpr std::size_t maxLaidOutClusters = 500;
// Bounds a text whose clusters are long, such as letters under several accents each.
inline constexpr std::size_t maxLaidOutCodePoints = 1000;
// Of a cluster longer than any script composes (a letter under hundreds of accents), at most
// this many code points: Unicode's stream-safe text holds at most 30 combining marks after a
// base character, and an emoji sequence joined by zero-width joiners stays well below that.
inline constexpr std::size_t maxLaidOutClusterCodePoints = 32;

// Stands for the rest of a text that was cut.
inline constexpr std::string_view cutMark = "\u2026";

// What a layout takes of a text. A text of at most maxLaidOutClusters code points is whole;
// of a longer one, the longest start that holds at most maxLaidOutClusters grapheme clusters
// and maxLaidOutCodePoints code points. That start ends on a cluster boundary, except that a
// cluster of more than maxLaidOutClusterCodePoints is cut after that many, so that its start
// still shows at little cost. It never ends inside a UTF-8 sequence, so it is valid UTF-8
// whenever the text is.
std::string_view laidOutPrefix(std::string_view text);

}
