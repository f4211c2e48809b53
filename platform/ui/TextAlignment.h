/*
 * Names the horizontal alignments that text can be laid out with.
 */
#pragma once

namespace ui {

enum class TextAlignment { Left, Center, Right };

}
