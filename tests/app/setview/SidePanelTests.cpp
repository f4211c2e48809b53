/*
 * Tests the side panel: the name and validity lines read from the stored records at each show, its
 * five fixed rows and the empty rows past them, its frames on phone and tablet, and what each row
 * does. The contact row sends one request, and the answer decides between a message and handing a
 * link to the URL opener. A second suite passes links through a desktop opener that launches a
 * fake program and logs refusals. Stored names drawn from a shared set of hostile texts check that
 * only a start of the name that fits is shown.
 */
#include "SidePanelFixture.h"

#include "support/HostileTexts.h"

#include "app/categories/ZavroLayout.h"
#include "app/views/HomeZavroBottomViewFixture.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/TextMeasurement.h"
#include "platform/ui/XdgURLOpener.h"
#include "support/FakeXdgOpen.h"
#include "support/LogCapture.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>

namespace setview_test {
namespace {

using test_support::isBusy;
using test_support::shownMessages;

// Scales a height given for a 667-point-high design to the current screen. On a 667-point screen,
// 61 stays 61.
double designHeight(double k)
{
    return k / 667 * ui::Screen::main().bounds().height();
}

// Width of the validity text at the panel's 13-point design font, scaled as above.
double validityWidth(const std::string& text)
{
    return ui::sizeWithAttributes(text, ui::Font::systemFont(designHeight(13))).width;
}

// One stored-record case: optional visitor and user records, the time zone the date is formatted
// in, and the expected name and validity lines.
struct RecordCase {
    const char* name;
    std::optional<foundation::Value> visitor;
    std::optional<foundation::Value> user;
    const char* zone;
    const char* nameLine;
    const char* validityLine;
};

class StoredRecordShown : public SidePanelTest, public testing::WithParamInterface<RecordCase> { };

TEST_P(StoredRecordShown, NameAndValidityComeFromTheRecordReadAtEveryShow)
{
    const auto& row = GetParam();
    // Sets TZ for this test's scope, so the validity date is formatted in the case's zone.
    test_support::ScopedEnvironment zone;
    zone.set("TZ", row.zone);
    // Before the first show, the labels hold their initial texts.
    EXPECT_EQ(panel->zavroNameLabel()->text(), "");
    EXPECT_EQ(panel->zavroTimeLabel()->text(), "有效期：");

    if (row.visitor)
        ZavroUserDataManager::saveZavroTouristDataWithData(*row.visitor);
    if (row.user)
        ZavroUserDataManager::saveZavroUserDataWithData(*row.user);
    panel->homeZavroSetShowAction();

    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(panel->zavroNameLabel()->text(), row.nameLine);
    const auto& validity = panel->zavroTimeLabel();
    EXPECT_EQ(validity->text(), row.validityLine);
    // An empty validity line leaves the label 2 points wide instead of a measured width.
    EXPECT_DOUBLE_EQ(validity->width(), *row.validityLine ? validityWidth(row.validityLine) : 2);
    EXPECT_DOUBLE_EQ(validity->x(), test::Design::current().w(25));
}

// With both records stored, the user's is shown. With none, the name reads ID:-- and validity is
// empty. An empty viptime is read as time 0, which a zone west of UTC shows on the previous day.
INSTANTIATE_TEST_SUITE_P(SidePanel, StoredRecordShown,
    testing::Values(RecordCase { "NoRecord", {}, {}, "UTC", "ID:--", "" },
        RecordCase { "OnlyTheVisitorRecord", storedRecord("游客42", "1700000000"), {}, "Asia/Shanghai", "ID:游客42", "有效期：2023-11-15" },
        RecordCase { "BothRecordsShowTheUsers", storedRecord("游客42", "1700000000"), storedRecord("会员7", "1800000000"), "UTC",
            "ID:会员7", "有效期：2027-01-15" },
        RecordCase { "EmptyValidityIsTheEpochsFirstSecond", storedRecord("", ""), {}, "America/New_York", "ID:", "有效期：1969-12-31" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SidePanelTest, RecordChangedWhileShownIsReadAgainAtTheNextShow)
{
    // The first show finds no record. The second show must pick up the one saved in between.
    panel->homeZavroSetShowAction();
    EXPECT_EQ(panel->zavroNameLabel()->text(), "ID:--");
    ZavroUserDataManager::saveZavroTouristDataWithData(storedRecord("游客42", "1700000000"));
    panel->homeZavroSetShowAction();
    EXPECT_EQ(panel->zavroNameLabel()->text(), "ID:游客42");
}

TEST_F(SidePanelTest, FiveRowsInTheirOrderAllShownAtOnce)
{
    const auto& table = panel->tableZavroView();
    // Rows are 61 design points high and the table is exactly five rows tall, so every row is in
    // view without scrolling.
    ASSERT_EQ(table->numberOfRows(), 5);
    EXPECT_DOUBLE_EQ(table->rowHeight(), designHeight(61));
    EXPECT_DOUBLE_EQ(table->height(), 5 * designHeight(61));
    const char* titles[] = { "免费加速", "隐私政策", "服务条款", "版本号", "联系我们" };
    const char* icons[] = { "Zavro_Set_Image 9", "Zavro_Set_Image 3", "Zavro_Set_Image 4", "Zavro_Set_Image 5", "Zavro_Set_Image 7" };
    for (int row = 0; row < 5; ++row) {
        auto cell = std::dynamic_pointer_cast<ZavroSetTableCell>(table->cellForRow(row));
        ASSERT_TRUE(cell) << row;
        EXPECT_EQ(cell->zavroTitleLabel()->text(), titles[row]);
        EXPECT_DOUBLE_EQ(cell->zavroTitleLabel()->width(),
            ui::sizeWithAttributes(titles[row], ui::Font::systemFont(designHeight(14))).width);
        EXPECT_EQ(cell->zavroImageView()->image(), ui::Image::named(icons[row]));
    }
}

// The panel's rows never change, so the table is made to count past them, as a table does whose
// data shrank without a reload: rows dragged into view there stay empty and their taps do nothing.
TEST_F(SidePanelTest, RowsPastThePanelsListStayEmptyAndTheirTapsDoNothing)
{
    int freeCalls = 0;
    panel->setZavroSetFreeBlock([&freeCalls] { ++freeCalls; });
    panel->homeZavroSetShowAction();
    const auto& table = panel->tableZavroView();
    // Raising the count to 8 while the panel's list stays at five gives a table that counts past
    // its data.
    table->setNumberOfRows([](ui::TableView&) { return 8; });
    table->reloadData();

    double rowHeight = table->rowHeight();
    ui::Point top = table->convertToWindow(table->bounds().origin);
    // The drag starts four rows down and ends one row down, so the content scrolls by three rows.
    window->touchDown({ 50, top.y + 4 * rowHeight });
    window->touchMove({ 50, top.y + 2 * rowHeight });
    window->touchMove({ 50, top.y + rowHeight });
    window->touchUp({ 50, top.y + rowHeight });
    ASSERT_DOUBLE_EQ(table->contentOffset().y, 3 * rowHeight);
    // Row 4, the last real row, is still in view after the scroll.
    auto shown = std::dynamic_pointer_cast<ZavroSetTableCell>(table->cellForRow(4));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->zavroTitleLabel()->text(), "联系我们");
    for (int row = 5; row < 8; ++row) {
        EXPECT_FALSE(table->cellForRow(row)) << row;
        // The tap lands in the middle of the slot where `row` now sits, row - 3 rows below the
        // table top. Row 5, for example, is tapped 2.5 rows down.
        window->tap({ 50, top.y + (row - 3 + 0.5) * rowHeight });
    }
    dispatch.runUntilIdle();
    // None of those taps reached a row action: no call, page, message or request, and the list
    // still has five entries.
    EXPECT_EQ(panel->dataZavroArray().size(), 5u);
    EXPECT_EQ(freeCalls, 0);
    EXPECT_TRUE(opener->opened.empty());
    EXPECT_TRUE(shownMessages(*panel).empty());
    EXPECT_TRUE(apiServer().requests().empty());
}

TEST_F(SidePanelTest, ColumnAndCloseAreaSplitTheScreenAndBothCloseButtonsHideThePanel)
{
    auto d = test::Design::current();
    // The blue column takes 60% of the screen width, and the hide button covers the remaining 40%.
    EXPECT_TRUE(test::sameFrame(panel->zavroBlueView()->frame(), { 0, 0, 0.6 * d.W, d.H }));
    EXPECT_TRUE(test::sameFrame(panel->zavroHiddenButton()->frame(), { 0.6 * d.W, 0, d.W - 0.6 * d.W, d.H }));
    EXPECT_TRUE(test::sameFrame(panel->zavroBackButton()->frame(), { d.w(25), ZavroStatusBarHeight() + 8, d.h(33), d.h(33) }));
    EXPECT_TRUE(test::sameFrame(panel->tableZavroView()->frame(),
        { 0, panel->zavroTimeLabel()->bottom() + d.h(15), 0.6 * d.W, 5 * d.h(61) }));

    // Each close button is tried after a fresh show.
    for (const auto* close : { panel->zavroBackButton().get(), panel->zavroHiddenButton().get() }) {
        panel->homeZavroSetShowAction();
        tapView(*close);
        EXPECT_TRUE(panel->isHidden());
    }
}

TEST(SidePanelLayout, TabletScalesEachSizeByItsOwnDimension)
{
    test::DeviceProfileScope scope("tablet");
    auto d = test::Design::current();
    auto panel = HomeZavroSetView::initWithFrame({ 0, 0, d.W, d.H });
    EXPECT_TRUE(test::sameFrame(panel->zavroBlueView()->frame(), { 0, 0, 0.6 * d.W, d.H }));
    // The logo's top is the back button's top plus its h(33) height plus an h(31) gap. The name
    // label and the table are placed from it.
    double logoTop = ZavroStatusBarHeight() + 8 + d.h(33) + d.h(31);
    EXPECT_TRUE(test::sameFrame(panel->zavroLogoImgView()->frame(), { d.w(25), logoTop, d.h(75), d.h(75) }));
    EXPECT_TRUE(test::sameFrame(panel->zavroNameLabel()->frame(), { d.w(25), logoTop + d.h(83), 0.6 * d.W - 2 * d.w(25), d.h(17) }));
    EXPECT_TRUE(test::sameFrame(panel->tableZavroView()->frame(), { 0, logoTop + d.h(138), 0.6 * d.W, 5 * d.h(61) }));
    auto cell = std::dynamic_pointer_cast<ZavroSetTableCell>(panel->tableZavroView()->cellForRow(0));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(test::sameFrame(cell->zavroImageView()->frame(), { d.w(19), d.h(18), d.h(25), d.h(25) }));
    EXPECT_DOUBLE_EQ(cell->zavroTitleLabel()->x(), d.w(19) + d.h(25) + d.w(10));
}

TEST_F(SidePanelTest, PageRowsOpenTheServicePagesAndThePanelStays)
{
    panel->homeZavroSetShowAction();
    tapRow("隐私政策");
    tapRow("服务条款");
    // Both pages come from the service host over https, and opening them leaves the panel shown.
    std::string root = "https://" + foundation::serviceHost() + "/";
    EXPECT_EQ(opener->opened, (std::vector<std::string> { root + "voys.html", root + "vofw.html" }));
    EXPECT_FALSE(panel->isHidden());
}

TEST_F(SidePanelTest, VersionRowShowsTheShortVersionOverTheWholePanelForASecond)
{
    panel->homeZavroSetShowAction();
    tapRow("版本号");
    // The version is shown on the panel itself, not on the blue column, and is gone two seconds
    // later.
    EXPECT_EQ(shownMessages(*panel), std::vector<std::string> { "1.0.3" });
    EXPECT_TRUE(shownMessages(*panel->zavroBlueView()).empty());
    dispatch.advance(std::chrono::seconds(2));
    EXPECT_TRUE(shownMessages(*panel).empty());
}

TEST_F(SidePanelTest, FreeAccelerationRowCallsTheOwnerAndThePanelStays)
{
    int calls = 0;
    // The free row only calls the owner's block and keeps the panel shown.
    panel->setZavroSetFreeBlock([&calls] { ++calls; });
    panel->homeZavroSetShowAction();
    tapRow("免费加速");
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(panel->isHidden());
}

struct ContactCase {
    const char* name;
    test_support::CannedAnswer answer;
    std::vector<std::string> messages;
    std::vector<std::string> opened;
};

class ContactOutcome : public SidePanelTest, public testing::WithParamInterface<ContactCase> { };

TEST_P(ContactOutcome, HidesTheBusyIndicatorThenShowsOneOutcomeOverTheBlueColumn)
{
    apiServer().setAnswer(GetParam().answer);
    panel->homeZavroSetShowAction();
    // Held, so the answer cannot be handled by the tap's own turn of the queues, however
    // quickly it comes.
    apiServer().hold();
    tapRow("联系我们");
    EXPECT_TRUE(isBusy(*panel->zavroBlueView()));
    apiServer().release();
    // Waits on the main queue until the busy indicator is gone. The single outcome is checked
    // after that.
    ASSERT_TRUE(test_support::runMainQueueUntil([&] { return !isBusy(*panel->zavroBlueView()); }));

    EXPECT_EQ(shownMessages(*panel->zavroBlueView()), GetParam().messages);
    EXPECT_EQ(opener->opened, GetParam().opened);
    EXPECT_FALSE(panel->isHidden());
    // Each case sends exactly one request, to the contact path.
    EXPECT_EQ(apiServer().requests().size(), 1u);
    EXPECT_EQ(onlyRequest().path, "/api/ZWgetEmail");
}

// A 200 JSON answer with the given body.
test_support::CannedAnswer json(const char* body)
{
    return { 200, "application/json", body };
}

// A non-JSON 503 shows the connection failure text. A non-200 code shows its msg, and an empty
// message when msg is missing, the same as an empty body. A 200 whose data is empty or missing
// shows the no-contact text. No case opens anything.
INSTANTIATE_TEST_SUITE_P(SidePanel, ContactOutcome,
    testing::Values(
        ContactCase { "TransportFailure", { 503, "text/html", "busy" }, { "连接服务器失败,请检查您的网络" }, {} },
        ContactCase { "RefusalShowsItsMsg", json(R"({"code":500,"msg":"稍后再试"})"), { "稍后再试" }, {} },
        ContactCase { "RefusalWithoutMsgShowsAnEmptyMessage", json(R"({"code":500})"), { "" }, {} },
        ContactCase { "EmptyBodyIsARefusalWithoutMsg", { 200, "application/json", "" }, { "" }, {} },
        ContactCase { "EmptyLinkHasNoContact", json(R"({"code":200,"data":""})"), { "暂无联系方式" }, {} },
        ContactCase { "MissingLinkHasNoContact", json(R"({"code":200,"msg":"成功"})"), { "暂无联系方式" }, {} }),
    [](const auto& info) { return std::string(info.param.name); });

// What becomes of a contact link in a window: handed to the desktop, refused by the desktop's
// opener, or, for text that is no address, never asked for and reported as no contact.
enum class LinkOutcome { Desktop, Refused, NoContact };

// One link case: the link put in the answer's data, where it ends up, and optionally the exact
// refusal reason to look for in the log.
struct LinkCase {
    const char* name;
    const char* link;
    LinkOutcome outcome;
    // The refusal's log line, where the case is about its reason.
    const char* refusal = nullptr;
};

class ContactLink : public SidePanelTest, public testing::WithParamInterface<LinkCase> {
protected:
    // Taps "联系我们" against an answer carrying the link and waits for its outcome.
    void requestContact()
    {
        // The answer is built through nlohmann::json, so quotes, control characters and non-ASCII
        // text in the link are escaped inside the body.
        apiServer().setAnswer(json(nlohmann::json { { "code", 200 }, { "data", GetParam().link } }.dump().c_str()));
        panel->homeZavroSetShowAction();
        tapRow("联系我们");
        ASSERT_TRUE(test_support::runMainQueueUntil([&] { return !isBusy(*panel->zavroBlueView()); }));
    }

    std::vector<std::string> expectedMessages() const
    {
        // Only a link that is no address produces a message. Links handed on, or refused by the
        // desktop, show none.
        return GetParam().outcome == LinkOutcome::NoContact ? std::vector<std::string> { "暂无联系方式" } : std::vector<std::string> {};
    }

    test_support::FakeXdgOpen desktop;
};

// The fixture's recording opener receives every link that has the form of an address, including
// those the desktop opener refuses. Only NoContact links are never handed over.
TEST_P(ContactLink, HeadlessEveryAddressIsHandedToThePlatform)
{
    requestContact();
    EXPECT_EQ(shownMessages(*panel->zavroBlueView()), expectedMessages());
    bool isAddress = GetParam().outcome != LinkOutcome::NoContact;
    EXPECT_EQ(opener->opened, isAddress ? std::vector<std::string> { GetParam().link } : std::vector<std::string> {});
}

TEST_P(ContactLink, InAWindowOnlyWebMailAndTelephoneAddressesReachTheDesktop)
{
    // Replaces the recording opener with one that launches the fake desktop program.
    ui::Application::shared().setURLOpener(std::make_shared<ui::XdgURLOpener>(desktop.program()));
    test_support::LogCapture log;
    requestContact();
    EXPECT_EQ(shownMessages(*panel->zavroBlueView()), expectedMessages());

    // An address opened after the link's: once it has reached the desktop, so would have the
    // link's, whose launch started first.
    const std::string later = "https://later.zavro.example/";
    ui::Application::shared().openURL(later);
    std::vector<std::vector<std::string>> expected { { later } };
    if (GetParam().outcome == LinkOutcome::Desktop)
        expected.push_back({ GetParam().link });
    // Launches may finish in either order, so both lists are sorted before they are compared.
    ASSERT_TRUE(desktop.waitForLaunches(expected.size()));
    auto launched = desktop.launches();
    std::sort(launched.begin(), launched.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(launched, expected);

    auto lines = log.lines();
    // A refused link logs exactly one refusal line. Every other outcome logs none.
    auto refusals = std::count_if(lines.begin(), lines.end(), [](const std::string& line) { return line.starts_with("open-URL refused"); });
    EXPECT_EQ(refusals, GetParam().outcome == LinkOutcome::Refused ? 1 : 0);
    // Where a case names its reason, the log must hold that exact refusal line.
    if (GetParam().refusal) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), std::string("open-URL refused: ") + GetParam().refusal), lines.end());
    }
}

