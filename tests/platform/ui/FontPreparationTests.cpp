/*
 * Checks that FontPreparation builds a Pango context on a thread of its own and makes the text
 * family's regular and bold fonts there before the context is handed over. A decoder lookup hook
 * on the font map records each font it makes, with its family, weight, size and thread. The tests
 * compare those records before and after layouts done on the test thread.
 */
#include "platform/ui/FontPreparation.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

struct MadeFont {
    std::string family;
    // Fontconfig's weight scale: FC_WEIGHT_REGULAR, FC_WEIGHT_BOLD.
    int weight { 0 };
    // Read from FC_PIXEL_SIZE, and left at 0 when the pattern has none.
    double pixelSize { 0 };
    std::thread::id thread;
};

// Every font a font map makes, and on which thread: the map looks a decoder up once for each new
// font, on the thread that makes it.
class MadeFonts {
public:
    // Hooks the font map's decoder lookup; the map passes this object back to record along with
    // each new font's pattern.
    void watch(PangoFontMap* fontMap)
    {
        pango_fc_font_map_add_decoder_find_func(PANGO_FC_FONT_MAP(fontMap), &MadeFonts::record, this, nullptr);
    }

    std::vector<MadeFont> list() const
    {
        std::lock_guard lock(m_mutex);
        return m_fonts;
    }

private:
    // Runs on whichever thread makes the font, so it takes the mutex before appending. Returning
    // null gives the font no custom decoder, so it is made as usual.
    static PangoFcDecoder* record(FcPattern* pattern, gpointer self)
    {
        MadeFont font;
        font.thread = std::this_thread::get_id();
        FcChar8* family = nullptr;
        if (FcPatternGetString(pattern, FC_FAMILY, 0, &family) == FcResultMatch)
            font.family = reinterpret_cast<const char*>(family);
        double weight = 0;
        // The weight is read as a double and truncated, so it can be compared with the integer
        // FC_WEIGHT_ constants.
        if (FcPatternGetDouble(pattern, FC_WEIGHT, 0, &weight) == FcResultMatch)
            font.weight = static_cast<int>(weight);
        FcPatternGetDouble(pattern, FC_PIXEL_SIZE, 0, &font.pixelSize);
        auto* fonts = static_cast<MadeFonts*>(self);
        std::lock_guard lock(fonts->m_mutex);
        fonts->m_fonts.push_back(font);
        return nullptr;
    }

    mutable std::mutex m_mutex;
    std::vector<MadeFont> m_fonts;
};

void layOut(PangoContext* context, PangoWeight weight, double size)
{
    ui::GObjectPtr<PangoLayout> layout(pango_layout_new(context));
    pango_layout_set_font_description(layout.get(), ui::makeFontDescription(weight, size).get());
    pango_layout_set_text(layout.get(), "全局模式 Accelerator 53ms", -1);
    // Asking for the extents makes Pango load the fonts the text needs, and that loading is what
    // triggers the hook.
    pango_layout_get_extents(layout.get(), nullptr, nullptr);
}

bool hasFamilyInWeight(const std::vector<MadeFont>& fonts, int weight)
{
    return std::any_of(fonts.begin(), fonts.end(), [&](const MadeFont& font) { return font.family == ui::fontFamily && font.weight == weight; });
}

class FontPreparationTest : public testing::Test {
protected:
    ui::FontPreparation::MakeFontMap watchedFontMap()
    {
        // The font map is watched before the preparation sees it, so fonts made during preparation
        // are recorded.
        return [this] {
            auto fontMap = ui::makeTextFontMap();
            made.watch(fontMap.get());
            return fontMap;
        };
    }

    MadeFonts made;
};

TEST_F(FontPreparationTest, HandsOverOnlyWhenBothWeightsAreMadeOnItsThread)
{
    ui::FontPreparation preparation(watchedFontMap());
    auto context = preparation.takeContext();
    ASSERT_TRUE(context);
    // The context is handed over once; a second take gets nothing.
    EXPECT_FALSE(preparation.takeContext());

    auto prepared = made.list();
    EXPECT_TRUE(hasFamilyInWeight(prepared, FC_WEIGHT_REGULAR));
    EXPECT_TRUE(hasFamilyInWeight(prepared, FC_WEIGHT_BOLD));
    // Every font made so far came from the preparation's thread.
    for (const auto& font : prepared)
        EXPECT_NE(font.thread, std::this_thread::get_id()) << font.family << " " << font.weight;

    // The first layouts in the prepared fonts make none on this thread: they were ready.
    for (const auto& font : prepared)
        layOut(context.get(), font.weight == FC_WEIGHT_BOLD ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL, font.pixelSize);
    // Layouts in the prepared weights and sizes must make no new fonts.
    EXPECT_EQ(made.list().size(), prepared.size());

    // A size nobody prepared is made here, so the watch does see this thread's fonts.
    layOut(context.get(), PANGO_WEIGHT_NORMAL, 23);
    auto after = made.list();
    // Exactly one new font appears, and it was made on this thread.
    ASSERT_EQ(after.size(), prepared.size() + 1);
    EXPECT_EQ(after.back().thread, std::this_thread::get_id());
}

TEST_F(FontPreparationTest, NeverTakenEndsWithItsSetUp)
{
    {
        // The preparation is destroyed without being taken. Both weights are recorded after the
        // block, so destruction does not cut the set-up short.
        ui::FontPreparation preparation(watchedFontMap());
    }
    auto prepared = made.list();
    EXPECT_TRUE(hasFamilyInWeight(prepared, FC_WEIGHT_REGULAR));
    EXPECT_TRUE(hasFamilyInWeight(prepared, FC_WEIGHT_BOLD));
}

}
