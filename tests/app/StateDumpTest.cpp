// State dumps: the running screen's name and each node's fields.

#include <gtest/gtest.h>

#include <string>

#include "GameTest.h"
#include "StateDump.h"
#include "engine/Engine.h"

using namespace engine;

class DumpProbeScreen : public Layer {
public:
    static RefPtr<Scene> createScene() {
        auto scene = Scene::create();
        auto layer = make<DumpProbeScreen>();
        layer->init();
        scene->addChild(layer);
        return scene;
    }
};

class OtherProbeScreen : public Layer {};

namespace {

class StateDumpTest : public GameTest {
protected:
    void TearDown() override {
        tiara::setGlobalsProvider({});
        GameTest::TearDown();
    }
};

TEST_F(StateDumpTest, SceneIsTheFirstLayersClassAndTheIncomingOneDuringATransition) {
    EXPECT_EQ(tiara::runningScreenName(), "");
    runScene(DumpProbeScreen::createScene().get());
    EXPECT_EQ(tiara::runningScreenName(), "DumpProbeScreen");

    auto next = Scene::create();
    auto other = make<OtherProbeScreen>();
    other->init();
    next->addChild(other);
    Director::instance().replaceScene(TransitionFade::create(1.0f, next.get()).get());
    stepFrames(2);
    ASSERT_TRUE(Director::instance().isInTransition());
    EXPECT_EQ(tiara::runningScreenName(), "OtherProbeScreen");
    EXPECT_NE(tiara::stateJson().find("\"scene\": \"OtherProbeScreen\""), std::string::npos);
}

TEST_F(StateDumpTest, NodesCarryTheirLookTimeAndChildrenInDrawOrder) {
    runScene(DumpProbeScreen::createScene().get());
    auto* screen = runningScene()->getChildren().front().get();
    auto sprite = Sprite::create("no_such_picture.png");
    sprite->setTag(7);
    sprite->setPosition(10.5f, 20);
    sprite->setScale(2, 3);
    sprite->setRotation(45);
    sprite->setSkewX(5);
    sprite->setOpacity(254);
    sprite->setColor(Color3B{1, 2, 3});
    sprite->setVisible(false);
    sprite->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    screen->addChild(sprite, 5);
    auto label = Label::createWithTTF("Hello \"you\"", "PaytoneOne-Regular.ttf", 30);
    screen->addChild(label, -1);

    const std::string json = tiara::nodeJson(*screen);
    EXPECT_NE(json.find("\"class\": \"DumpProbeScreen\""), std::string::npos) << json;
    for (const char* field : {"\"tag\": 7", "\"z\": 5", "\"position\": [10.5, 20]", "\"anchor\": [0.5, 0.5]",
                              "\"scaleX\": 2", "\"scaleY\": 3", "\"rotation\": 45", "\"rotationY\": 45",
                              "\"skewX\": 5", "\"skewY\": 0", "\"opacity\": 254", "\"color\": [1, 2, 3]",
                              "\"visible\": false", "\"actions\": 1", "\"image\": \"no_such_picture.png\"",
                              "\"text\": \"Hello \\\"you\\\"\"", "\"size\": ["})
        EXPECT_NE(json.find(field), std::string::npos) << field << "\n" << json;
    // the label (z -1) is drawn, and listed, before the sprite (z 5)
    EXPECT_LT(json.find("\"type\": \"Label\""), json.find("\"type\": \"Sprite\""));
}

TEST_F(StateDumpTest, GlobalsSettingsAndAudioAreListed) {
    tiara::setGlobalsProvider([] {
        return std::vector<std::pair<std::string, std::string>>{
            {"level_selection", "3"}, {"isSoundOnOff", "true"}, {"label", "007"}, {"odd", "a\"b"}};
    });
    KeyValueStore::instance().setInteger("DressNo", 2);
    KeyValueStore::instance().setFloat("AdScaleRatio", 1.5f);
    engine::audio().playEffect("effect_clap.mp3");
    engine::audio().setBackgroundMusicVolume(0.1f);

    const std::string json = tiara::stateJson();
    for (const char* part : {"\"level_selection\": 3", "\"isSoundOnOff\": true", "\"label\": \"007\"",
                             "\"odd\": \"a\\\"b\"", "\"DressNo\": 2", "\"AdScaleRatio\": 1.5",
                             "\"call\": \"playEffect\"", "\"file\": \"effect_clap.mp3\"",
                             "\"call\": \"setBackgroundMusicVolume\"", "\"volume\": 0.1", "\"tree\": null"})
        EXPECT_NE(json.find(part), std::string::npos) << part << "\n" << json;
}

}  // namespace
