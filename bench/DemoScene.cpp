/*
 * Fills a node with enough moving content to load the engine: a backdrop, drifting pictures,
 * spinning sprites, outlined labels and particle fountains. Both ways of making the scene go
 * through the same filling function, and the demo screen adds a layer with touch and key handling
 * on top. Game pictures are used when the file lookup finds them; otherwise a generated dot stands
 * in, and particle descriptions are written to the writable folder, so that folder has to be set
 * before a scene is built. Positions are in units of the 768 x 1024 design size that the
 * application sets at launch.
 */
#include "DemoScene.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/Engine.h"

namespace tiara {

using namespace engine;

namespace {

constexpr float kW = 768, kH = 1024;

// The particle description the demo writes for itself when the game's bursts are not there.
std::string sparklePlist(const std::string& texturePath, int variant) {
    // One RGB start colour per fountain. The variant indexes this table unchecked, so it must be 0
    // to 3.
    const float hue[4][3] = {{1, 0.4f, 0.7f}, {1, 0.85f, 0.3f}, {0.5f, 0.7f, 1}, {0.7f, 1, 0.6f}};
    auto real = [](const char* key, float v) {
        return std::string("<key>") + key + "</key><real>" + std::to_string(v) + "</real>\n";
    };
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n";
    s += real("maxParticles", 80) + real("duration", -1) + real("emitterType", 0);
    s += real("angle", 90) + real("angleVariance", 40) + real("speed", 160) + real("speedVariance", 40);
    s += real("particleLifespan", 1.5f) + real("particleLifespanVariance", 0.4f);
    s += real("gravityx", 0) + real("gravityy", -120);
    s += real("sourcePositionVariancex", 20) + real("sourcePositionVariancey", 4);
    s += real("startParticleSize", 28) + real("startParticleSizeVariance", 8) + real("finishParticleSize", 4);
    s += real("startColorRed", hue[variant][0]) + real("startColorGreen", hue[variant][1]) +
         real("startColorBlue", hue[variant][2]) + real("startColorAlpha", 1);
    // Particles go from the variant's hue to white while their alpha falls from 1 to 0, so they
    // fade out instead of vanishing at full strength.
    s += real("finishColorRed", 1) + real("finishColorGreen", 1) + real("finishColorBlue", 1) +
         real("finishColorAlpha", 0);
    s += real("blendFuncSource", 770) + real("blendFuncDestination", 1);
    s += "<key>textureFileName</key><string>" + texturePath + "</string>\n</dict></plist>\n";
    return s;
}

// A file the demo writes into the writable folder once, by full path ("" when it cannot).
std::string madeFile(const std::string& name, const std::function<bool(const std::string&)>& make) {
    // Only the file's existence is checked, not its content: after a change to what `make` writes,
    // a copy already in the folder is still used until it is deleted.
    auto& files = FileUtils::instance();
    const std::string path = files.writablePath() + name;
    if (!files.exists(path) && !make(path)) return {};
    return path;
}

// A file of the game's assets if there, else one the demo makes.
std::string assetOr(const std::string& name, const std::string& madeName,
                    const std::function<bool(const std::string&)>& make) {
    // The two results differ in form: a game asset comes back as the bare name it was asked for, a
    // made file as a full path.
    if (FileUtils::instance().exists(name)) return name;
    return madeFile(madeName, make);
}

RefPtr<Sprite> spriteOf(const std::string& file, Texture* fallback) {
    if (!file.empty() && FileUtils::instance().exists(file)) return Sprite::create(file);
    return Sprite::createWithTexture(fallback);
}

}  // namespace

Image makeDotImage(int size) {
    Image img;
    img.width = img.height = size;
    img.rgba.assign(std::size_t(size) * std::size_t(size) * 4, 0);
    // Alpha is the distance from the pixel's centre to the rim, clamped to 0..1, which gives an
    // edge about one pixel soft. For size 64, r is 32: pixel (0, 32) lies about 31.5 from the
    // middle and gets alpha 126, the corner (0, 0) lies about 44.5 away and gets 0.
    const float r = size / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            const float a = std::clamp(r - d, 0.0f, 1.0f);
            auto* p = &img.rgba[(std::size_t(y) * std::size_t(size) + std::size_t(x)) * 4];
            p[0] = p[1] = p[2] = 255;
            // Coverage goes into alpha alone; the colour is white even where the pixel is
            // transparent, so tinting a sprite with setColor gives the pure tint right up to the
            // edge.
            p[3] = std::uint8_t(std::lround(a * 255));
        }
    }
    return img;
}

