// State dumps: the running screen's name and each node's fields.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "GameTest.h"
#include "StateDump.h"
#include "engine/Engine.h"

using namespace engine;
using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// Builds small scenes, asks the tiara dump functions for their JSON, and compares the parsed
// result with what was set on the nodes, on the settings store and in the audio calls. Tests that
// need a running screen hand a scene to the director first, and several then fetch the layer as
// the scene's first child. Visibility is checked against a second source: a counting renderer
// visits the same scene, and the dump has to agree with what it was asked to draw. Parsing goes
// mostly through ordered_json, since the order of keys is part of what is tested.
class DumpProbeScreen : public Layer {
public:
    static RefPtr<Scene> createScene() {
        auto scene = Scene::create();
        // The layer is built with make, so init is called by hand before it joins the scene.
        auto layer = make<DumpProbeScreen>();
        layer->init();
        scene->addChild(layer);
        return scene;
    }
};

// Adds nothing to Layer but a class name of its own, which is what the transition test tells the
// two screens by. Both classes stand at global scope, and the names expected in the dumps carry no
// qualifier.
class OtherProbeScreen : public Layer {};

namespace {

class StateDumpTest : public GameTest {
protected:
    void TearDown() override {
        // The provider is global and would otherwise still answer in later tests. It is cleared
        // before the base class takes down the rest.
        tiara::setGlobalsProvider({});
        GameTest::TearDown();
    }
};

TEST_F(StateDumpTest, SceneIsTheFirstLayersClassAndTheIncomingOneDuringATransition) {
    // With no scene running the name is empty.
    EXPECT_EQ(tiara::runningScreenName(), "");
    runScene(DumpProbeScreen::createScene().get());
    EXPECT_EQ(tiara::runningScreenName(), "DumpProbeScreen");

    auto next = Scene::create();
    auto other = make<OtherProbeScreen>();
    other->init();
    next->addChild(other);
    Director::instance().replaceScene(TransitionFade::create(1.0f, next.get()).get());
    // Two frames are well inside the one-second fade, so the old and the new scene are both still
    // alive when the name is asked for; the assert below confirms it.
    stepFrames(2);
    ASSERT_TRUE(Director::instance().isInTransition());
    EXPECT_EQ(tiara::runningScreenName(), "OtherProbeScreen");
    EXPECT_NE(tiara::stateJson().find("\"scene\": \"OtherProbeScreen\""), std::string::npos);
}

TEST_F(StateDumpTest, NodesCarryTheirLookTimeAndChildrenInDrawOrder) {
    runScene(DumpProbeScreen::createScene().get());
    auto* screen = runningScene()->getChildren().front().get();
    // The file does not exist, yet the dump has to report the name that was asked for.
    auto sprite = Sprite::create("no_such_picture.png");
    sprite->setTag(7);
    sprite->setPosition(10.5f, 20);
    sprite->setScale(2, 3);
    sprite->setRotation(45);
    sprite->setSkewX(5);
    // The values set here differ from a plain sprite's, so a field that was dumped from a default
    // would be noticed; 254 is just off full opacity.
    sprite->setOpacity(254);
    sprite->setColor(Color3B{1, 2, 3});
    sprite->setVisible(false);
    sprite->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    sprite->runAction(Sequence::create({DelayTime::create(5), FadeOut::create(1)}));
    // The sprite is added first but with the higher z, so a dump in order of adding would list the
    // two the wrong way round.
    screen->addChild(sprite, 5);
    auto label = Label::createWithTTF("Hello \"you\"", "PaytoneOne-Regular.ttf", 30);
    screen->addChild(label, -1);

    const Json tree = Json::parse(tiara::nodeJson(*screen));
    EXPECT_EQ(tree["class"], "DumpProbeScreen");
    ASSERT_EQ(tree["children"].size(), 2u);
    // the label (z -1) is drawn, and listed, before the sprite (z 5)
    const Json& l = tree["children"][0];
    const Json& sp = tree["children"][1];
    EXPECT_EQ(l["type"], "Label");
    EXPECT_EQ(l["text"], "Hello \"you\"");
    EXPECT_EQ(l["font"], "PaytoneOne-Regular.ttf");
    EXPECT_EQ(l["fontSize"], 30);
    EXPECT_EQ(sp["type"], "Sprite");
    EXPECT_EQ(sp["tag"], 7);
    EXPECT_EQ(sp["z"], 5);
    EXPECT_EQ(sp["position"], Json::parse("[10.5, 20]"));
    EXPECT_EQ(sp["anchor"], Json::parse("[0.5, 0.5]"));
    EXPECT_EQ(sp["scaleX"], 2);
    EXPECT_EQ(sp["scaleY"], 3);
    EXPECT_EQ(sp["rotation"], 45);
    // setRotation turns both axes, so the second rotation field has to follow the first.
    EXPECT_EQ(sp["rotationY"], 45);
    EXPECT_EQ(sp["skewX"], 5);
    EXPECT_EQ(sp["skewY"], 0);
    EXPECT_EQ(sp["opacity"], 254);
    EXPECT_EQ(sp["color"], Json::parse("[1, 2, 3]"));
    EXPECT_EQ(sp["visible"], false);
    EXPECT_EQ(sp["actions"], 2);
    // Lists the outermost actions: the delay and the fade inside the sequence, and the rotation
    // inside the repeat, do not appear.
    EXPECT_EQ(sp["actionKinds"], Json::parse(R"(["RepeatForever", "Sequence"])"));
    EXPECT_EQ(sp["image"], "no_such_picture.png");
    EXPECT_EQ(sp["flipX"], false);
    EXPECT_FALSE(sp.contains("blend")) << "the usual blend is not listed";
    EXPECT_FALSE(sp.contains("paused"));
    EXPECT_TRUE(sp["size"].is_array());
    // the writer's keys keep their documented order
    std::vector<std::string> keys;
    // ordered_json keeps keys in the order of the text, which makes the writer's order visible
    // here.
    for (const auto& [k, v] : sp.items()) keys.push_back(k);
    const std::vector<std::string> head = {"type", "class", "tag", "z", "position", "anchor", "size", "box", "inView"};
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + long(head.size())), head);
    EXPECT_EQ(keys.back(), "children");
}

