#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <set>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class Renderer;
struct AlphaCover;

/// Pixels on the CPU: RGBA, 8 bits each, rows top-down, straight (not premultiplied) alpha
/// unless `premultiplied` says otherwise.
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    bool premultiplied = false;

    [[nodiscard]] bool empty() const { return width <= 0 || height <= 0; }
    /// The pixel at (x, y), y counted from the top.
    [[nodiscard]] Color4B pixel(int x, int y) const;
    /// The largest picture the loaders decode: at most kMaxSide pixels each way and kMaxPixels
    /// in all (64 MiB of RGBA). A file that claims more is refused before anything is allocated.
    static constexpr int kMaxSide = 8192;
    static constexpr std::uint64_t kMaxPixels = 4096ull * 4096ull;
    /// The largest PNG file read: twice the pixels of the largest picture (a file larger than
    /// that is not a picture of ours and is not read into memory to find out).
    static constexpr std::uint64_t kMaxFileBytes = kMaxPixels * 4 * 2;
    /// Decodes a PNG file by full path (the one format read: anything else is refused from its
    /// first bytes); an empty image (and one log line) on failure.
    static Image load(const std::string& fullPath);
    /// Writes a PNG with alpha: encoded in memory, then written atomically (temporary file,
    /// then rename). False (and a log line) on failure; nothing half-written is left behind.
    bool savePng(const std::string& fullPath) const;
    /// The PNG file's bytes (straight alpha), or nullopt (one log line) when it cannot be made.
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> encodePng() const;
    /// Decodes PNG bytes in memory; an empty image (and one log line naming `what`) on failure.
    static Image decode(const std::vector<std::uint8_t>& bytes, const std::string& what);
    /// An image of one colour.
    static Image filled(int width, int height, Color4B color);
    /// Multiplies colours by alpha (no-op when already premultiplied).
    void premultiply();
    /// Divides colours by alpha (no-op when straight).
    void unpremultiply();
    /// Swaps the rows top to bottom.
    void flipVertically();
};

