/*
 * Builds a particle system from a property list written on the spot, lets it run for a moment and
 * checks the drawn particles' colour and width pixel by pixel.
 */
#include <fstream>

#include "RenderFixture.h"

using namespace engine;

TEST_F(RenderTest, ParticlesDrawAsTexturedQuadsWithTheirColour) {
    writeImage("dot.png", Image::filled(8, 8, Color4B::WHITE));
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is loaded.
    std::ofstream(writableDir() + "still.plist")
        << "<plist><dict>"
           "<key>maxParticles</key><real>5</real><key>duration</key><real>-1</real>"
           "<key>particleLifespan</key><real>5</real><key>speed</key><real>0</real>"
           "<key>startParticleSize</key><real>12</real><key>finishParticleSize</key><real>-1</real>"
           "<key>startColorRed</key><real>0</real><key>startColorGreen</key><real>1</real>"
           "<key>startColorBlue</key><real>0</real><key>startColorAlpha</key><real>1</real>"
           "<key>finishColorRed</key><real>0</real><key>finishColorGreen</key><real>1</real>"
           "<key>finishColorBlue</key><real>0</real><key>finishColorAlpha</key><real>1</real>"
           "<key>blendFuncSource</key><integer>1</integer><key>blendFuncDestination</key><integer>771</integer>"
           "<key>textureFileName</key><string>dot.png</string></dict></plist>";
    auto ps = ParticleSystem::create("still.plist");
    ps->setPosition(32, 32);
    // Ten steps make a sixth of a second, far below the lifespan of 5, so no particle has died
    // yet.
    for (int i = 0; i < 10; ++i) ps->update(1.0f / 60);
    ASSERT_GT(ps->getParticleCount(), 0);
    const Image f = drawFrame(ps.get());
    EXPECT_TRUE(near(at(f, 32, 32), {0, 255, 0, 255})) << "a still particle sits on the emitter";
    // A width of 12 around x = 32 reaches from 26 to 38: 37 is inside, 41 outside.
    EXPECT_TRUE(near(at(f, 32, 37), {0, 255, 0, 255})) << "12 units wide";
    EXPECT_TRUE(near(at(f, 32, 41), {0, 0, 0, 255}));
}
