// The test harness itself: a headless screen, fixture images and pushed input.
#include <gtest/gtest.h>

#include "gfx/assets.h"
#include "gfx/sprite.h"
#include "shell/buttons.h"
#include "shell/system.h"
#include "test_screen.h"

TEST(TestHarness, FixtureImagesDrawTheirOwnColourAndButtonsArriveThroughPolling)
{
    installFixtureAssets();
    drawCentered(greyTileImages[8], 100, 100);
    EXPECT_EQ(pixelAt(screen, 100, 100), fixtureColour(&greyTileImages[8]));
    EXPECT_NE(fixtureColour(&greyTileImages[8]), fixtureColour(&greyTileImages[7]));

    pushButton(13, true);
    pollButtons();
    EXPECT_TRUE(buttons.b);
    releaseAllButtons();
    EXPECT_FALSE(buttons.b);
}