TEST_F(StateDumpTest, GlobalsSettingsAudioScheduleAndFilesAreListed) {
    // The provider hands over strings and the dump decides how to write them. "3" becomes a number
    // and "true" a boolean, while "007" and " 4" stay strings because of the leading zero and the
    // leading space.
    tiara::setGlobalsProvider([] {
        return std::vector<std::pair<std::string, std::string>>{
            {"level_selection", "3"}, {"isSoundOnOff", "true"}, {"label", "007"}, {"odd", "a\"b"}, {"pad", " 4"}};
    });
    KeyValueStore::instance().setInteger("DressNo", 2);
    KeyValueStore::instance().setFloat("AdScaleRatio", 1.5f);
    // The flush has to succeed here, because the file list further down expects settings.json on
    // disk.
    ASSERT_TRUE(KeyValueStore::instance().flush());
    engine::audio().playEffect("effect_clap.mp3");
    // The last argument is the effect's volume, which the dump has to report for this call.
    engine::audio().playEffect("Ring.mp3", false, 1, 0, 0.25f);
    engine::audio().setBackgroundMusicVolume(0.1f);

    Json state = Json::parse(tiara::stateJson());
    EXPECT_EQ(state["globals"], Json::parse(R"({"level_selection": 3, "isSoundOnOff": true, "label": "007",
                                                "odd": "a\"b", "pad": " 4"})"));
    EXPECT_EQ(state["settings"]["DressNo"], 2);
    EXPECT_EQ(state["settings"]["AdScaleRatio"], 1.5);
    ASSERT_EQ(state["audio"].size(), 3u);
    EXPECT_EQ(state["audio"][0]["call"], "playEffect");
    EXPECT_EQ(state["audio"][0]["file"], "effect_clap.mp3");
    EXPECT_EQ(state["audio"][0]["volume"], 1) << "an effect played at its own level";
    EXPECT_EQ(state["audio"][1]["volume"], 0.25);
    EXPECT_EQ(state["audio"][2]["call"], "setBackgroundMusicVolume");
    // The volume was set as a float. Widened to double it would be about 0.1000000015 and fail
    // this comparison, so the dump has to write it as the short 0.1.
    EXPECT_EQ(state["audio"][2]["volume"], 0.1);
    // No scene has run yet in this test: the tree is null, while the schedule is an empty array.
    EXPECT_TRUE(state["tree"].is_null());
    EXPECT_EQ(state["schedule"], Json::array());
    // the writable folder's files, with their sizes
    ASSERT_TRUE(state["files"].contains("settings.json"));
    EXPECT_EQ(state["files"]["settings.json"], fs::file_size(writableDir() + "settings.json"));

    // the running scene's keyed timers with the time left; another scene's are not listed
    runScene(DumpProbeScreen::createScene().get());
    auto* screen = runningScene()->getChildren().front().get();
    screen->setTag(3);
    screen->scheduleOnce([](float) {}, 2.0f, "later");
    screen->schedule([](float) {}, 0.5f, "often");
    // This node is never added to the running scene, so its timer has to be missing from the list.
    auto elsewhere = Node::create();
    elsewhere->scheduleOnce([](float) {}, 1.0f, "elsewhere");
    // After half a second the single timer has 2.0 - 0.5 = 1.5 left. The repeating one has just
    // come due and starts over with its full 0.5.
    advance(0.5);
    state = Json::parse(tiara::stateJson());
    ASSERT_EQ(state["schedule"].size(), 2u) << state["schedule"].dump();
    EXPECT_EQ(state["schedule"][0]["key"], "later");
    EXPECT_NEAR(state["schedule"][0]["timeLeft"].get<double>(), 1.5, 1e-4);
    EXPECT_EQ(state["schedule"][0]["class"], "DumpProbeScreen");
    EXPECT_EQ(state["schedule"][0]["tag"], 3);
    EXPECT_EQ(state["schedule"][1]["key"], "often");
    EXPECT_NEAR(state["schedule"][1]["timeLeft"].get<double>(), 0.5, 1e-4);

    // the same state gives the same bytes
    EXPECT_EQ(tiara::stateJson(), tiara::stateJson());
}

