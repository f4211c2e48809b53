/*
 * Checks opening a shared library at run time, which gives either the library or the loader's
 * error text. It also checks binding named functions into function pointers, either one at a time
 * or through a binder that records the first name it could not find.
 */
#include "platform/foundation/SharedLibrary.h"

#include <gtest/gtest.h>

namespace {

TEST(SharedLibrary, BindsTheFunctionsOfALibraryOpenedAtRunTime)
{
    // libm.so.6 is the soname of the C maths library on glibc systems, and sqrt of 81 is exactly
    // 9.
    auto opened = foundation::SharedLibrary::open("libm.so.6");
    // On failure, the streamed message is the error text held in the variant.
    ASSERT_TRUE(std::holds_alternative<foundation::SharedLibrary>(opened)) << std::get<std::string>(opened);
    const auto& library = std::get<foundation::SharedLibrary>(opened);
    double (*squareRoot)(double) = nullptr;
    ASSERT_TRUE(library.bind(squareRoot, "sqrt"));
    EXPECT_EQ(squareRoot(81.0), 9.0);

    void (*absent)() = nullptr;
    EXPECT_FALSE(library.bind(absent, "zavro_no_such_function"));
    // A failed bind leaves the pointer as it was, here null.
    EXPECT_EQ(absent, nullptr);
}

TEST(SharedLibrary, ABinderNamesTheFirstFunctionTheLibraryLacks)
{
    auto opened = foundation::SharedLibrary::open("libm.so.6");
    ASSERT_TRUE(std::holds_alternative<foundation::SharedLibrary>(opened));
    foundation::SharedLibrary::Binder bind(std::get<foundation::SharedLibrary>(opened));
    double (*cosine)(double) = nullptr;
    void (*absent)() = nullptr;
    void (*alsoAbsent)() = nullptr;
    double (*sine)(double) = nullptr;
    bind(cosine, "cos");
    // Nothing is missing while every bind has succeeded.
    EXPECT_EQ(bind.missing(), nullptr);
    bind(absent, "zavro_first_absent");
    bind(alsoAbsent, "zavro_second_absent");
    bind(sine, "sin");
    // missing() stays on the first absent name even after a second absent name and a present one
    // are bound.
    EXPECT_STREQ(bind.missing(), "zavro_first_absent");
    EXPECT_NE(cosine, nullptr);
}

TEST(SharedLibrary, AMissingLibraryGivesTheLoadersReason)
{
    auto opened = foundation::SharedLibrary::open("libzavro-no-such-library.so.0");
    ASSERT_TRUE(std::holds_alternative<std::string>(opened));
    // The loader's reason names the library that could not be found.
    EXPECT_NE(std::get<std::string>(opened).find("libzavro-no-such-library.so.0"), std::string::npos);
}

}