// Refusal reasons shared by several mail cases. Each is matched after the "open-URL refused: "
// prefix.
constexpr const char* kOtherField = "a mail address with a header field other than subject, body, cc and bcc";
constexpr const char* kNoFieldName = "a mail address with a header field without a name";
constexpr const char* kEncodedSeparator = "a mail address with an encoded \"?\" or \"&\"";

// Links reach the desktop when they are web addresses with a host, mail addresses with an address
// whose only fields are subject, body, cc and bcc (in any case, or percent-encoded), or telephone
// numbers. Other schemes and incomplete addresses are refused. Text with no valid scheme, or with
// spaces or control characters anywhere, counts as no contact.
INSTANTIATE_TEST_SUITE_P(SidePanel, ContactLink,
    testing::Values(LinkCase { "Web", "https://zavro.example/contact?x=1", LinkOutcome::Desktop },
        LinkCase { "WebWithPortAndUser", "http://user@zavro.example:8080", LinkOutcome::Desktop },
        LinkCase { "Mail", "mailto:help@zavro.example", LinkOutcome::Desktop },
        LinkCase { "MailWithSubject", "mailto:help@zavro.example?subject=%E5%AE%A2%E6%9C%8D", LinkOutcome::Desktop },
        LinkCase { "MailWithEveryFieldAContactNeeds",
            "mailto:help@zavro.example,desk@zavro.example?Subject=a&BODY=b%0D%0Ac&cc=c@zavro.example&bcc=d@zavro.example&subject=e",
            LinkOutcome::Desktop },
        LinkCase { "MailWithAnEncodedFieldName", "mailto:help@zavro.example?%73ubject=a=b", LinkOutcome::Desktop },
        LinkCase { "SchemeInCapitals", "MAILTO:help@zavro.example", LinkOutcome::Desktop },
        LinkCase { "Telephone", "tel:4001234567", LinkOutcome::Desktop },
        LinkCase { "ChatApp", "weixin://dl/chat", LinkOutcome::Refused },
        LinkCase { "ChatAppWithQuery", "mqq://im/chat?chat_type=wpa&uin=123", LinkOutcome::Refused },
        LinkCase { "File", "file:///etc/passwd", LinkOutcome::Refused },
        LinkCase { "Script", "javascript:alert(1)", LinkOutcome::Refused },
        LinkCase { "Data", "data:text/html,<script>alert(1)</script>", LinkOutcome::Refused },
        LinkCase { "LocalProgram", "steam://run/440", LinkOutcome::Refused },
        LinkCase { "SettingsPage", "app-settings:", LinkOutcome::Refused },
        LinkCase { "WebWithoutHost", "https:///path", LinkOutcome::Refused },
        LinkCase { "WebWithoutSlashes", "https:zavro.example", LinkOutcome::Refused },
        LinkCase { "MailWithoutAddress", "mailto:", LinkOutcome::Refused },
        LinkCase { "MailWithoutDomain", "mailto:help@", LinkOutcome::Refused },
        LinkCase { "TelephoneWithoutNumber", "tel:", LinkOutcome::Refused },
        LinkCase { "MailWithAttach", "mailto:help@zavro.example?attach=/home/u/.ssh/id_rsa", LinkOutcome::Refused, kOtherField },
        LinkCase { "MailWithAttachInCapitals", "mailto:help@zavro.example?Attach=/home/u/.ssh/id_rsa", LinkOutcome::Refused, kOtherField },
        LinkCase { "MailWithAttachEncoded", "mailto:help@zavro.example?%61ttach=/home/u/.ssh/id_rsa", LinkOutcome::Refused, kOtherField },
        LinkCase { "MailWithAttachment", "mailto:help@zavro.example?attachment=/home/u/.ssh/id_rsa", LinkOutcome::Refused, kOtherField },
        LinkCase { "MailWithAttachAfterASubject", "mailto:help@zavro.example?subject=a&attach=/home/u/.ssh/id_rsa", LinkOutcome::Refused,
            kOtherField },
        LinkCase { "MailWithAnotherField", "mailto:help@zavro.example?to=x@zavro.example", LinkOutcome::Refused, kOtherField },
        LinkCase { "MailWithABrokenlyEncodedFieldName", "mailto:help@zavro.example?%7=a", LinkOutcome::Refused, kOtherField },
        LinkCase { "MailWithASecondQuestionMark", "mailto:help@zavro.example?subject=a?attach=/home/u/.ssh/id_rsa", LinkOutcome::Refused,
            "a mail address with a second \"?\"" },
        LinkCase { "MailWithAnEmptyFieldName", "mailto:help@zavro.example?=/home/u/.ssh/id_rsa", LinkOutcome::Refused, kNoFieldName },
        LinkCase { "MailWithAnEmptyField", "mailto:help@zavro.example?subject=a&&body=b", LinkOutcome::Refused, kNoFieldName },
        LinkCase { "MailWithAnEmptyQuery", "mailto:help@zavro.example?", LinkOutcome::Refused, kNoFieldName },
        LinkCase { "MailWithAFieldWithoutEquals", "mailto:help@zavro.example?body", LinkOutcome::Refused,
            "a mail address with a header field without \"=\"" },
        LinkCase { "MailWithAnEncodedAmpersand", "mailto:help@zavro.example?subject=a%26attach=/home/u/.ssh/id_rsa", LinkOutcome::Refused,
            kEncodedSeparator },
        LinkCase { "MailWithAnEncodedQuestionMark", "mailto:help@zavro.example%3fattach=/home/u/.ssh/id_rsa", LinkOutcome::Refused,
            kEncodedSeparator },
        LinkCase { "NoScheme", "zavro.example/contact", LinkOutcome::NoContact },
        LinkCase { "BarePath", "/etc/passwd", LinkOutcome::NoContact },
        LinkCase { "EmptyScheme", ":4001234567", LinkOutcome::NoContact },
        LinkCase { "SchemeStartsWithADigit", "1tel:4001234567", LinkOutcome::NoContact },
        LinkCase { "SchemeWithAnUnderscore", "we_chat://dl/chat", LinkOutcome::NoContact },
        LinkCase { "OptionLike", "-https://zavro.example", LinkOutcome::NoContact },
        LinkCase { "PlainText", "请加微信 zavro", LinkOutcome::NoContact },
        LinkCase { "SpaceInside", "https://zavro.example/a b", LinkOutcome::NoContact },
        LinkCase { "IdeographicSpaceInside", "https://zavro.example/a\u3000b", LinkOutcome::NoContact },
        LinkCase { "NewlineInside", "mailto:a@b.example\nhttps://x", LinkOutcome::NoContact },
        LinkCase { "ControlCharacterInside", "tel:400\x1b" "123", LinkOutcome::NoContact },
        LinkCase { "WideControlCharacterInside", "tel:400\u0085123", LinkOutcome::NoContact }),
    [](const auto& info) { return std::string(info.param.name); });

