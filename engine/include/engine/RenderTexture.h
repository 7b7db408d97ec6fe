#pragma once

#include <functional>
#include <string>

#include "engine/Node.h"
#include "engine/Sprite.h"

namespace engine {

/// A picture the game paints into. Between begin() and end(), visit() on any node draws it into
/// the texture with the node's own transform (its parent's is ignored), in the texture's pixels,
/// origin bottom left, with the node's own blend function. Its sprite shows the texture upright;
/// the content is premultiplied. The texture's rows are stored bottom-up (see Texture), so a new
/// sprite made from getTexture() must be flipped vertically to show upright.
class RenderTexture : public Node {
public:
    /// An empty picture node (use create); anchored at its centre.
    RenderTexture();
    ~RenderTexture() override;
    static RefPtr<RenderTexture> create(int width, int height);

    /// Starts drawing into the texture; commands are drawn at once through the current renderer.
    void begin();
    /// begin() after clearing to a colour.
    void beginWithClear(float r, float g, float b, float a);
    /// Clears the texture (outside begin/end too).
    void clear(float r, float g, float b, float a);
    /// Draws a node (and its subtree) into the texture; only between begin() and end().
    void drawNode(Node* node);
    void end();

    [[nodiscard]] Sprite* getSprite() const { return sprite_.get(); }
    /// True while the picture is known to be wholly transparent (new, or cleared to a transparent
    /// colour outside begin/end, and nothing drawn since) and shown with the usual blend: drawing
    /// it then changes no pixel, so draw() skips it (and its GPU copy is not made for it).
    [[nodiscard]] bool showsNothing() const;
    [[nodiscard]] Texture* getTexture() const { return texture_.get(); }

    /// Reads the pixels back (rows top-down, straight alpha).
    [[nodiscard]] Image readPixels();
    /// Saves as a PNG with alpha in the writable folder: the pixels are read back now, encoded and
    /// written atomically on a worker (savePngInBackground), and `done(ok, fullPath)` comes
    /// kSaveDoneDelaySec later. False when the picture could not be read (`done` then says so too); a failed
    /// write comes to `done` (the file, if any, is then the one from before).
    bool saveToFile(const std::string& fileName, std::function<void(bool ok, const std::string& fullPath)> done = {});

    void visit(Renderer& r, const AffineTransform& parentToWorld, std::uint8_t parentOpacity) override;
    /// Draws its sprite (the picture, upright) over the node's content rectangle.
    void draw(Renderer& r, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity) override;
    [[nodiscard]] bool wouldDraw(const Rect& area, const AffineTransform& nodeToWorld,
                                 std::uint8_t displayedOpacity) const override;
    [[nodiscard]] const char* typeName() const override { return "RenderTexture"; }

private:
    RefPtr<Texture> texture_;
    RefPtr<Sprite> sprite_;
    int depth_ = 0;
    bool blank_ = true;
};

/// Game time from a background save to its `done`: four steps, longer than a photo's encode and
/// write take, so the game thread normally finds the worker finished.
inline constexpr float kSaveDoneDelaySec = 0.06f;

/// Encodes `image` as a PNG and writes it atomically to `fullPath` on a worker thread, so the step
/// that asks never pays for the encode; `done(ok, fullPath)` runs on the game thread
/// kSaveDoneDelaySec later (that step waits for the worker if it is not done yet, so the order of
/// events does not depend on the machine's speed). A director reset drops `done` (after the
/// worker has finished).
void savePngInBackground(Image image, const std::string& fullPath,
                         std::function<void(bool ok, const std::string& fullPath)> done);

}  // namespace engine
