// The rules that decide a puzzle, on their own: the colour change and the row
// test that the play screen animates and the puzzle tool proves with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/rules.h"

namespace {

TEST(Rules, OnlyBlackAndWhiteChangeColour)
{
    const int32_t before[] = {black, white, frame, 3, cleared, -1, 99};
    const int32_t after[] = {white, black, frame, 3, cleared, -1, 99};
    for (size_t i = 0; i < sizeof before / sizeof before[0]; ++i)
        EXPECT_EQ(flippedColour(before[i]), after[i]) << "colour " << before[i];
}

// Rows as text, one digit a colour code: only the inner cells are compared,
// whatever value they hold, and the frame ring and the rows outside never.
TEST(Rules, AnInnerRowIsUniformWhenItsInnerCellsHoldOneValue)
{
    struct Case {
        const char* row;
        bool uniform;
    };
    const Case cases[] = {
        {"20002", true},  {"21112", true}, {"24442", true}, {"23332", true}, {"20102", false},
        {"10001", true},  // the ring is not tested
        {"202", true},    {"22", true},    {"2", true},     // one inner cell or none
        {"2000000000000000012", false},   // the last inner cell counts
        {"2100000000000000002", false},   // and the first
    };
    for (const Case& c : cases) {
        const std::string row = c.row;
        const auto colourAt = [&row](int x, int y) {
            EXPECT_EQ(y, 1);
            EXPECT_TRUE(x >= 1 && x <= static_cast<int>(row.size()) - 2) << "read the ring at " << x;
            return static_cast<int32_t>(row[static_cast<size_t>(x)] - '0');
        };
        EXPECT_EQ(innerRowUniform(static_cast<int>(row.size()), 1, colourAt), c.uniform) << c.row;
    }
}

TEST(Rules, EveryInnerRowMustBeUniformAndABoardOneRowHighNeverIs)
{
    struct Case {
        std::vector<std::string> rows;
        bool solved;
    };
    const Case cases[] = {
        {{"22222", "20002", "21112", "22222"}, true},
        {{"22222", "20002", "21012", "22222"}, false},
        {{"22222", "21012", "20002", "22222"}, false}, // any row, not only the last
        {{"202", "212"}, true},                         // two rows high: no inner row
        {{"20102"}, false},                             // one row high
        {{"2"}, false},
    };
    for (const Case& c : cases) {
        const auto colourAt = [&c](int x, int y) { return static_cast<int32_t>(c.rows[static_cast<size_t>(y)][static_cast<size_t>(x)] - '0'); };
        EXPECT_EQ(everyInnerRowUniform(static_cast<int>(c.rows[0].size()), static_cast<int>(c.rows.size()), colourAt),
                  c.solved)
            << c.rows[0] << " / " << c.rows.size() << " rows";
    }
}

} // namespace
