#pragma once

#include <memory>

#include "engine/Application.h"
#include "engine/Layer.h"
#include "engine/Texture.h"

namespace tiara {

/// A busy screen of the engine's own: a full-screen backdrop, eleven drifting decorations,
/// 60 sprites with running actions, 5 labels and 4 particle systems. Uses the game's pictures
/// when the assets have them, else shapes it makes itself. The benchmarks measure it.
engine::RefPtr<engine::Scene> makeBusyScene();
/// Adds the busy scene's content to a node (the scene, or a layer of one).
void addBusyContent(engine::Node* parent);

/// The demo screen: the busy scene plus touch play (a touch drops a sparkle that hops away, a
/// drag pulls the wand along) and the back key ending the run.
class DemoLayer : public engine::Layer {
public:
    static engine::RefPtr<engine::Scene> createScene();
    bool init() override;
    [[nodiscard]] const char* typeName() const override { return "Layer"; }

private:
    engine::RefPtr<engine::Texture> dot_;
    engine::Node* wand_ = nullptr;
};

/// An application that shows the demo screen: what `tiara` runs without the game.
class DemoApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

/// A round white dot with soft edges, `size` pixels across (for sprites and particles).
engine::Image makeDotImage(int size);

}  // namespace tiara