TEST_F(StateDumpTest, ASettingsFileOfAHundredThousandKeysIsDumpedWhole) {
    // a dump builds its sections in one pass: this took minutes when each key looked through
    // every key before it
    constexpr int kKeys = 100000;
    std::string file = "{";
    // Builds {"k0": 0, "k1": 1, ...}; the comma goes before each key but the first.
    for (int i = 0; i < kKeys; ++i) file += (i ? ", \"k" : "\"k") + std::to_string(i) + "\": " + std::to_string(i);
    file += "}";
    const std::string path = writableDir() + "settings.json";
    { std::ofstream(path) << file; }
    // The store is reset after the block above has closed the file, so that it reads the complete
    // text.
    KeyValueStore::resetInstance(path);
    // These 50 files and settings.json make up the 51 expected below. f7 holds the single
    // character 7, hence its size of 1.
    for (int i = 0; i < 50; ++i) std::ofstream(writableDir() + "f" + std::to_string(i)) << i;

    // read back unordered: an ordered reader of that many keys is as slow as the old dump
    const std::string text = tiara::stateJson();
    const auto state = nlohmann::json::parse(text);
    ASSERT_EQ(state["settings"].size(), std::size_t(kKeys));
    EXPECT_EQ(state["settings"]["k0"], 0);
    EXPECT_EQ(state["settings"]["k99999"], 99999);
    EXPECT_EQ(state["files"].size(), 51u);
    EXPECT_EQ(state["files"]["f7"], 1);
    // and still in the settings' own order
    EXPECT_LT(text.find("\"k10\""), text.find("\"k2\""));
}

