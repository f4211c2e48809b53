/*
 * Opens a shared library by soname as the SVG backend and checks what comes back: either an
 * SvgLibrary with its four function pointers bound, or a string giving the reason. Each kCases
 * entry gives the test's name, the soname, and a fragment that the reason must contain.
 */
#include "platform/ui/SvgLibrary.h"

#include <gtest/gtest.h>

namespace {

struct OpenCase {
    const char* name;
    const char* soname;
    // Part of the reason it cannot be used; empty when it opens with every function bound.
    const char* failure;
};

const OpenCase kCases[] = {
    { "Librsvg", "librsvg-2.so.2", "" },
    { "MissingLibrary", "libzavro-no-such-library.so.0", "libzavro-no-such-library.so.0" },
    { "LibraryWithoutTheFunctions", "libm.so.6", "libm.so.6 has no rsvg_handle_new_from_data" },
};

class SvgLibraryOpening : public testing::TestWithParam<OpenCase> {
};

TEST_P(SvgLibraryOpening, BindsEveryFunctionOrSaysWhyNot)
{
    const auto& c = GetParam();
    auto opened = ui::SvgLibrary::open(c.soname);
    if (*c.failure) {
        ASSERT_TRUE(std::holds_alternative<std::string>(opened));
        EXPECT_NE(std::get<std::string>(opened).find(c.failure), std::string::npos) << std::get<std::string>(opened);
        return;
    }
    // The streamed reason is evaluated only if the assertion fails, and in that case the variant
    // holds the string.
    ASSERT_TRUE(std::holds_alternative<ui::SvgLibrary>(opened)) << std::get<std::string>(opened);
    const auto& library = std::get<ui::SvgLibrary>(opened);
    EXPECT_NE(library.newFromData, nullptr);
    EXPECT_NE(library.intrinsicSizeInPixels, nullptr);
    EXPECT_NE(library.intrinsicDimensions, nullptr);
    EXPECT_NE(library.renderDocument, nullptr);
}

// Each case is named by its name field, so the results read as, for example,
// SvgLibrary/SvgLibraryOpening.BindsEveryFunctionOrSaysWhyNot/Librsvg.
INSTANTIATE_TEST_SUITE_P(SvgLibrary, SvgLibraryOpening, testing::ValuesIn(kCases), [](const auto& info) { return std::string(info.param.name); });

}