// The busy indicator takes the touches meant for the column, so the second selection comes
// straight from the table.
TEST_F(SidePanelTest, EveryContactSelectionSendsItsOwnRequest)
{
    apiServer().setAnswer(json(R"({"code":200,"data":"mailto:help@zavro.example"})"));
    panel->homeZavroSetShowAction();
    // Calls the row action directly, twice, because the busy indicator would catch a second tap.
    // Each call sends its own request and opens the link.
    panel->zavroSelectRowAction(4);
    panel->zavroSelectRowAction(4);
    ASSERT_TRUE(test_support::runMainQueueUntil([&] { return opener->opened.size() == 2; }));
    EXPECT_EQ(apiServer().requests().size(), 2u);
}

}
}

namespace setview_test {
namespace {

class SidePanelHostileName : public SidePanelTest, public testing::WithParamInterface<test_support::HostileText> { };

// A stored name shows only as far as its start fits the line, after the line's own "ID:".
TEST_P(SidePanelHostileName, ShowsTheStartOfTheStoredName)
{
    const auto& hostile = GetParam();
    // The hostile text is saved as the visitor's name, with a fixed viptime.
    ZavroUserDataManager::saveZavroTouristDataWithData(storedRecord(hostile.text, "1700000000"));
    panel->homeZavroSetShowAction();

    // Compared against the whole line, "ID:" prefix included. The case states how much of its text
    // lays out after that prefix.
    EXPECT_TRUE(test_support::showsAStartOf(*panel->zavroNameLabel(), "ID:" + hostile.text, hostile.laidOutCodePointsAfter("ID:")));
}

// One instance per shared hostile text, each named after its case.
INSTANTIATE_TEST_SUITE_P(SidePanel, SidePanelHostileName, testing::ValuesIn(test_support::hostileTexts()),
    [](const auto& info) { return std::string(info.param.name); });

}
}
