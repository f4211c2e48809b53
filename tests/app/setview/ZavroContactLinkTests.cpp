/*
 * Checks `zavroIsOpenableContactLink` against a table of links, one test instance per row. The
 * rows pass only `http`/`https` links that have `//` and a host, and `mailto` links with both a
 * local part and a domain. Scheme case does not matter. Other schemes, bare paths, plain text,
 * embedded spaces or newlines, and a leading dash are all refused.
 */
#include "app/views/ZavroContactLink.h"

#include <gtest/gtest.h>

namespace {

// One row: `name` becomes the test's suffix, `link` is the input and `openable` is the expected
// verdict.
struct LinkCase {
    const char* name;
    const char* link;
    bool openable;
};

class ContactLink : public testing::TestWithParam<LinkCase> { };

TEST_P(ContactLink, OnlyWebAddressesWithAHostAndMailAddressesAreOpened)
{
    // Streaming the link into the failure message names the offending input even when the suffix
    // is unclear.
    EXPECT_EQ(zavroIsOpenableContactLink(GetParam().link), GetParam().openable) << GetParam().link;
}

// The lambda turns each row's `name` into the generated test name, so names must be unique and use
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(SidePanel, ContactLink,
    testing::Values(LinkCase { "Mail", "mailto:help@zavro.example", true },
        LinkCase { "MailWithSubject", "mailto:help@zavro.example?subject=%E5%AE%A2%E6%9C%8D", true },
        LinkCase { "Https", "https://zavro.example/contact", true },
        LinkCase { "HttpWithPortAndUser", "http://user@zavro.example:8080", true },
        LinkCase { "SchemeInCapitals", "MAILTO:help@zavro.example", true },
        LinkCase { "File", "file:///etc/passwd", false },
        LinkCase { "Script", "javascript:alert(1)", false },
        LinkCase { "OtherApp", "weixin://dl/chat", false },
        LinkCase { "WebWithoutHost", "https:///path", false },
        LinkCase { "WebWithoutSlashes", "https:zavro.example", false },
        LinkCase { "MailWithoutAddress", "mailto:", false },
        LinkCase { "MailWithoutDomain", "mailto:help@", false },
        LinkCase { "BarePath", "/etc/passwd", false },
        LinkCase { "PlainText", "请加微信 zavro", false },
        LinkCase { "SpaceInside", "https://zavro.example/a b", false },
        LinkCase { "NewlineInside", "mailto:a@b.example\nhttps://x", false },
        LinkCase { "OptionLike", "-https://zavro.example", false }),
    [](const auto& info) { return std::string(info.param.name); });

}
