// Every file the matching boards, the counting screen and the quiz ask for is packaged: a missing
// one would only show up as a silent sound or an empty picture.
#include <string>
#include <vector>

#include "QuizTestSupport.h"

using namespace engine;

namespace {

std::vector<std::string> quizFiles() {
    std::vector<std::string> files{
        "surprisebg.png", "bluescreen.png", "pinkscreen.png", "phone.png", "Con_normal.png",
        "Maching_Panel.png", "Maching_Panel_selected.png", "CountBtn.png", "Countobject_panel.png",
        "Option_btn.png", "Tap_Sound.mp3", "right_answer.mp3", "wrong_answer.mp3", "effect_clap.mp3",
        "PaytoneOne-Regular.ttf", "VogueBold.ttf"};
    for (int i = 1; i <= 4; ++i) files.push_back("Blast" + std::to_string(i) + ".plist");
    for (int i = 1; i <= 10; ++i) files.push_back("CountObject" + std::to_string(i) + ".png");
    for (int i = 1; i <= 10; ++i) files.push_back("Number_" + std::to_string(i) + ".mp3");
    for (int i = 1; i <= 26; ++i) files.push_back("AlphaVocal" + std::to_string(i) + ".mp3");
    return files;
}

class QuizAssetsTest : public QuizTest {};

TEST_F(QuizAssetsTest, EveryFileIsPackaged) {
    for (const auto& f : quizFiles()) EXPECT_TRUE(FileUtils::instance().exists(f)) << f;
}

TEST_F(QuizAssetsTest, PictureSizesKeepTheLayoutsOnThePhoneScreen) {
    // the probe is about a fingertip: it sets how far beside a piece a drop still reaches it
    auto probe = TextureCache::instance().addImage("Con_normal.png");
    ASSERT_NE(probe, nullptr);
    EXPECT_GE(probe->width(), 30);
    EXPECT_LE(probe->width(), 50);
    EXPECT_EQ(probe->width(), probe->height());
    // the matching panels: four rows from y 750, (height + 20) apart, inside y 255..826, and
    // two columns at x 220 and 540 inside x 155..610
    auto panel = TextureCache::instance().addImage("Maching_Panel.png");
    auto selected = TextureCache::instance().addImage("Maching_Panel_selected.png");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(panel->size(), selected->size());
    const float h = panel->size().height, w = panel->size().width;
    EXPECT_LE(750 + h / 2, 826);
    EXPECT_GE(750 - 3 * (h + 20) - h / 2, 255);
    EXPECT_GE(220 - w / 2, 155);
    EXPECT_LE(540 + w / 2, 610);
    // room between the columns for the lines
    EXPECT_GE((540 - w / 2) - (220 + w / 2), 100);
}

}  // namespace
