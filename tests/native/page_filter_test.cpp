// The pages' filter boxes: which boxes each page has, and the HorseFilter their states build.
#include "pages/page_filter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "resources/resource.h"

namespace {

// Starts with no box checked and checks the given ones. The result of Set is not looked at, so an
// id outside the boxes would be dropped without notice.
FilterBoxStates Checked(std::initializer_list<std::int32_t> ids) {
    FilterBoxStates states;
    for (std::int32_t id : ids) states.Set(id, true);
    return states;
}

// Turns the filter into one line, so a single comparison covers all five fields and a failure
// shows them by name. A field added to HorseFilter has to be added here too, or differences in it
// go unseen.
std::string Describe(const HorseFilter& f) {
    char text[80];
    std::snprintf(text, sizeof text, "age %02X region %02X owner %02X growth %d kana %d", f.ageMask,
                  f.regionMask, f.ownerMask, f.applyGrowth, f.kanaForeignNames);
    return text;
}

TEST(PageFilterBoxes, EachPageHasItsBoxesInTemplateOrder) {
    struct Case {
        HorseCategory category;
        std::vector<std::u8string> captions;
    } const cases[] = {
        {YoungHorseCategory,
         {u8"自", u8"日", u8"米", u8"欧", u8"0", u8"1", u8"セ", u8"成長反映", u8"海外馬カナ"}},
        {RacehorseCategory,
         {u8"自", u8"日", u8"米", u8"欧", u8"2", u8"3", u8"古", u8"成長反映", u8"海外馬カナ"}},
        {StallionCategory, {u8"自", u8"日", u8"米", u8"欧", u8"海外馬カナ"}},
        {BroodmareCategory, {u8"自", u8"日", u8"米", u8"欧", u8"海外馬カナ"}},
        {static_cast<HorseCategory>(YoungHorseCategory | RacehorseCategory), {}},
    };
    // Captions and ids are gathered in the order PageFilterBoxes gives them, so a box that is
    // missing, extra or out of place fails the comparison.
    for (const Case& c : cases) {
        std::vector<std::u8string> captions;
        std::vector<std::int32_t> ids;
        for (const FilterBox& box : PageFilterBoxes(c.category)) {
            captions.push_back(box.caption);
            ids.push_back(box.controlId);
        }
        EXPECT_EQ(captions, c.captions) << "category " << int{c.category};
        // The last row joins two categories, which is no page and has no boxes; front() and back()
        // must not be called on an empty vector.
        if (!ids.empty()) {
            // The order is that of the template, not of the numbers: the first box is CHK4,
            // although the ids start at CHK1.
            EXPECT_EQ(ids.front(), IDC_CHK4);
            EXPECT_EQ(ids.back(), IDC_CHK9);
        }
    }
    // Box 7 exists on the young horse page ("セ") and the racehorse page ("古"), but the breeding
    // pages have none.
    EXPECT_EQ(FindFilterBox(StallionCategory, kBox7Id), nullptr);
    // An assertion that stops the test, because the next line reads through the pointer.
    ASSERT_NE(FindFilterBox(RacehorseCategory, kAgeBox2Id), nullptr);
    // One control id has a caption for each page: this box is "1" for young horses and "3" for
    // racehorses.
    EXPECT_EQ(std::u8string_view(FindFilterBox(RacehorseCategory, kAgeBox2Id)->caption), u8"3");
    EXPECT_STREQ(FilterBoxKey(IDC_CHK1), "CHK1");
    EXPECT_STREQ(FilterBoxKey(IDC_CHK9), "CHK9");
    // One step outside each end of the range gives null, not the key of a neighbouring box.
    EXPECT_EQ(FilterBoxKey(IDC_CHK1 - 1), nullptr);
    EXPECT_EQ(FilterBoxKey(IDC_CHK9 + 1), nullptr);
}

TEST(PageFilter, BoxStatesBuildTheFilterOfEachPage) {
    struct Case {
        HorseCategory category;
        std::initializer_list<std::int32_t> checked;
        // The values stand in the order age, region, owner, growth, kana, the same as in the text
        // from Describe.
        HorseFilter expected;
    };
    // "古" selects four and older.
    constexpr std::uint8_t kOlder = kAge4Bit | kAge5AndOverBit;
    // One control id can mean different things: box 7 adds the selected owner's bit on the young
    // horse page and the two oldest age bits on the racehorse page. Boxes of one group are joined
    // with OR, so "2", "3" and "古" together give kAge2Bit | kAge3Bit | kOlder.
    const Case cases[] = {
        // Nothing checked: every group takes its default.
        {YoungHorseCategory, {}, {kEveryAge, kNoRegionTest, kNoOwnerTest, kGrowthOff, kKanaOff}},
        {RacehorseCategory, {}, {kEveryAge, kNoRegionTest, kNoOwnerTest, kGrowthOff, kKanaOff}},
        {StallionCategory, {}, {kNoAgeBoxes, kNoRegionTest, kNoOwnerTest, kGrowthOff, kKanaOff}},
        {BroodmareCategory, {}, {kNoAgeBoxes, kNoRegionTest, kNoOwnerTest, kGrowthOff, kKanaOff}},
        // Young horses: the ages 0 and 1, regions, own horses, growth and kana.
        {YoungHorseCategory,
         {kAgeBox1Id},
         {kAge0Bit, kNoRegionTest, kNoOwnerTest, kGrowthOff, kKanaOff}},
        {YoungHorseCategory,
         {kAgeBox1Id, kAgeBox2Id, kJapanBoxId, kEuropeBoxId},
         {kAge0Bit | kAge1Bit, kJapanBit | kEuropeBit, kNoOwnerTest, kGrowthOff, kKanaOff}},
        {YoungHorseCategory,
         {kOwnBoxId, kGrowthBoxId, kKanaBoxId},
         {kEveryAge, kNoRegionTest, kPlayerOwnerBit, kGrowthOn, kKanaOn}},
        // "セ" joins the owner mask and leaves the other boxes' bits as they are.
        {YoungHorseCategory,
         {kBox7Id, kJapanBoxId},
         {kEveryAge, kJapanBit, kSelectedOwnerBit, kGrowthOff, kKanaOff}},
        {YoungHorseCategory,
         {kBox7Id, kOwnBoxId, kAgeBox2Id},
         {kAge1Bit, kNoRegionTest, kSelectedOwnerBit | kPlayerOwnerBit, kGrowthOff, kKanaOff}},
        // Racehorses: "2", "3" and "古".
        {RacehorseCategory, {kBox7Id}, {kOlder, kNoRegionTest, kNoOwnerTest, kGrowthOff, kKanaOff}},
        {RacehorseCategory,
         {kAgeBox1Id, kAgeBox2Id, kBox7Id, kAmericaBoxId},
         {kAge2Bit | kAge3Bit | kOlder, kAmericaBit, kNoOwnerTest, kGrowthOff, kKanaOff}},
        {RacehorseCategory,
         {kOwnBoxId, kGrowthBoxId},
         {kEveryAge, kNoRegionTest, kPlayerOwnerBit, kGrowthOn, kKanaOff}},
        // The breeding pages ignore boxes they lack, whatever state they were given.
        {StallionCategory,
         {kAgeBox1Id, kAgeBox2Id, kBox7Id, kGrowthBoxId},
         {kNoAgeBoxes, kNoRegionTest, kNoOwnerTest, kGrowthOff, kKanaOff}},
        {BroodmareCategory,
         {kOwnBoxId, kJapanBoxId, kAmericaBoxId, kEuropeBoxId, kKanaBoxId},
         {kNoAgeBoxes, kJapanBit | kAmericaBit | kEuropeBit, kPlayerOwnerBit, kGrowthOff, kKanaOn}},
    };
    for (const Case& c : cases) {
        const HorseFilter built = BuildHorseFilter(c.category, Checked(c.checked));
        EXPECT_EQ(Describe(built), Describe(c.expected)) << "category " << int{c.category};
    }
}

TEST(PageFilter, SeBoxDisablesRegionOwnAndAgeBoxesOnTheYoungHorsePageOnly) {
    // The region box is checked along with "セ", so the last check can show that its bit still
    // reaches the filter while the box is disabled.
    const FilterBoxStates se = Checked({kBox7Id, kJapanBoxId});
    for (std::int32_t id = kFirstFilterBoxId; id <= kLastFilterBoxId; ++id) {
        // The disabled boxes form one unbroken run of ids, so this test depends on how the ids are
        // numbered.
        const bool disabled = id >= kJapanBoxId && id <= kAgeBox2Id;
        EXPECT_EQ(IsFilterBoxEnabled(YoungHorseCategory, id, se), !disabled) << id;
        EXPECT_TRUE(IsFilterBoxEnabled(RacehorseCategory, id, se)) << id;
        // Without box 7 checked no box is disabled, on the young horse page either.
        EXPECT_TRUE(IsFilterBoxEnabled(YoungHorseCategory, id, Checked({kJapanBoxId}))) << id;
    }
    // A disabled box that is checked still counts.
    EXPECT_EQ(BuildHorseFilter(YoungHorseCategory, se).regionMask, kJapanBit);
}

// A diff reads the whole table under the switches alone, then asks the boxes which rows to list.
TEST(PageFilter, SwitchesOnlyKeepGrowthAndKanaAndReadTheWholeTable) {
    // All nine boxes are checked, so anything absent from the results below was removed by
    // SwitchesOnly or is not on the page.
    const FilterBoxStates every =
        Checked({kOwnBoxId, kJapanBoxId, kAmericaBoxId, kEuropeBoxId, kAgeBox1Id, kAgeBox2Id,
                 kBox7Id, kGrowthBoxId, kKanaBoxId});
    // Growth stays off for stallions and broodmares although its box is checked, because their
    // pages have no such box.
    const struct {
        HorseCategory category;
        HorseFilter expected;
    } cases[] = {
        {YoungHorseCategory, {kEveryAge, kNoRegionTest, kNoOwnerTest, kGrowthOn, kKanaOn}},
        {RacehorseCategory, {kEveryAge, kNoRegionTest, kNoOwnerTest, kGrowthOn, kKanaOn}},
        {StallionCategory, {kNoAgeBoxes, kNoRegionTest, kNoOwnerTest, kGrowthOff, kKanaOn}},
        {BroodmareCategory, {kNoAgeBoxes, kNoRegionTest, kNoOwnerTest, kGrowthOff, kKanaOn}},
    };
    for (const auto& c : cases) {
        const FilterBoxStates switches = SwitchesOnly(c.category, every);
        EXPECT_EQ(Describe(BuildHorseFilter(c.category, switches)), Describe(c.expected))
            << "category " << int{c.category};
        // False means that no row would be left out: growth and kana change how horses are shown
        // or read, not which ones are listed.
        EXPECT_FALSE(SelectsAnyHorses(c.category, switches)) << int{c.category};
        EXPECT_TRUE(SelectsAnyHorses(c.category, every)) << int{c.category};
        // The switches alone select nothing; each selecting box does.
        EXPECT_FALSE(SelectsAnyHorses(c.category, Checked({kGrowthBoxId, kKanaBoxId})));
        for (const FilterBox& box : PageFilterBoxes(c.category)) {
            // Each box is tried alone, so one that wrongly counted as a switch, or a switch that
            // wrongly selected, is named by its id.
            const bool isSwitch = box.controlId == kGrowthBoxId || box.controlId == kKanaBoxId;
            EXPECT_EQ(SelectsAnyHorses(c.category, Checked({box.controlId})), !isSwitch)
                << box.controlId;
        }
    }
}

TEST(PageFilter, StatesRefuseIdsOutsideTheBoxes) {
    FilterBoxStates states;
    // Set answers whether the id belongs to a box. The ids tried are the nearest ones on either
    // side of the range.
    EXPECT_FALSE(states.Set(IDC_CHK1 - 1, true));
    EXPECT_FALSE(states.Set(IDC_CHK9 + 1, true));
    // Asking about an id outside the range gives false, even after an attempt to check it.
    EXPECT_FALSE(states.IsChecked(IDC_CHK9 + 1));
    // The kana box has the highest id, CHK9, so this shows that the upper end itself is accepted.
    EXPECT_TRUE(states.Set(kKanaBoxId, true));
    EXPECT_TRUE(states.IsChecked(kKanaBoxId));
}

}  // namespace