/// An image shared by sprites. It keeps its pixels on the CPU (for sizes and pixel hit tests)
/// and gets a GPU copy from the renderer the first time it is drawn. Image textures keep their
/// pixels premultiplied (create/setImage premultiply straight images), so every texture blends
/// alike. A render target stores its rows bottom-up, as a GL framebuffer does: a plain sprite of
/// it shows the picture upside down unless flipped vertically (RenderTexture's own sprite is).
class Texture : public Ref {
public:
    /// A texture made from pixels.
    static RefPtr<Texture> create(Image image, std::string key = {});
    /// A texture the renderer draws into (a render target); its pixels live on the GPU.
    static RefPtr<Texture> createTarget(int width, int height, std::string key = {});
    ~Texture() override;

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] Size size() const { return {float(width_), float(height_)}; }
    /// The CPU pixels (empty for render targets until read back).
    [[nodiscard]] const Image& image() const { return image_; }
    void setImage(Image image);
    [[nodiscard]] const std::string& key() const { return key_; }
    [[nodiscard]] bool isRenderTarget() const { return renderTarget_; }
    /// Whether colours are premultiplied by alpha (render targets are).
    [[nodiscard]] bool isPremultiplied() const { return premultiplied_ || renderTarget_; }
    /// Whether every pixel is fully opaque (the renderer then need not blend it).
    [[nodiscard]] bool isOpaque() const { return opaque_; }
    /// The one colour (premultiplied) of a picture whose pixels are all alike, such as a plain
    /// sheet of paper: the renderer may fill its shape with it instead of sampling it.
    [[nodiscard]] const std::optional<Color4B>& uniformColour() const { return uniform_; }
    /// Where a large picture is wholly opaque or wholly see-through (nullptr: unknown), so the
    /// renderer can skip what such areas hide or leave as it is.
    [[nodiscard]] const AlphaCover* alphaCover() const { return alphaCover_.get(); }

    /// The renderer's handle for its GPU copy; opaque to everyone else.
    struct GpuHandle { virtual ~GpuHandle() = default; };
    [[nodiscard]] GpuHandle* gpu() const { return gpu_.get(); }
    void setGpu(std::unique_ptr<GpuHandle> h) { gpu_ = std::move(h); }
    /// Marks the CPU pixels as newer than the GPU copy.
    void markDirty() { dirty_ = true; }
    [[nodiscard]] bool isDirty() const { return dirty_; }
    void clearDirty() { dirty_ = false; }
    /// Asks that the CPU pixels stay after the GPU copy is made: whatever reads them (a pixel
    /// hit test through Sprite::texelAt, a mask) asks this first. A texture loaded from a file
    /// that nobody asks this of drops its CPU copy once uploaded; asking after the drop reads
    /// the file again. Pictures made in memory always keep their pixels.
    void setKeepsPixels(bool on);
    [[nodiscard]] bool keepsPixels() const { return keepsPixels_; }
    /// The file the pixels were read from ("" for pictures made in memory).
    [[nodiscard]] const std::string& sourceFile() const { return sourceFile_; }
    void setSourceFile(std::string fullPath) { sourceFile_ = std::move(fullPath); }
    /// Whether the CPU copy was dropped after upload (image() is empty meanwhile).
    [[nodiscard]] bool hasDroppedPixels() const { return dropped_; }
    /// The renderer calls this once the GPU copy is made: drops the CPU copy of a file's
    /// picture that nobody asked to keep.
    void dropPixelsAfterUpload();
    /// Reads a dropped CPU copy back from the file; false (one log line) when it cannot.
    bool restorePixels();
    /// Nearest-neighbour (aliased) sampling instead of linear filtering.
    void setNearestFiltering(bool on) { nearest_ = on; }
    [[nodiscard]] bool isNearestFiltering() const { return nearest_; }

private:
    Texture() = default;
    Image image_;
    int width_ = 0, height_ = 0;
    std::string key_;
    bool renderTarget_ = false;
    bool premultiplied_ = false;
    bool dirty_ = true;
    bool nearest_ = false;
    bool keepsPixels_ = false;
    bool opaque_ = false;
    std::optional<Color4B> uniform_;
    std::shared_ptr<const AlphaCover> alphaCover_;
    bool dropped_ = false;
    std::string sourceFile_;
    std::unique_ptr<GpuHandle> gpu_;
};

/// What the picture cache's decoding needs beyond the game thread: reading one file and starting
/// a helper thread. The engine's own does both plainly; a test puts in one that fails the way a
/// device short of memory or threads does. Its load() is called from several threads at once.
class DecodeWork {
public:
    virtual ~DecodeWork() = default;
    virtual Image load(const std::string& fullPath) { return Image::load(fullPath); }
    virtual std::thread start(std::function<void()> body) { return std::thread(std::move(body)); }
};