RefPtr<Scene> makeBusyScene() {
    auto scene = Scene::create();
    addBusyContent(scene.get());
    return scene;
}

void addBusyContent(Node* scene) {
    auto dot = Texture::create(makeDotImage(64), "tiara-demo-dot");

    // backdrop
    if (FileUtils::instance().exists("playareabg.png")) {
        auto bg = Sprite::create("playareabg.png");
        bg->setPosition(kW / 2, kH / 2);
        // Each axis is scaled on its own, so the picture fills the screen whatever its shape. The
        // lower bound of 1 keeps an empty picture from dividing by zero.
        bg->setScale(kW / std::max(1.0f, bg->getContentSize().width), kH / std::max(1.0f, bg->getContentSize().height));
        scene->addChild(bg, -10);
    } else {
        scene->addChild(LayerColor::create(Color4B{250, 214, 232, 255}), -10);
    }

    // eleven decorations drifting up and down, each at its own pace
    for (int i = 0; i < 11; ++i) {
        auto deco = spriteOf("bgobject.png", dot);
        // The multiplication and remainder scatter the heights without a random draw, so each run
        // shows the same layout: i = 1 gives y 517, i = 2 gives 914, i = 3 gives 511.
        deco->setPosition(40.0f + float(i) * 68.0f, 120.0f + float((i * 397) % 800));
        deco->setOpacity(140);
        if (!FileUtils::instance().exists("bgobject.png")) {
            deco->setScale(1.2f);
            deco->setColor(Color3B{255, 255, 255});
        }
        // 3 to 6 seconds each way. The two moves cancel out, so repeating them forever does not
        // carry the picture off the screen.
        const float t = 3.0f + float(i % 4);
        deco->runAction(RepeatForever::create(
            Sequence::create({MoveBy::create(t, Vec2{0, 60}), MoveBy::create(t, Vec2{0, -60})})));
        scene->addChild(deco, -5);
    }

    // sixty sprites that spin, pulse and hop
    const Color3B tints[] = {{255, 120, 180}, {255, 210, 90}, {140, 180, 255}, {170, 240, 150}, {220, 150, 255}};
    for (int i = 0; i < 60; ++i) {
        auto s = Sprite::createWithTexture(dot);
        // Ten columns by six rows: the remainder picks the column and the integer division the
        // row. The last sprite, i = 59, stands at (703, 780).
        s->setPosition(64.0f + float(i % 10) * 71.0f, 180.0f + float(i / 10) * 120.0f);
        s->setScale(0.5f + 0.1f * float(i % 4));
        s->setColor(tints[i % 5]);
        s->runAction(RepeatForever::create(RotateBy::create(2.0f + float(i % 3), 360)));
        // 1.25 times 0.8 is 1, so each pulse ends at the size it began with and the sprite neither
        // grows nor shrinks over time. The pause of 0 to 0.6 seconds keeps the sprites from
        // pulsing in step.
        s->runAction(RepeatForever::create(Sequence::create(
            {ScaleBy::create(0.6f, 1.25f), ScaleBy::create(0.6f, 0.8f), DelayTime::create(0.1f * float(i % 7))})));
        if (i % 3 == 0) s->runAction(RepeatForever::create(JumpBy::create(1.5f, Vec2{0, 0}, 30, 1)));
        scene->addChild(s, 1);
    }

    // five labels
    const char* words[] = {"Tiara", "Play", "Paint", "Count", "Sing"};
    for (int i = 0; i < 5; ++i) {
        auto l = Label::createWithTTF(words[i], "PaytoneOne-Regular.ttf", i == 0 ? 96.0f : 44.0f);
        l->setPosition(kW / 2, i == 0 ? 920.0f : 120.0f + float(i) * 30.0f);
        // Overrides the centred x set just above for all but the title: the small labels stand at
        // x 120, 290, 460 and 630, each 30 higher than the one before.
        if (i > 0) l->setPositionX(120.0f + float(i - 1) * 170.0f);
        l->enableOutline(Color4B{120, 40, 90, 255}, 3);
        l->runAction(RepeatForever::create(
            Sequence::create({TintTo::create(1.0f, 255, 200, 230), TintTo::create(1.0f, 255, 255, 255)})));
        scene->addChild(l, 2);
    }

    // four sparkle fountains
    const std::string dotFile = madeFile("tiara-demo-dot.png", [](const std::string& path) {
        return makeDotImage(32).savePng(path);
    });
    for (int i = 0; i < 4; ++i) {
        const std::string blast = "Blast" + std::to_string(i + 1) + ".plist";
        // File names count from 1 while the colour variant counts from 0. The lambda may capture
        // by reference because it is called, if at all, before assetOr returns.
        const std::string file = assetOr(blast, "tiara-demo-sparkle" + std::to_string(i + 1) + ".plist",
                                         [&](const std::string& path) {
                                             // The dot's full path is written into the
                                             // description, so the two made files belong together
                                             // in the same folder.
                                             std::string text = sparklePlist(dotFile, i);
                                             return FileUtils::writeAtomically(path, text.data(), text.size());
                                         });
        auto p = ParticleSystem::create(file);
        // x is 96, 288, 480 and 672, the middles of four equal strips of the 768 width.
        p->setPosition(96.0f + float(i) * 192.0f, 60.0f);
        scene->addChild(p, 3);
    }
}

