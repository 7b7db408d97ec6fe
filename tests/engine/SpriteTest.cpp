/*
 * Exercises sprites, the texture cache, labels, draw nodes and render textures on real PNG files,
 * without a GPU. A test usually writes its pictures with image(), has them loaded by name through
 * Sprite::create or the cache, then judges the result by sizes, texture pixels, lines in the log
 * or the number of draws a NullRenderer counted. TextureCache and Director are reached as shared
 * instances, so TearDown empties the cache and takes out any DecodeWork a test put in. ShortDevice
 * is such a DecodeWork and makes chosen decodes and thread starts fail. Scene changes and picture
 * saves finish in later frames, so those tests must step the game before they look.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <new>
#include <set>

#include "GameTest.h"

using namespace engine;

namespace {

class SpriteTest : public GameTest {
protected:
    // Writes a filled PNG into the writable directory and returns the bare name, not the path, so
    // callers can hand the result straight to Sprite::create or addImage. Writing a name again
    // replaces the picture. The check is an EXPECT because gtest's ASSERT macros need a function
    // that returns void.
    std::string image(const std::string& name, int w, int h, Color4B c = Color4B::WHITE) {
        EXPECT_TRUE(Image::filled(w, h, c).savePng(writableDir() + name));
        return name;
    }
    // Looks for a piece of text in the log lines, so a match may sit inside a longer message and
    // may come from an earlier step of the same test. Tests that must show a message came only
    // once compare the line count before and after instead.
    bool logged(const std::string& needle) const {
        auto lines = logLines();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(needle) != std::string::npos; });
    }
    // The decode work goes first, so that no test's device stays in the shared cache, then the
    // textures, so that the next test's size() counts start from zero. The base class tears down
    // last, after everything that was built on top of it.
    void TearDown() override {
        TextureCache::instance().setDecodeWork(nullptr);
        TextureCache::instance().removeAllTextures();
        GameTest::TearDown();
    }
};

// A device short of memory and threads, as a tablet's browser can be: decoding the files named
// in `failing` throws past Image::load (there, its typed catch does not match), and after
// `threadsLeft` helpers no thread starts, failing with what is not a std::system_error either.
class ShortDevice : public DecodeWork {
public:
    std::set<std::string> failing;  // changed only while no decoding is going on
    int threadsLeft = 0;
    int startsAsked = 0;
    Image load(const std::string& fullPath) override {
        // Only the last part of the path is compared, so entries in failing are bare names such as
        // "q5.png" although the cache passes full paths. The throw comes before the base class is
        // called, so nothing of the file has been decoded.
        if (failing.count(std::filesystem::path(fullPath).filename().string())) throw std::bad_alloc();
        return DecodeWork::load(fullPath);
    }
    std::thread start(std::function<void()> body) override {
        // Counted before the refusal below, so refused starts are included and a test can tell
        // "asked and refused" from "did not ask".
        ++startsAsked;
        // The old value is tested, then lowered: with threadsLeft at 2, the first two calls see 2
        // and 1 and start, the third sees 0 and throws. A thrown int is no std::exception, so only
        // catch (...) or a catch for int stops it.
        if (threadsLeft-- <= 0) throw 11;  // EAGAIN, as the page's empty worker pool gives it
        return DecodeWork::start(std::move(body));
    }
};

}  // namespace

TEST_F(SpriteTest, SizeComesFromTheImageAndFollowsTextureSwaps) {
    auto s = Sprite::create(image("a.png", 30, 20));
    EXPECT_EQ(s->getContentSize(), Size(30, 20));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(s->getFileName(), "a.png");
    s->setTexture(image("b.png", 8, 12));
    EXPECT_EQ(s->getContentSize(), Size(8, 12));
    EXPECT_EQ(s->getFileName(), "b.png");
    // The swap also sets the rect to the whole new texture. Setting a smaller rect afterwards
    // changes the content size to 4 x 5 while the texture stays 8 x 12.
    EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 8, 12));
    s->setTextureRect(Rect(2, 2, 4, 5));
    EXPECT_EQ(s->getContentSize(), Size(4, 5));
}

TEST_F(SpriteTest, MissingOrBrokenImageGivesAnEmptySpriteAndOneLogLine) {
    // A failed load still yields a sprite, so callers may use the result without a null check.
    // What is lacking is its texture, and with it its size.
    auto missing = Sprite::create("nowhere.png");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getContentSize(), Size(0, 0));
    EXPECT_EQ(missing->getTexture(), nullptr);
    EXPECT_EQ(missing->getFileName(), "nowhere.png") << "it still tells what it was asked for";
    EXPECT_TRUE(logged("nowhere.png"));

    // This file exists but cannot be decoded, which is a different failure from the missing one
    // above. The 9 is the length of the text without its terminating zero.
    ASSERT_TRUE(FileUtils::writeAtomically(writableDir() + "broken.png", "not a png", 9));
    auto broken = Sprite::create("broken.png");
    EXPECT_EQ(broken->getTexture(), nullptr);
    EXPECT_TRUE(logged("broken.png"));

    // a failed swap keeps the picture the sprite had
    auto s = Sprite::create(image("a.png", 30, 20));
    s->setTexture("nowhere.png");
    EXPECT_EQ(s->getContentSize(), Size(30, 20));
    EXPECT_EQ(s->getFileName(), "a.png");

    NullRenderer r;
    missing->visit(r, AffineTransform::identity(), 255);
    EXPECT_EQ(r.draws(), 0);
}

TEST_F(SpriteTest, CacheDecodesOnceAndSurvivesRemoval) {
    const std::string f = image("a.png", 4, 4);
    auto a = Sprite::create(f);
    auto b = Sprite::create(f);
    EXPECT_EQ(a->getTexture(), b->getTexture());
    EXPECT_EQ(TextureCache::instance().getTextureForKey("a"), a->getTexture()) << "a key without extension";
    TextureCache::instance().removeAllTextures();
    // The sprite holds its own reference, so emptying the cache does not take the texture from it.
    // That also makes the pointer comparison below sound: the old texture is still alive, so a new
    // one cannot have been given the same address.
    ASSERT_NE(a->getTexture(), nullptr);
    EXPECT_EQ(a->getTexture()->width(), 4);
    auto c = Sprite::create(f);
    EXPECT_NE(c->getTexture(), a->getTexture()) << "decoded again after removal";
}

TEST_F(SpriteTest, PreloadDecodesSideBySideWhatAddImageThenFinds) {
    auto& cache = TextureCache::instance();
    std::vector<std::string> files;
    // The widths run from 3 to 8, so a texture filed under the wrong name shows. The colour is
    // half transparent to reveal premultiplying: 10 * 128 / 255 is about 5, 20 gives 10 and 30
    // gives 15.
    for (int i = 0; i < 6; ++i) files.push_back(image("p" + std::to_string(i) + ".png", 3 + i, 2, {10, 20, 30, 128}));
    ASSERT_TRUE(FileUtils::writeAtomically(writableDir() + "broken.png", "not a png", 9));
    // The list now has nine names: six good files, a missing one, a broken one and the first good
    // one again. The repeat must neither add an entry nor upset the work on its twin.
    files.insert(files.end(), {"nowhere.png", "broken.png", files.front()});
    auto held = cache.addImage(files[1]);
    // Taken before the preload, so the check at the end covers the preload and the two later
    // addImage calls together. A file reported by both would give more than two lines.
    const std::size_t before = logLines().size();
    cache.preload(files);
    EXPECT_EQ(cache.size(), 6u) << "each good file once; the missing and the broken one are not cached";
    EXPECT_EQ(cache.addImage(files[1]), held) << "what was cached already stays as it was";
    for (int i = 0; i < 6; ++i) {
        auto t = cache.getTextureForKey(files[std::size_t(i)]);
        ASSERT_NE(t, nullptr) << i;
        EXPECT_EQ(t->width(), 3 + i);
        EXPECT_EQ(cache.addImage(files[std::size_t(i)]), t) << "addImage finds the preloaded texture";
        EXPECT_EQ(t->image().pixel(0, 0), (Color4B{5, 10, 15, 128})) << "premultiplied as addImage makes it";
    }
    EXPECT_EQ(cache.addImage("broken.png"), nullptr);
    EXPECT_EQ(cache.addImage("nowhere.png"), nullptr);
    EXPECT_EQ(logLines().size(), before + 2) << "one line for the broken file, one for the missing one";
}

TEST_F(SpriteTest, BackgroundPreloadIsFoundByAddImageAndForgottenByAPurge) {
    auto& cache = TextureCache::instance();
    const std::string a = image("a.png", 5, 3, {10, 20, 30, 128}), b = image("b.png", 7, 2);
    ASSERT_TRUE(FileUtils::writeAtomically(writableDir() + "broken.png", "not a png", 9));
    const std::size_t before = logLines().size();
    // Nothing may be assumed about how far the work has got when this returns. The checks below
    // hold either way, because addImage waits for a picture that is still being decoded.
    cache.preloadInBackground({a, b, "broken.png", "nowhere.png"});
    auto ta = cache.addImage(a);  // waits for the work if it is still going on
    ASSERT_NE(ta, nullptr);
    EXPECT_EQ(ta->width(), 5);
    EXPECT_EQ(ta->image().pixel(0, 0), (Color4B{5, 10, 15, 128})) << "premultiplied as addImage makes it";
    EXPECT_EQ(cache.addImage(b)->width(), 7);
    EXPECT_EQ(cache.addImage(a), ta) << "decoded once";
    EXPECT_EQ(cache.addImage("broken.png"), nullptr);
    EXPECT_EQ(cache.addImage("nowhere.png"), nullptr);
    EXPECT_EQ(logLines().size(), before + 2) << "one line for the broken file, one for the missing one";

    cache.removeAllTextures();
    cache.preloadInBackground({a});
    cache.preloadInBackground({a});  // already on its way: not decoded twice
    cache.removeAllTextures();        // waits for the work and drops it
    EXPECT_EQ(cache.size(), 0u);
    cache.preload({a, b});  // the blocking form takes finished background work in as well
    EXPECT_EQ(cache.size(), 2u);
}

TEST_F(SpriteTest, ADecodeOrThreadThatFailsDegradesInsteadOfEndingTheGame) {
    auto& cache = TextureCache::instance();
    std::vector<std::string> files;
    // The widths run from 4 to 11, which is how the checks below tell the pictures apart. With q0
    // and q5 failing, six of the eight remain to be cached.
    for (int i = 0; i < 8; ++i) files.push_back(image("q" + std::to_string(i) + ".png", 4 + i, 3));
    // With 0 no helper starts and the caller has to decode everything itself; with 2 a third start
    // would be refused halfway; 100 is more than eight pictures can need.
    for (int threads : {0, 2, 100}) {
        SCOPED_TRACE("threads that start: " + std::to_string(threads));
        // Each round must start empty. Pictures left from the round before would be found in the
        // cache and would not reach the new device at all.
        cache.removeAllTextures();
        auto device = std::make_shared<ShortDevice>();
        device->threadsLeft = threads;
        device->failing = {"q0.png", "q5.png"};
        cache.setDecodeWork(device);
        const std::size_t before = logLines().size();
        cache.preload(files);
        EXPECT_EQ(cache.size(), 6u) << "every picture that could be decoded is cached";
        EXPECT_TRUE(logged("cannot decode image " + writableDir() + "q5.png beside the others: out of memory"));
        // The message is demanded only if a helper was asked for, since preload may decide to ask
        // for none, and then there is nothing to report.
        if (threads == 0 && device->startsAsked > 0) {
            EXPECT_TRUE(logged("no more threads to be had"));
        }
        // Three is the upper limit: q0, q5 and the refused threads. It is no equality, because the
        // thread line is absent when every start succeeded.
        EXPECT_LE(logLines().size(), before + 3) << "one line for each picture and one for the threads";
        // memory to be had again: the picture is decoded on its own when it is asked for
        device->failing = {"q5.png"};
        ASSERT_NE(cache.addImage("q0.png"), nullptr);
        EXPECT_EQ(cache.addImage("q0.png")->width(), 4);
        // still none: it fails as a broken file does, once
        EXPECT_EQ(cache.addImage("q5.png"), nullptr);
        EXPECT_EQ(cache.addImage("q5.png"), nullptr);
        // The wording differs from the preload's "beside the others" line, so this proves that
        // addImage made an attempt of its own.
        EXPECT_TRUE(logged("cannot decode image " + writableDir() + "q5.png: out of memory"));
    }
    // the same ahead of a screen: the failed picture is left to addImage
    cache.removeAllTextures();
    auto device = std::make_shared<ShortDevice>();
    device->failing = {"q1.png"};
    cache.setDecodeWork(device);
    // threadsLeft is still 0 on this device, so a helper cannot start. The pictures must get
    // decoded all the same, and a failure among them must not reach the caller.
    cache.preloadInBackground({files[1], files[2]});
    EXPECT_EQ(cache.addImage(files[2])->width(), 6);
    EXPECT_TRUE(logged("q1.png ahead: out of memory"));
    // The line just checked shows that the attempt at q1 is over, so the set can be changed
    // without a decode reading it at the same time.
    device->failing.clear();
    ASSERT_NE(cache.addImage(files[1]), nullptr);
    EXPECT_EQ(cache.addImage(files[1])->width(), 5);
}

TEST_F(SpriteTest, ABlankRenderTextureDrawsNothingUntilSomethingIsPaintedIntoIt) {
    auto rt = RenderTexture::create(8, 8);
    rt->setPosition(4, 4);
    // Each call uses a fresh renderer, so the result is the count for one visit and not a running
    // total.
    auto draws = [&] {
        NullRenderer r;
        rt->visit(r, AffineTransform::identity(), 255);
        return r.draws();
    };
    EXPECT_TRUE(rt->showsNothing());
    EXPECT_EQ(draws(), 0) << "a new picture is wholly transparent";
    rt->begin();
    rt->end();
    EXPECT_EQ(draws(), 1) << "whatever was drawn between begin and end shows";
    rt->clear(0, 0, 0, 0);
    EXPECT_EQ(draws(), 0);
    rt->clear(1, 1, 1, 0.5f);
    EXPECT_EQ(draws(), 1) << "a clear to a colour shows";
    rt->beginWithClear(0, 0, 0, 0);
    rt->end();
    EXPECT_EQ(draws(), 1) << "a clear that starts drawing may be drawn over";
    rt->clear(0, 0, 0, 0);
    rt->getSprite()->setBlendFunc(BlendFunc::DISABLE);
    EXPECT_EQ(draws(), 1) << "copied without blending, even a transparent picture changes what is under it";
}

TEST_F(SpriteTest, AScenesPicturesGoWithItAndComeBackFromTheirFilesWhenAskedForAgain) {
    // the old scene's own picture, one both scenes show, and one the game holds itself
    auto old = Scene::create();
    old->addChild(Sprite::create(image("old.png", 6, 6, Color4B(255, 0, 0, 255))).get());
    old->addChild(Sprite::create(image("both.png", 5, 5)).get());
    RefPtr<Texture> held = TextureCache::instance().addImage(image("held.png", 3, 3));
    runScene(old.get());
    auto next = Scene::create();
    next->addChild(Sprite::create("both.png").get());
    // A raw pointer, kept only to compare identity later. Holding a reference here would keep the
    // texture alive by itself, and the test would no longer show that the new scene does so.
    Texture* both = TextureCache::instance().addImage("both.png").get();
    Director::instance().replaceScene(TransitionFade::create(0.2f, next.get()).get());
    // Lets go of the test's own reference; otherwise the old scene and its pictures would outlive
    // the transition. Two frames are still within the 0.2 s fade, while the 0.3 s further on are
    // past its end.
    old.reset();
    stepFrames(2);
    EXPECT_NE(TextureCache::instance().getTextureForKey("old.png"), nullptr) << "the old scene still shows";
    advance(0.3);
    EXPECT_EQ(TextureCache::instance().getTextureForKey("old.png"), nullptr) << "nothing shows it any more";
    EXPECT_EQ(TextureCache::instance().addImage("both.png").get(), both) << "the new scene still shows it";
    EXPECT_EQ(TextureCache::instance().addImage("held.png"), held);

    // asked for again, the picture is read from its file as it was
    auto again = Sprite::create("old.png");
    ASSERT_NE(again->getTexture(), nullptr);
    EXPECT_EQ(again->getContentSize(), Size(6, 6));
    EXPECT_EQ(again->getTexture()->image().pixel(2, 2), Color4B(255, 0, 0, 255));
    // a plain replacement (no transition) lets the old scene's pictures go as well, in the step
    // after the new scene's first frame
    Director::instance().replaceScene(Scene::create().get());
    // Both would keep pictures in use: next shows both.png, and again holds the newly read
    // old.png. Once they are gone, held.png is the one texture with an owner left.
    next.reset();
    again.reset();
    stepFrames(2);
    EXPECT_EQ(TextureCache::instance().getTextureForKey("old.png"), nullptr);
    EXPECT_EQ(TextureCache::instance().size(), 1u) << "only the held picture is left";
}

TEST_F(SpriteTest, AFileIsForgottenUnderEveryKeyItWasCachedBy) {
    const std::string full = image("Image_Save.png", 4, 4);
    auto& cache = TextureCache::instance();
    auto byName = cache.addImage("Image_Save.png");
    auto byPath = cache.addImage(full);
    // Files the same texture under a second key without extension. Removal by file name has to
    // find this entry too, or the old picture could still be served under it.
    cache.addTexture("Image_Save", byName.get());
    // The name begins with "Image_Save" as well, so a removal that merely compared the start of
    // the keys would wrongly take this one along.
    auto other = cache.addImage(image("Image_Save_old.png", 2, 2));
    ASSERT_TRUE(byName && byPath && other);
    cache.removeTexturesOfFile("Image_Save.png");
    EXPECT_EQ(cache.getTextureForKey("Image_Save.png"), nullptr);
    EXPECT_EQ(cache.getTextureForKey("Image_Save"), nullptr);
    EXPECT_EQ(cache.getTextureForKey(full), nullptr);
    EXPECT_EQ(cache.size(), 1u) << "another file's texture stays";

    // the file changed on disk: the next use reads the new picture
    image("Image_Save.png", 6, 6);
    EXPECT_EQ(cache.addImage("Image_Save.png")->width(), 6);
}

TEST_F(SpriteTest, ImagesArePremultipliedAndBlendAccordingly) {
    EXPECT_TRUE(Image::filled(2, 2, {200, 100, 50, 128}).savePng(writableDir() + "half.png"));
    auto s = Sprite::create("half.png");
    ASSERT_NE(s->getTexture(), nullptr);
    EXPECT_TRUE(s->getTexture()->isPremultiplied());
    const Color4B p = s->getTexture()->image().pixel(0, 0);
    // 200 * 128 / 255 is about 100.4. The tolerance of 1 leaves room for either way of rounding.
    EXPECT_NEAR(p.r, 100, 1);
    EXPECT_NEAR(p.a, 128, 1);
    EXPECT_EQ(s->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
    // The source adds nothing and the target is multiplied by one minus the source's alpha, so
    // opaque parts rub out what lies below. It serves to show that a chosen blend replaces the
    // premultiplied default.
    const BlendFunc erase{BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha};
    s->setBlendFunc(erase);
    EXPECT_EQ(s->getBlendFunc(), erase);
}

TEST_F(SpriteTest, SavedPngKeepsStraightAlphaThroughATemporaryFile) {
    Image img = Image::filled(3, 2, {10, 20, 30, 255});
    // Pixels take four bytes in the order r, g, b, a, so index 3 is the alpha of the pixel at (0,
    // 0).
    img.rgba[3] = 0;  // first pixel fully transparent
    const std::string path = writableDir() + "out.png";
    ASSERT_TRUE(img.savePng(path));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    const Image back = Image::load(path);
    ASSERT_EQ(back.width, 3);
    EXPECT_EQ(back.pixel(0, 0).a, 0);
    EXPECT_EQ(back.pixel(2, 1), (Color4B{10, 20, 30, 255}));
    // An image without pixels and a target directory that does not exist are both reported by the
    // return value; the save does not create the directory.
    EXPECT_FALSE(Image{}.savePng(writableDir() + "empty.png"));
    EXPECT_FALSE(img.savePng(writableDir() + "missing-dir/x.png"));
}

TEST_F(SpriteTest, LabelSizeFollowsTextAndOutline) {
    // a font name used nowhere else, not even by an earlier run of this test in the same process
    // (--gtest_repeat): a missing font is reported once per process
    static int run = 0;
    const std::string font = "NoSuchFontForLabelSize" + std::to_string(++run) + ".ttf";
    auto l = Label::createWithTTF("Apple", font, 40);
    const Size plain = l->getContentSize();
    EXPECT_GT(plain.width, 40);
    EXPECT_GT(plain.height, 30);
    EXPECT_TRUE(logged(font));

    l->enableOutline(Color4B::BLACK, 3);
    // An outline of 3 widens the picture on both sides, hence 6 more in width and in height.
    EXPECT_NEAR(l->getContentSize().width, plain.width + 6, 1);
    EXPECT_NEAR(l->getContentSize().height, plain.height + 6, 1);

    l->setString("Apple pie");
    EXPECT_GT(l->getContentSize().width, plain.width + 6);
    EXPECT_EQ(l->getStringLength(), 9);
    l->setString("");
    // The outline is still on, yet an empty text has no width: the outline's 6 are not added to
    // nothing.
    EXPECT_EQ(l->getContentSize().width, 0);
}

TEST_F(SpriteTest, LabelTextureIsRemadeOnlyWhenSomethingChanges) {
    auto l = Label::createWithTTF("Cat", "NoSuchFont.ttf", 30);
    Texture* first = l->textTexture();
    ASSERT_NE(first, nullptr);
    first->clearDirty();  // as after the renderer's upload
    // These three calls repeat the values the label already has, white and no outline being its
    // defaults, so none of them may count as a change.
    l->setString("Cat");
    l->setTextColor(Color4B::WHITE);
    l->enableOutline(Color4B::BLACK, 0);
    // The pointer alone would not prove it, since a label can repaint the same texture object. The
    // dirty flag, cleared above, shows whether the pixels were made anew.
    EXPECT_EQ(l->textTexture(), first);
    EXPECT_FALSE(first->isDirty()) << "nothing changed, nothing re-made";

    l->setLetterColor(0, {209, 52, 132});
    EXPECT_TRUE(l->textTexture()->isDirty()) << "a letter tint re-makes the picture";
    EXPECT_EQ(l->getLetterColor(0), (Color3B{209, 52, 132}));
    l->setLetterColor(7, Color3B::RED);  // out of range: ignored
    EXPECT_EQ(l->getLetterColor(7), Color3B::WHITE);
    l->setString("Dog");
    EXPECT_EQ(l->getLetterColor(0), (Color3B{209, 52, 132})) << "tints are kept when the text changes";
}

TEST_F(SpriteTest, LabelLetterTintColoursOnlyThatLetter) {
    auto l = Label::createWithTTF("II", "NoSuchFont.ttf", 40);
    l->setLetterColor(0, Color3B::RED);
    Texture* t = l->textTexture();
    ASSERT_NE(t, nullptr);
    const Image& img = t->image();
    int redLeft = 0, whiteRight = 0;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            const Color4B c = img.pixel(x, y);
            // Skips the background and the soft edges of the letters, where premultiplied colours
            // are dimmed and fit neither test below.
            if (c.a < 200) continue;
            // The two equal letters fall on either side of the middle. A tint that did not work
            // leaves redLeft at 0, and one that spread to both letters leaves whiteRight at 0.
            if (x < img.width / 2 && c.r > 200 && c.g < 30) ++redLeft;
            if (x >= img.width / 2 && c.r > 200 && c.g > 200) ++whiteRight;
        }
    }
    EXPECT_GT(redLeft, 10);
    EXPECT_GT(whiteRight, 10);
}

TEST_F(SpriteTest, AScenesFontsCloseWithItAndWriteTheSameTextWhenOpenedAgain) {
    // fonts no label wrote in since the scene before are closed: text written in them later
    // (a new label, or one still showing whose text changes) opens them again, drawn as before
    auto old = Scene::create();
    auto gone = Label::createWithTTF("Queen", "NoSuchFont.ttf", 36);
    old->addChild(gone.get());
    runScene(old.get());
    // A copy of the pixels, not a reference into the label's texture, so the comparison at the end
    // does not depend on what later happens to label or font.
    const Image before = gone->textTexture()->image();
    auto next = Scene::create();
    auto kept = Label::createWithTTF("Crown", "NoSuchFont.ttf", 28);
    next->addChild(kept.get());
    Director::instance().replaceScene(next.get());
    old.reset();
    stepFrames(2);
    Director::instance().replaceScene(Scene::create().get());
    stepFrames(2);
    // Setting "Crown" straight away would be no change and would re-make nothing. The detour
    // through another text forces the label to write again, with a font that has to be reopened.
    kept->setString("Crowns");
    kept->setString("Crown");
    EXPECT_EQ(Label::createWithTTF("Crown", "NoSuchFont.ttf", 28)->textTexture()->image().rgba,
              kept->textTexture()->image().rgba);
    const Image after = Label::createWithTTF("Queen", "NoSuchFont.ttf", 36)->textTexture()->image();
    // Without this, two empty pictures would count as equal and the comparisons below would prove
    // nothing.
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(after.height, before.height);
    EXPECT_EQ(after.rgba, before.rgba);
}

TEST_F(SpriteTest, DrawNodeKeepsShapesUntilCleared) {
    auto d = DrawNode::create();
    d->drawSegment({0, 0}, {10, 0}, 5, Color4F(1, 0, 0, 1));
    d->drawDot({20, 20}, 2, Color4F(0, 1, 0, 1));
    ASSERT_EQ(d->segments().size(), 2u);
    // The segment with radius 5 covers x from -5 to 15 and y from -5 to 5; the dot with radius 2
    // covers 18 to 22 both ways. Together they span -5 to 22, which is 27 each way.
    EXPECT_EQ(d->localBounds(), Rect(-5, -5, 27, 27));
    NullRenderer r;
    d->visit(r, AffineTransform::identity(), 255);
    EXPECT_EQ(r.draws(), 1) << "all shapes in one batch";
    d->clear();
    EXPECT_TRUE(d->segments().empty());
    // The renderer is the one used before, so its count is a running total: staying at 1 means
    // that this visit added no draw.
    d->visit(r, AffineTransform::identity(), 255);
    EXPECT_EQ(r.draws(), 1);
}

TEST_F(SpriteTest, RenderTextureWorksWithoutAGpu) {
    auto rt = RenderTexture::create(8, 6);
    EXPECT_EQ(rt->getContentSize(), Size(8, 6));
    EXPECT_TRUE(rt->getSprite()->isFlippedY());
    rt->beginWithClear(1, 0, 0, 1);
    rt->drawNode(Sprite::create(image("a.png", 2, 2)));
    rt->end();
    rt->drawNode(Node::create().get());  // outside begin/end: ignored with a log line
    bool called = false;
    // The return value only tells that the save was accepted; the outcome comes through the
    // callback in a later step. The callback refers to locals of this test, so the steps have to
    // run before the test returns.
    EXPECT_TRUE(rt->saveToFile("pic.png", [&](bool ok, const std::string& path) {
        called = true;
        EXPECT_TRUE(ok);
        EXPECT_EQ(path, writableDir() + "pic.png");
    }));
    EXPECT_FALSE(called);
    stepFrames(4);  // a save reports a few steps on
    EXPECT_TRUE(called);
    const Image back = Image::load(writableDir() + "pic.png");
    EXPECT_EQ(back.width, 8);
    EXPECT_EQ(back.pixel(3, 3).a, 0) << "the null renderer reads transparent pixels";
}

TEST_F(SpriteTest, RenderTextureCallbackDiesWithTheDirectorReset) {
    auto rt = RenderTexture::create(4, 4);
    bool called = false;
    rt->saveToFile("pic.png", [&](bool, const std::string&) { called = true; });
    // Reset while the save is still waiting to report. Its callback refers to a local variable, so
    // one that survived the reset could later run on a variable that is gone.
    Director::instance().reset();
    stepFrames(2);
    EXPECT_FALSE(called);
}

TEST_F(SpriteTest, TexelAtFollowsTheTextureRectFlipsTintAndOpacity) {
    // 4 x 2: the left half red, the right half half-transparent blue; top row vs bottom row differ in green
    Image img = Image::filled(4, 2, {255, 0, 0, 255});
    auto set = [&](int x, int y, Color4B c) {
        // Rows follow each other from the top, four pixels of four bytes each: (2, 1) starts at
        // byte (1 * 4 + 2) * 4 = 24. The row length is fixed at 4, so this fits only this image.
        auto* p = &img.rgba[(std::size_t(y) * 4 + std::size_t(x)) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    };
    for (int y = 0; y < 2; ++y) set(2, y, {0, 0, 255, 128}), set(3, y, {0, 0, 255, 128});
    set(0, 0, {255, 255, 0, 255});  // top-left texel yellow
    ASSERT_TRUE(img.savePng(writableDir() + "texels.png"));
    auto s = Sprite::create("texels.png");
    ASSERT_EQ(s->getContentSize(), Size(4, 2));

    struct Case {
        bool flipX, flipY;
        Vec2 point;
        Color4B want;
    };
    // Node y runs upwards and image rows downwards: y 1.5 of 2 falls in row 0, the yellow one.
    // Flipped in x, 3.5 becomes 4 - 3.5 = 0.5, column 0. The right edge itself, x = 4, already
    // counts as outside.
    const Case cases[] = {
        {false, false, {0.5f, 1.5f}, {255, 255, 0, 255}},  // node y up: the top row
        {false, false, {0.5f, 0.5f}, {255, 0, 0, 255}},
        {false, false, {3.5f, 0.5f}, {0, 0, 128, 128}},     // premultiplied
        {true, false, {3.5f, 1.5f}, {255, 255, 0, 255}},
        {false, true, {0.5f, 0.5f}, {255, 255, 0, 255}},
        {false, false, {4.0f, 1.0f}, {0, 0, 0, 0}},         // outside the content
        {false, false, {-0.1f, 1.0f}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        s->setFlippedX(c.flipX);
        s->setFlippedY(c.flipY);
        // texelAt returns an optional, and an empty one equals no colour. Points outside the
        // content must therefore give a real, transparent colour.
        EXPECT_EQ(s->texelAt(c.point), c.want) << c.point.x << "," << c.point.y << " flips " << c.flipX << c.flipY;
    }
    s->setFlippedX(false);
    s->setFlippedY(false);

    // a texture rect: only the right half, which now fills the content
    s->setTextureRect(Rect(2, 0, 2, 2));
    // Column 0 of the content is now column 2 of the texture, the blue half: 255 * 128 / 255 gives
    // 128 for both blue and alpha.
    EXPECT_EQ(s->texelAt({0.5f, 0.5f}), (Color4B{0, 0, 128, 128}));
    // the sprite's own colour and opacity scale what it draws
    s->setTextureRect(Rect(0, 0, 4, 2));
    s->setColor({255, 128, 0});
    s->setOpacity(128);
    // The yellow texel is scaled by colour and then by opacity: red 255 * 128 / 255 = 128, green
    // 255 * 128 / 255 = 128 and again * 128 / 255 = 64, blue 0, alpha 128.
    EXPECT_EQ(s->texelAt({0.5f, 1.5f}), (Color4B{128, 64, 0, 128}));
    s->setOpacity(0);
    EXPECT_EQ(s->texelAt({0.5f, 1.5f})->a, 0);

    // a render target keeps its pixels on the GPU only
    auto target = Sprite::createWithTexture(Texture::createTarget(4, 4).get());
    // The point lies inside the 4 x 4 content, so the empty result means "not known" and must be
    // told apart from a transparent texel.
    EXPECT_FALSE(target->texelAt({1, 1}).has_value());
}