TEST_F(StateDumpTest, WidgetsParticlesPicturesAndDrawingsShowTheirState) {
    runScene(DumpProbeScreen::createScene().get());
    auto* screen = runningScene()->getChildren().front().get();

    auto button = Button::create("home.png");
    button->setEnabled(false);
    button->setPosition(600, 600);
    // The last argument is the tag. Each widget gets its own, from 1 to 7, so the checks below can
    // find it whatever the order of the children.
    screen->addChild(button.get(), 0, 1);
    auto item = MenuItemImage::create("home.png", "level1.png", [](Node*) {});
    // Puts the item into its selected state directly, without a touch.
    item->selected();
    auto menu = Menu::create({item});
    screen->addChild(menu.get(), 0, 2);
    auto list = ScrollView::create();
    list->setViewSize({100, 100});
    list->setInnerContainerSize({100, 400});
    // The container is 400 high in a view of 100, so -120 is a scroll position within its range of
    // 300.
    list->setInnerContainerPosition({0, -120});
    screen->addChild(list.get(), 0, 3);
    auto sparkle = ParticleSystem::create("Blast1.plist");
    ASSERT_NE(sparkle, nullptr);
    screen->addChild(sparkle.get(), 0, 4);
    auto picture = RenderTexture::create(64, 32);
    screen->addChild(picture.get(), 0, 5);
    auto pen = DrawNode::create();
    pen->drawSegment({1, 2}, {3, 4}, 5, Color4F{1, 0, 0, 1});
    pen->drawSegment({3, 4}, {10.5f, 4}, 5, Color4F{1, 0, 0, 1});
    screen->addChild(pen.get(), 0, 6);
    auto flipped = Sprite::create("home.png");
    flipped->setFlippedX(true);
    flipped->setBlendFunc(BlendFunc::ADDITIVE);
    flipped->pause();
    screen->addChild(flipped.get(), 0, 7);
    stepFrames(3);
    press(button->getPosition());  // a disabled button is not pressed

    const Json tree = Json::parse(tiara::nodeJson(*screen));
    // Looks for the child with the given tag and returns a copy of it, or a null value if there is
    // none.
    auto byTag = [&](int tag) {
        for (const auto& c : tree["children"])
            if (c["tag"] == tag) return c;
        return Json();
    };
    EXPECT_EQ(byTag(1)["image"], "home.png");
    EXPECT_EQ(byTag(1)["enabled"], false);
    EXPECT_EQ(byTag(1)["pressed"], false);
    // Kept as a copy, because byTag returns a temporary.
    const Json shownItem = byTag(2)["children"][0];
    EXPECT_EQ(shownItem["type"], "MenuItemImage");
    EXPECT_EQ(shownItem["image"], "level1.png") << "a selected item shows its selected picture";
    EXPECT_EQ(shownItem["selected"], true);
    EXPECT_EQ(shownItem["enabled"], true);
    EXPECT_EQ(byTag(3)["offset"], Json::parse("[0, -120]"));
    EXPECT_EQ(byTag(4)["file"], "Blast1.plist");
    // The particle fields are compared with the live object rather than with fixed numbers. No
    // frame is stepped after the dump, so the two still have to match.
    EXPECT_EQ(byTag(4)["active"], sparkle->isActive());
    EXPECT_EQ(byTag(4)["total"], sparkle->getTotalParticles());
    EXPECT_EQ(byTag(4)["live"], sparkle->getParticleCount());
    EXPECT_EQ(byTag(5)["pixelSize"], Json::parse("[64, 32]"));
    EXPECT_EQ(byTag(6)["segmentCount"], 2);
    EXPECT_EQ(byTag(6)["segments"], Json::parse("[[1, 2, 3, 4], [3, 4, 10.5, 4]]"));
    EXPECT_EQ(byTag(7)["flipX"], true);
    EXPECT_EQ(byTag(7)["flipY"], false);
    EXPECT_EQ(byTag(7)["blend"], Json::parse(R"(["SrcAlpha", "One"])"));
    EXPECT_EQ(byTag(7)["paused"], true);

    // The same press that had no effect while the button was disabled now has to show, which
    // proves that the earlier false came from the disabled state and not from a missed position.
    button->setEnabled(true);
    press(button->getPosition());
    EXPECT_EQ(Json::parse(tiara::nodeJson(*button))["pressed"], true);
    // Ends the touch, so the button is not left pressed.
    release(button->getPosition());
}

