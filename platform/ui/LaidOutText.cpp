#include "platform/ui/LaidOutText.h"

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <algorithm>
#include <memory>

namespace ui {

namespace {

bool continuesSequence(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The byte offset just past the first `count` code points, or the text's size when it holds
// fewer.
std::size_t afterCodePoints(std::string_view text, std::size_t count)
{
    std::size_t end = 0;
    for (std::size_t seen = 0; seen < count && end < text.size(); ++seen) {
        ++end;
        while (end < text.size() && continuesSequence(text[end]))
            ++end;
    }
    return end;
}

// The end of the prefix of at most maxLaidOutClusters clusters within `limit`, with a long
// cluster cut short. `text` holds one code point beyond the limit (when there is one), which
// is all the look-ahead a cluster boundary needs.
std::size_t clusterPrefixEnd(std::string_view text, std::size_t limit)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UText, decltype(&utext_close)> utext(
        utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status), &utext_close);
    std::unique_ptr<icu::BreakIterator> clusters(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_SUCCESS(status))
        clusters->setText(utext.get(), status);
    if (U_FAILURE(status))
        return limit;
    std::size_t boundary = 0;
    for (std::size_t count = 0; count < maxLaidOutClusters && boundary < limit; ++count) {
        int32_t next = clusters->next();
        if (next == icu::BreakIterator::DONE)
            break;
        std::size_t longClusterCut = boundary + afterCodePoints(text.substr(boundary), maxLaidOutClusterCodePoints);
        if (static_cast<std::size_t>(next) > longClusterCut)
            return std::min(longClusterCut, limit);
        if (static_cast<std::size_t>(next) > limit)
            break;
        boundary = static_cast<std::size_t>(next);
    }
    return boundary;
}

}

std::string_view laidOutPrefix(std::string_view text)
{
    // A text of few code points has few clusters: most texts end here.
    if (afterCodePoints(text, maxLaidOutClusters) == text.size())
        return text;
    std::size_t limit = afterCodePoints(text, maxLaidOutCodePoints);
    std::size_t lookAhead = limit + afterCodePoints(text.substr(limit), 1);
    return text.substr(0, clusterPrefixEnd(text.substr(0, lookAhead), limit));
}

}