// If the layer's init fails, the scene is still returned with its busy content, just without the
// wand, touch and key handling.
RefPtr<Scene> DemoLayer::createScene() {
    auto scene = Scene::create();
    auto layer = make<DemoLayer>();
    // the screen's own layer goes first among the children, so tools name the screen by it
    if (layer->init()) scene->addChild(layer, 10);
    addBusyContent(scene.get());
    return scene;
}

// Builds the wand and registers the touch and key listeners. The texture is kept in a member
// because the touch handler makes new sprites from it long after this returns.
bool DemoLayer::init() {
    if (!Layer::init()) return false;
    dot_ = Texture::create(makeDotImage(48), "tiara-demo-spark");

    auto wand = Sprite::createWithTexture(dot_);
    wand->setColor(Color3B{255, 240, 120});
    wand->setPosition(kW / 2, kH / 2);
    wand->setTag(1);
    addChild(wand);
    // A plain pointer that owns nothing: it is good for as long as the wand stays a child of this
    // layer, and the handlers below use it unchecked.
    wand_ = wand.get();

    auto listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t, Event*) {
        auto spark = Sprite::createWithTexture(dot_);
        spark->setPosition(t->getLocation());
        spark->setColor(Color3B{255, 150, 200});
        spark->setTag(2);
        // The spark hops for 0.8 seconds, fades for 0.4 and then removes itself. Without the last
        // step, invisible sprites would pile up with every touch.
        spark->runAction(Sequence::create(
            {JumpBy::create(0.8f, Vec2{0, 0}, 80, 2), FadeOut::create(0.4f), RemoveSelf::create()}));
        addChild(spark);
        audio().playEffect("effect_clap.mp3");
        return true;
    };
    listener->onTouchMoved = [this](Touch* t, Event*) { wand_->setPosition(t->getLocation()); };
    listener->onTouchEnded = [this](Touch* t, Event*) {
        // Clears a scaling still under way, so that quick taps do not leave two of them working on
        // the same scale. The target is absolute: later releases aim at 1.4 again and do not
        // enlarge the wand further.
        wand_->stopAllActions();
        wand_->runAction(EaseBackOut(ScaleTo::create(0.3f, 1.4f)));
        wand_->setPosition(t->getLocation());
    };
    // The handlers capture `this`, so they must not run once the layer is gone; the listener is
    // therefore registered against this node.
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener.get(), this);

    auto keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [](KeyCode key, Event*) {
        if (key == KeyCode::Back) Director::instance().end();
    };
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(keys.get(), this);
    return true;
}

bool DemoApplication::applicationDidFinishLaunching() {
    auto& d = Director::instance();
    d.setAnimationInterval(1.0 / 60.0);
    // Set before the scene is built, with the same constants the layout is computed from.
    d.setDesignResolutionSize(kW, kH, ResolutionPolicy::ExactFit);
    // The volume comes before the music, so the track does not start louder than intended.
    audio().setBackgroundMusicVolume(0.1f);
    if (FileUtils::instance().exists("music_game.mp3")) audio().playBackgroundMusic("music_game.mp3", true);
    // The returned RefPtr is a temporary that dies at the end of this statement, so the director
    // has to take its own reference during the call.
    d.runWithScene(DemoLayer::createScene().get());
    return true;
}

// Halts the frame loop, the music and the effects; applicationWillEnterForeground undoes the same
// three, so a change to one belongs in the other.
void DemoApplication::applicationDidEnterBackground() {
    Director::instance().stopAnimation();
    audio().pauseBackgroundMusic();
    audio().pauseAllEffects();
}

void DemoApplication::applicationWillEnterForeground() {
    Director::instance().startAnimation();
    audio().resumeBackgroundMusic();
    audio().resumeAllEffects();
}

}  // namespace tiara