// Draws nothing but counts what would reach the frame, and narrows its area by clips the way the
// real renderer does: the reference for what `inView` must say.
class CountingRenderer final : public Renderer {
public:
    // Counts calls, whatever they contain: a node that sends its triangles counts as drawn.
    void drawTriangles(Texture*, const std::vector<Vertex>&, const std::vector<int>&, BlendFunc) override { ++draws; }
    // Each entry is already narrowed by the one below it, so the top alone describes all nested
    // clips, and popClip restores the outer area by dropping it.
    void pushClip(const Rect& r) override {
        const Rect top = clips_.empty() ? r : narrow(clips_.back(), r);
        clips_.push_back(top);
    }
    void popClip() override { clips_.pop_back(); }
    void beginTarget(Texture*) override {}
    void clearTarget(Color4F) override {}
    void endTarget() override {}
    // The area left to draw in is the 768 x 1024 frame cut down by the innermost clip. Nodes that
    // ask for it during a visit can skip what lies outside.
    [[nodiscard]] Rect currentTargetRect() const override {
        const Rect frame(0, 0, 768, 1024);
        return clips_.empty() ? frame : narrow(frame, clips_.back());
    }
    [[nodiscard]] Image readTarget(Texture*) override { return {}; }
    int draws = 0;

private:
    // Intersection of two rectangles. Areas that do not meet give a size of 0 instead of a
    // negative one: (0, 0, 300, 300) with (100, 400, 50, 50) gives (100, 400, 50, 0).
    static Rect narrow(const Rect& a, const Rect& b) {
        const float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
        const float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
        return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
    }
    std::vector<Rect> clips_;
};