/// Textures by file name, each decoded once. Removing entries never breaks a sprite that still
/// holds the texture.
class TextureCache {
public:
    static TextureCache& instance();
    /// addImage() of a picture whose CPU pixels something reads (pixel hit tests): they stay
    /// after upload.
    RefPtr<Texture> addImageKeepingPixels(const std::string& fileName) {
        RefPtr<Texture> t = addImage(fileName);
        if (t) t->setKeepsPixels(true);
        return t;
    }
    /// The texture for a file name (found through FileUtils), or nullptr (one log line) when the
    /// file is missing or broken. A file that failed to decode is remembered: asking again gives
    /// nullptr without another try or log line until the file changes.
    RefPtr<Texture> addImage(const std::string& fileName);
    /// Decodes the pictures of these files that are not cached yet side by side on worker
    /// threads (the calling thread helps) and caches them, so that the addImage() calls that
    /// follow find them: a screen that needs many pictures at once is not held up by decoding
    /// them one after another. Files that cannot be read are left to addImage(), which logs them.
    void preload(const std::vector<std::string>& fileNames);
    /// The same on one background thread, returning at once: what a screen about to open will
    /// need is decoded while the current one still shows. addImage() of a file still being
    /// decoded waits for it; finished work is taken into the cache by the next addImage(),
    /// preload() or this call.
    void preloadInBackground(const std::vector<std::string>& fileNames);
    /// Takes what background decoding has finished into the cache and gives each new picture
    /// its GPU copy through `renderer` now (the director does this after a step's drawing, while
    /// the game waits for the next frame), so the screen that asked for them draws its first
    /// frame without uploading them. Nothing is waited for.
    void uploadFinishedBackgroundWork(Renderer& renderer);
    /// Puts in how files are read and helper threads started (nullptr: the engine's own). A
    /// decode that fails beyond what Image::load catches, or a helper that cannot start, never
    /// ends the game: fewer helpers decode, and a picture that could not be decoded beside the
    /// others is decoded again on its own when addImage() asks for it (one log line each).
    void setDecodeWork(std::shared_ptr<DecodeWork> work);
    /// Registers a made texture under a key (replacing any texture of that key).
    void addTexture(const std::string& key, Texture* texture);
    /// The texture of a key; a key without extension also finds "key.png" and the like.
    [[nodiscard]] RefPtr<Texture> getTextureForKey(const std::string& key) const;
    void removeTextureForKey(const std::string& key);
    /// Forgets a file's texture under every key it may be cached by: the name as given, without
    /// its extension, or as a path ending in that name (and a remembered failed decode of it), so
    /// the next addImage() reads the file as it is now.
    void removeTexturesOfFile(const std::string& fileName);
    void removeAllTextures();
    /// Forgets every texture that nothing but the cache holds (no sprite, particle system or
    /// screen): its pixels and GPU copy are freed now, and asking for it again reads its file
    /// (or the data it was made from) anew. A scene that has gone leaves its pictures to this.
    /// Returns the bytes of pixels released (4 per pixel).
    std::size_t removeUnusedTextures();
    /// Pictures made from data in memory (not a file) note a failed decode under their key.
    void noteFailure(const std::string& key) { failedKeys_.insert(key); }
    [[nodiscard]] bool hasFailed(const std::string& key) const { return failedKeys_.count(key) > 0; }
    [[nodiscard]] std::size_t size() const { return textures_.size(); }
    /// Bytes of pixels the cached textures stand for (4 per pixel: what their GPU copies take,
    /// and their CPU copies as long as they keep them).
    [[nodiscard]] std::size_t bytes() const;

private:
    // what a file was when it failed to decode: the same file is not tried again
    struct FileStamp {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type modified{};
        bool operator==(const FileStamp&) const = default;
        static FileStamp of(const std::string& path);
    };
    // files being decoded off the game thread, and the cache work that waits for them
    struct Decoded {
        std::string name, full;
        Image image;
        bool interrupted = false;  // not decoded, and not broken either: addImage tries it again
    };
    std::vector<Decoded> jobsFor(const std::vector<std::string>& fileNames);
    void adopt(std::vector<Decoded>& done, std::vector<RefPtr<Texture>>* adopted = nullptr);
    void adoptBackgroundWork(const std::string& waitingFor, std::vector<RefPtr<Texture>>* adopted = nullptr);
    std::vector<std::pair<std::vector<std::string>, std::future<std::vector<Decoded>>>> background_;

    std::shared_ptr<DecodeWork> work_ = std::make_shared<DecodeWork>();
    std::map<std::string, RefPtr<Texture>> textures_;
    std::map<std::string, FileStamp> failed_;  // by full path
    std::set<std::string> failedKeys_;
    std::set<std::string> missingSaid_;  // missing names a preload has logged, until addImage asks
};

}  // namespace engine