TEST_F(StateDumpTest, BoxFollowsEveryAncestorAndInViewIsExactlyWhatTheRendererDraws) {
    struct Case {
        const char* what;
        std::function<void(Node& holder, Sprite& probe)> arrange;
        std::optional<Rect> box;  // when the case pins it
        bool inView;
    };
    // The probe is 96 x 96, centred on (100, 100), so its plain box starts at 100 - 48 = 52. A
    // holder scaled by 2 at (10, 20) moves that to 2 * 52 + 10 = 114 and 2 * 52 + 20 = 124, with
    // sides of 192. Turned a quarter, a 96 x 40 probe covers 40 x 96 and starts at (80, 52). At x
    // = 768 + 48 its left edge lies exactly on the frame's right edge, which still counts as in
    // view.
    const std::vector<Case> cases = {
        {"plain", [](Node&, Sprite&) {}, Rect(52, 52, 96, 96), true},
        {"scaled and moved holder", [](Node& h, Sprite&) { h.setScale(2); h.setPosition(10, 20); },
         Rect(114, 124, 192, 192), true},
        {"rotated a quarter: the box turns with it", [](Node&, Sprite& p) { p.setContentSize({96, 40}); p.setRotation(90); },
         Rect(80, 52, 40, 96), true},
        {"a layer's corner placement", [](Node& h, Sprite&) { h.setIgnoreAnchorPointForPosition(true); h.setAnchorPoint({0.5f, 0.5f}); h.setContentSize({200, 200}); },
         std::nullopt, true},
        {"wholly right of the design area", [](Node&, Sprite& p) { p.setPosition(900, 100); }, Rect(852, 52, 96, 96), false},
        {"touching the edge still draws", [](Node&, Sprite& p) { p.setPosition(768 + 48, 100); }, std::nullopt, true},
        {"above the top", [](Node& h, Sprite&) { h.setPosition(0, 1100); }, std::nullopt, false},
        {"invisible", [](Node&, Sprite& p) { p.setVisible(false); }, Rect(52, 52, 96, 96), false},
        {"invisible holder", [](Node& h, Sprite&) { h.setVisible(false); }, std::nullopt, false},
        {"holder at scale 0", [](Node& h, Sprite&) { h.setScaleX(0); }, std::nullopt, false},
        {"see-through", [](Node&, Sprite& p) { p.setOpacity(0); }, std::nullopt, false},
        {"faded through a cascading holder", [](Node& h, Sprite&) { h.setCascadeOpacityEnabled(true); h.setOpacity(0); }, std::nullopt, false},
        {"a holder's opacity alone does not reach it", [](Node& h, Sprite&) { h.setOpacity(0); }, std::nullopt, true},
        {"no picture", [](Node&, Sprite& p) { p.setTexture(static_cast<Texture*>(nullptr)); }, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto scene = Scene::create();
        auto holder = Node::create();
        scene->addChild(holder.get());
        auto probe = Sprite::create("home.png");
        // The boxes in the table rest on this picture size.
        ASSERT_EQ(probe->getContentSize(), Size(96, 96));
        probe->setPosition(100, 100);
        holder->addChild(probe.get(), 0, 9);
        // Runs after the default placement, so a case can override the probe's position.
        c.arrange(*holder, *probe);
        runScene(scene.get());

        const Json p = Json::parse(tiara::nodeJson(*probe));
        // Compares x, y, width and height with a small tolerance, because rotation and scaling
        // leave rounding errors.
        auto expectBox = [&](const Rect& want) {
            const float parts[] = {want.minX(), want.minY(), want.size.width, want.size.height};
            for (int i = 0; i < 4; ++i) EXPECT_NEAR(p["box"][i].get<double>(), parts[i], 1e-3) << i;
        };
        if (c.box) expectBox(*c.box);
        // Checked for each case, also those without a pinned box: the dumped box has to be the
        // node's content rectangle taken through all its ancestors.
        expectBox(probe->nodeToWorldTransform().applyToRect(Rect({0, 0}, probe->getContentSize())));
        EXPECT_EQ(p["inView"], c.inView);
        CountingRenderer r;
        scene->visit(r, AffineTransform::identity(), 255);
        // The probe is the one sprite in the scene, so any draw call at all is its own.
        EXPECT_EQ(r.draws > 0, c.inView) << "the renderer disagrees";
        // the dump of the whole state says the same of the node
        EXPECT_NE(tiara::stateJson().find("\"inView\": " + std::string(c.inView ? "true" : "false")), std::string::npos);
    }
}

TEST_F(StateDumpTest, AButtonScrolledOutOfAClippingViewIsNotInView) {
    auto scene = Scene::create();
    auto list = ScrollView::create();
    list->setViewSize({300, 300});
    list->setPosition(100, 100);
    list->setInnerContainerSize({300, 900});
    list->setClippingEnabled(true);
    scene->addChild(list.get());
    std::vector<RefPtr<Button>> rows;
    for (int i = 0; i < 6; ++i) {
        auto b = Button::create("home.png");
        // Row centres lie at 75, 225, 375 and so on up to 825, in a container 900 high.
        b->setPosition(150, 75 + 150 * i);
        list->addChild(b.get(), 0, 20 + i);
        rows.push_back(b);
    }
    // At the bottom the view shows heights 0 to 300 of the container. Rows 0 and 1 lie inside; row
    // 2, centred on 375 with a picture 96 high, starts at 327 and is already out.
    list->jumpToBottom();
    runScene(scene.get());
    CountingRenderer total;
    scene->visit(total, AffineTransform::identity(), 255);
    int shown = 0;
    for (const auto& b : rows) {
        SCOPED_TRACE(b->getTag());
        const Json j = Json::parse(tiara::nodeJson(*b));
        // The box holds x, y, width and height, so the centre is the corner plus half the size.
        const engine::Vec2 centre{j["box"][0].get<float>() + j["box"][2].get<float>() / 2,
                                  j["box"][1].get<float>() + j["box"][3].get<float>() / 2};
        // a button a script can see is one it can tap at its box's centre, and the other way round
        EXPECT_EQ(j["inView"].get<bool>(), b->hitTest(centre));
        shown += j["inView"].get<bool>() ? 1 : 0;
    }
    EXPECT_EQ(shown, 2);
    // One draw call per visible button, and none from the list itself or from the rows that are
    // clipped away.
    EXPECT_EQ(total.draws, shown);
}

TEST_F(StateDumpTest, TheWritableFolderFilesAreListedSortedByPath) {
    // The names mix capitals, subfolders and characters that sort close together. As plain text
    // '-' < '.' < '/', so a-b.txt, a.txt, a/z.txt and aa follow in that order; a walk that
    // finished folder a before moving on to a.txt would give a different one.
    const std::vector<std::string> written = {"zebra.txt", "b/inner.bin", "Apple.png", "a.txt", "m/n/deep.json",
                                              "b.txt", "a-b.txt", "aa", "a/z.txt"};
    for (const auto& name : written) {
        const fs::path path = fs::path(writableDir()) / name;
        // Some names lie in subfolders, which have to exist before the stream can create the file.
        fs::create_directories(path.parent_path());
        std::ofstream(path) << name;
    }
    // Has to be the ordered reader: one that sorts its keys would hide a wrong order in the dump.
    const Json state = Json::parse(tiara::stateJson());
    std::vector<std::string> listed;
    for (const auto& [path, size] : state["files"].items()) listed.push_back(path);
    // Looks for each written name instead of comparing whole lists, so other files in the folder
    // do no harm.
    for (const auto& name : written) EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end()) << name;
    std::vector<std::string> sorted = listed;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(listed, sorted);
}

}  // namespace
