#include "engine/Texture.h"

#include "core/AlphaCover.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <system_error>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

#include "PngCodec.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Renderer.h"

namespace engine {

namespace {

// Whether a picture of that size may be decoded; one log line naming `what` when not.
bool sizeAllowed(std::uint64_t w, std::uint64_t h, const std::string& what) {
    if (w <= std::uint64_t(Image::kMaxSide) && h <= std::uint64_t(Image::kMaxSide) && w * h <= Image::kMaxPixels) {
        return true;
    }
    log::warn("refusing image " + what + ": " + std::to_string(w) + " x " + std::to_string(h) +
              " pixels is more than a picture may have (" + std::to_string(Image::kMaxSide) + " a side, " +
              std::to_string(Image::kMaxPixels) + " in all)");
    return false;
}

void refuseFormat(const std::string& what) {
    log::warn("refusing image " + what + ": not a PNG file (the game reads PNG pictures only)");
}

}  // namespace

Image Image::load(const std::string& fullPath) {
    std::vector<std::uint8_t> bytes;
    try {
        std::ifstream in(fullPath, std::ios::binary);
        // the signature and header first: a file in another format, or one claiming a picture too
        // large to hold, is refused before the rest of it is read
        bytes.resize(24);
        in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!in && !in.eof()) {
            log::warn("cannot read image " + fullPath);
            return {};
        }
        bytes.resize(std::size_t(in.gcount()));
        if (bytes.empty()) {
            log::warn(in.eof() ? "cannot decode image " + fullPath + ": no data" : "cannot read image " + fullPath);
            return {};
        }
        if (!png::hasSignature(bytes.data(), bytes.size())) {
            refuseFormat(fullPath);
            return {};
        }
        if (auto claimed = png::claimedSize(bytes.data(), bytes.size());
            claimed && !sizeAllowed(claimed->first, claimed->second, fullPath)) {
            return {};
        }
        std::error_code ec;
        const std::uintmax_t fileBytes = std::filesystem::file_size(fullPath, ec);
        if (!ec && fileBytes > Image::kMaxFileBytes) {
            log::warn("refusing image " + fullPath + ": a file of " + std::to_string(fileBytes) +
                      " bytes is larger than any picture may be");
            return {};
        }
        if (in && !ec && fileBytes > bytes.size()) {
            const std::size_t head = bytes.size();
            bytes.resize(std::size_t(fileBytes));
            in.read(reinterpret_cast<char*>(bytes.data() + head), std::streamsize(bytes.size() - head));
            bytes.resize(head + std::size_t(in.gcount()));
        }
        // a file that grew since its size was taken is read to its end all the same
        if (in) bytes.insert(bytes.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) {
            log::warn("cannot read image " + fullPath);
            return {};
        }
    } catch (...) {  // out of memory (the browser build can match catch-alls only)
        log::warn("cannot read image " + fullPath + ": out of memory");
        return {};
    }
    return decode(bytes, fullPath);
}

Image Image::decode(const std::vector<std::uint8_t>& bytes, const std::string& what) {
    if (bytes.empty()) {
        log::warn("cannot decode image " + what + ": no data");
        return {};
    }
    if (!png::hasSignature(bytes.data(), bytes.size())) {
        refuseFormat(what);
        return {};
    }
    // a small file can claim a huge picture: its size is checked before anything is allocated
    if (auto claimed = png::claimedSize(bytes.data(), bytes.size());
        claimed && !sizeAllowed(claimed->first, claimed->second, what)) {
        return {};
    }
    std::string error;
    Image img = png::decode(bytes.data(), bytes.size(), error);
    if (img.empty()) log::warn("cannot decode image " + what + ": " + error);
    return img;
}

std::optional<std::vector<std::uint8_t>> Image::encodePng() const {
    if (empty() || rgba.size() < std::size_t(width) * std::size_t(height) * 4) {
        log::warn("cannot encode an empty image as PNG");
        return std::nullopt;
    }
    try {
        // PNG keeps straight alpha
        const Image* source = this;
        Image straight;
        if (premultiplied) {
            straight = *this;
            straight.unpremultiply();
            source = &straight;
        }
        std::string error;
        auto bytes = png::encode(*source, error);
        if (!bytes) log::warn("cannot encode a PNG of " + std::to_string(width) + " x " + std::to_string(height) + ": " + error);
        return bytes;
    } catch (...) {  // out of memory (the browser build can match catch-alls only)
        log::warn("cannot encode a PNG of " + std::to_string(width) + " x " + std::to_string(height) +
                  ": out of memory");
        return std::nullopt;
    }
}

bool Image::savePng(const std::string& fullPath) const {
    // the whole file is made in memory first, then written in one checked, atomic step: a full
    // disk leaves the old file (or none) and a false, never a truncated picture
    // a picture goes into a folder that is there; it does not make folders on its way
    const std::filesystem::path folder = std::filesystem::path(fullPath).parent_path();
    if (std::error_code ec; !folder.empty() && !std::filesystem::is_directory(folder, ec)) {
        log::warn("cannot save image " + fullPath + ": no folder " + folder.string());
        return false;
    }
    const auto bytes = encodePng();
    if (!bytes) {
        log::warn("cannot save image " + fullPath);
        return false;
    }
    return FileUtils::writeAtomically(fullPath, bytes->data(), bytes->size());
}

Color4B Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color4B::TRANSPARENT;
    const std::size_t i = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
    // Guards against a buffer shorter than width and height promise.
    if (i + 3 >= rgba.size()) return Color4B::TRANSPARENT;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

void Image::premultiply() {
    if (premultiplied) return;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        if (a == 255) continue;
        // Adding 127 rounds to nearest: 200 at alpha 128 becomes 25727 / 255 = 100.
        rgba[i] = std::uint8_t((rgba[i] * a + 127) / 255);
        rgba[i + 1] = std::uint8_t((rgba[i + 1] * a + 127) / 255);
        rgba[i + 2] = std::uint8_t((rgba[i + 2] * a + 127) / 255);
    }
    premultiplied = true;
}

void Image::unpremultiply() {
    if (!premultiplied) return;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        if (a == 255) continue;
        if (a == 0) {
            // At alpha 0 the original colour cannot be recovered, so it is set to black.
            rgba[i] = rgba[i + 1] = rgba[i + 2] = 0;
            continue;
        }
        for (int c = 0; c < 3; ++c) {
            // Half of alpha is added for rounding. The round trip may lose a little: 100 at alpha
            // 128 gives 25564 / 128 = 199, where premultiply() had started from 200. A colour
            // above its alpha would exceed 255 and is capped.
            const unsigned v = (rgba[i + c] * 255u + a / 2) / a;
            rgba[i + c] = std::uint8_t(v > 255 ? 255 : v);
        }
    }
    premultiplied = false;
}

void Image::flipVertically() {
    if (empty()) return;
    const std::size_t row = std::size_t(width) * 4;
    std::vector<std::uint8_t> tmp(row);
    // Swaps rows from the outside in; with an odd height the middle row stays where it is.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = rgba.data() + std::size_t(y) * row;
        std::uint8_t* b = rgba.data() + std::size_t(height - 1 - y) * row;
        std::copy(a, a + row, tmp.data());
        std::copy(b, b + row, a);
        std::copy(tmp.data(), tmp.data() + row, b);
    }
}

Image Image::filled(int w, int h, Color4B c) {
    Image img;
    img.width = w > 0 ? w : 0;
    img.height = h > 0 ? h : 0;
    img.rgba.resize(std::size_t(img.width) * std::size_t(img.height) * 4);
    for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
        img.rgba[i] = c.r;
        img.rgba[i + 1] = c.g;
        img.rgba[i + 2] = c.b;
        img.rgba[i + 3] = c.a;
    }
    return img;
}

RefPtr<Texture> Texture::create(Image image, std::string key) {
    RefPtr<Texture> t(new Texture());
    t->key_ = std::move(key);
    t->setImage(std::move(image));
    return t;
}

RefPtr<Texture> Texture::createTarget(int width, int height, std::string key) {
    RefPtr<Texture> t(new Texture());
    t->key_ = std::move(key);
    t->renderTarget_ = true;
    t->premultiplied_ = true;
    // A target starts with a size but no pixels in image_; negative sizes become 0.
    t->width_ = width > 0 ? width : 0;
    t->height_ = height > 0 ? height : 0;
    return t;
}

Texture::~Texture() = default;

void Texture::setImage(Image image) {
    // everything drawn by the engine is premultiplied, so blending is the same for every source
    image.premultiply();
    image_ = std::move(image);
    if (image_.rgba.size() < std::size_t(image_.width > 0 ? image_.width : 0) *
                                 std::size_t(image_.height > 0 ? image_.height : 0) * 4) {
        image_ = Image{};
    }
    if (!renderTarget_) {
        width_ = image_.width;
        height_ = image_.height;
    }
    premultiplied_ = true;
    dirty_ = true;
    // made pixels are no longer the file's
    sourceFile_.clear();
    dropped_ = false;
    opaque_ = !image_.empty();
    bool uniform = opaque_;
    const std::uint8_t* px = image_.rgba.data();
    for (std::size_t i = 0; (opaque_ || uniform) && i < image_.rgba.size(); i += 4) {
        opaque_ = opaque_ && px[i + 3] == 255;
        uniform = uniform && std::equal(px + i, px + i + 4, px);
    }
    uniform_.reset();
    if (uniform) uniform_ = Color4B{px[0], px[1], px[2], px[3]};
    // an opaque picture is drawn without blending, which says all there is to know
    alphaCover_ = opaque_ || uniform ? nullptr : AlphaCover::of(image_);
}

void Texture::setKeepsPixels(bool on) {
    keepsPixels_ = on;
    if (on && dropped_) restorePixels();
}

void Texture::dropPixelsAfterUpload() {
    // Pixels may go only if they can be had again: there must be a source file, and no changes
    // still marked dirty. Render targets and textures told to keep their pixels are left alone.
    if (keepsPixels_ || renderTarget_ || sourceFile_.empty() || dropped_ || dirty_) return;
    // Only the pixels go; width_, height_, opaque_ and uniform_ still describe the texture.
    image_ = Image{};
    dropped_ = true;
}

bool Texture::restorePixels() {
    // With nothing dropped, the result just says whether there are pixels at all.
    if (!dropped_) return !image_.empty();
    Image img = Image::load(sourceFile_);
    // A file that now has another size no longer matches this texture. It stays marked as dropped,
    // so a later call tries again.
    if (img.width != width_ || img.height != height_) {
        log::warn("texture " + key_ + ": cannot read its pixels back from " + sourceFile_);
        return false;
    }
    img.premultiply();
    // Assigned directly, since setImage() would clear sourceFile_ and mark the texture dirty.
    image_ = std::move(img);
    dropped_ = false;
    return true;
}

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

namespace {

// Decodes a file into `out` (premultiplied) and lets nothing escape: an exception leaving a
// helper thread, or unwinding past the helpers not yet joined, would end the game. False when
// something did (`out` is then empty and nothing is logged yet). The browser's build catches a
// failed allocation or thread start only here: with its threads on, a typed catch clause there
// never matches, so Image::load's own catch of a failed allocation does not either.
bool decodeGuarded(DecodeWork& work, const std::string& full, Image& out) noexcept {
    try {
        out = work.load(full);
        out.premultiply();
        return true;
    } catch (...) {
        out = Image{};
        return false;
    }
}

// One line in the log, if even the memory for it can be had.
template <class MakeLine>
void warnGuarded(MakeLine&& line) noexcept {
    try {
        log::warn(line());
    } catch (...) {
    }
}

// The helper threads a preload started, joined however it ends.
struct Helpers {
    std::vector<std::thread> threads;
    Helpers() = default;
    Helpers(const Helpers&) = delete;
    Helpers& operator=(const Helpers&) = delete;
    ~Helpers() { joinAll(); }
    void joinAll() {
        for (std::thread& t : threads)
            if (t.joinable()) t.join();
    }
};

}  // namespace

void TextureCache::setDecodeWork(std::shared_ptr<DecodeWork> work) {
    for (auto& b : background_) b.second.wait();  // what is on its way was started with the old one
    adoptBackgroundWork({});
    work_ = work ? std::move(work) : std::make_shared<DecodeWork>();
}

RefPtr<Texture> TextureCache::addImage(const std::string& fileName) {
    if (fileName.empty()) return nullptr;
    if (!background_.empty()) adoptBackgroundWork(fileName);
    if (auto it = textures_.find(fileName); it != textures_.end()) return it->second;
    const std::string full = FileUtils::instance().fullPathFor(fileName);
    if (full.empty()) {
        if (missingSaid_.erase(fileName) == 0) log::warn("image not found: " + fileName);
        return nullptr;
    }
    // a file that would not decode is not tried (and logged) again on every use, only once it
    // has changed
    const FileStamp stamp = FileStamp::of(full);
    if (auto it = failed_.find(full); it != failed_.end() && it->second == stamp) return nullptr;
    Image img;
    if (!decodeGuarded(*work_, full, img)) log::warn("cannot decode image " + full + ": out of memory");
    if (img.empty()) {
        failed_[full] = stamp;  // logged by now
        return nullptr;
    }
    failed_.erase(full);
    RefPtr<Texture> tex = Texture::create(std::move(img), fileName);
    tex->setSourceFile(full);
    textures_[fileName] = tex;
    return tex;
}

namespace {

// The browser page starts that many workers for pictures ahead (and two more for the rest): the
// helpers stay within them rather than each preload finding the pool empty.
constexpr std::size_t kBrowserDecodeThreads = 6;

// The cores this process may run on (its affinity), at least one.
std::size_t usableCores() {
#if defined(__EMSCRIPTEN__)
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kBrowserDecodeThreads);
#elif defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::size_t(std::max(1, CPU_COUNT(&set)));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

std::vector<TextureCache::Decoded> TextureCache::jobsFor(const std::vector<std::string>& fileNames) {
    std::vector<Decoded> jobs;
    for (const std::string& name : fileNames) {
        const auto taken = [&](const std::string& n) {
            return std::any_of(jobs.begin(), jobs.end(), [&](const Decoded& j) { return j.name == n; }) ||
                   std::any_of(background_.begin(), background_.end(), [&](const auto& b) {
                       return std::find(b.first.begin(), b.first.end(), n) != b.first.end();
                   });
        };
        if (name.empty() || textures_.count(name) || taken(name)) continue;
        std::string full = FileUtils::instance().fullPathFor(name);
        if (full.empty()) {
            // a misspelt name in a screen's list says so here, as any other load does (and the
            // addImage() that follows does not say it again)
            if (missingSaid_.insert(name).second) log::warn("image not found: " + name);
            continue;
        }
        if (failed_.count(full)) continue;  // logged when it failed; addImage gives nullptr
        jobs.push_back({name, std::move(full), {}});
    }
    return jobs;
}

void TextureCache::adopt(std::vector<Decoded>& done, std::vector<RefPtr<Texture>>* adopted) {
    for (Decoded& j : done) {
        if (textures_.count(j.name) || j.interrupted) continue;
        if (j.image.empty()) {
            failed_[j.full] = FileStamp::of(j.full);  // logged by the decoder; not tried again
            continue;
        }
        RefPtr<Texture> tex = Texture::create(std::move(j.image), j.name);
        tex->setSourceFile(j.full);
        textures_[j.name] = tex;
        if (adopted) adopted->push_back(tex);
    }
}

void TextureCache::adoptBackgroundWork(const std::string& waitingFor, std::vector<RefPtr<Texture>>* adopted) {
    for (auto it = background_.begin(); it != background_.end();) {
        // An empty name makes no batch needed, so the call only polls with a zero wait and never
        // blocks on unfinished work.
        const bool needed = !waitingFor.empty() &&
                            std::find(it->first.begin(), it->first.end(), waitingFor) != it->first.end();
        if (!needed && it->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++it;
            continue;
        }
        // For a needed batch that is still running, get() blocks until it is done; for the others
        // the result is ready.
        std::vector<Decoded> done = it->second.get();
        it = background_.erase(it);
        adopt(done, adopted);
    }
}

void TextureCache::uploadFinishedBackgroundWork(Renderer& renderer) {
    if (background_.empty()) return;
    std::vector<RefPtr<Texture>> adopted;
    adoptBackgroundWork({}, &adopted);
    // The upload happens here on the caller's thread; the background work only decodes.
    for (const RefPtr<Texture>& t : adopted) renderer.upload(t.get());
}

void TextureCache::preload(const std::vector<std::string>& fileNames) {
    for (const std::string& name : fileNames) adoptBackgroundWork(name);
    std::vector<Decoded> jobs = jobsFor(fileNames);
    if (jobs.empty()) return;
    // each job is decoded by whichever thread takes it first; the cache is touched here only
    std::atomic<std::size_t> next{0};
    auto work = [&jobs, &next, &decoder = *work_]() noexcept {
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            if (decodeGuarded(decoder, jobs[i].full, jobs[i].image)) continue;
            jobs[i].interrupted = true;
            warnGuarded([&] {
                return "cannot decode image " + jobs[i].full + " beside the others: out of memory; it is tried alone when needed";
            });
        }
    };
    const std::size_t wanted = std::min<std::size_t>(jobs.size(), usableCores()) - 1;
    Helpers helpers;
    try {
        helpers.threads.reserve(wanted);
        while (helpers.threads.size() < wanted) helpers.threads.push_back(work_->start(work));
    } catch (...) {
        // no more threads to be had (in the browser, its worker pool is taken): the ones started
        // and this one do it all
        warnGuarded([&] {
            return "pictures decode on " + std::to_string(helpers.threads.size() + 1) + " of the " +
                   std::to_string(wanted + 1) + " threads meant for them: no more threads to be had";
        });
    }
    work();
    helpers.joinAll();
    adopt(jobs);
}

void TextureCache::preloadInBackground(const std::vector<std::string>& fileNames) {
    adoptBackgroundWork({});
    std::vector<Decoded> jobs = jobsFor(fileNames);
    if (jobs.empty()) return;
    std::vector<std::string> names;
    for (const Decoded& j : jobs) names.push_back(j.name);
    // the decoder is held by the work, whatever the cache is given meanwhile
    auto decode = [decoder = work_](std::vector<Decoded> todo) {
        for (Decoded& j : todo) {
            if (decodeGuarded(*decoder, j.full, j.image)) continue;
            j.interrupted = true;
            warnGuarded([&] { return "cannot decode image " + j.full + " ahead: out of memory; it is tried again when needed"; });
        }
        return todo;
    };
    try {
        background_.emplace_back(std::move(names), std::async(std::launch::async, decode, std::move(jobs)));
    } catch (...) {
        // no thread to be had (in the browser, a failed start reaches only a catch-all):
        // addImage decodes them when they are needed
    }
}

void TextureCache::addTexture(const std::string& key, Texture* texture) {
    if (key.empty() || !texture) return;
    textures_[key] = texture;
}

RefPtr<Texture> TextureCache::getTextureForKey(const std::string& key) const {
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    // a bare name without its extension is accepted as well ("Image_Save" for "Image_Save.png")
    for (const auto& [k, t] : textures_) {
        // The key must match everything before the last dot, so "a.b" finds "a.b.png" but "a" does
        // not. With several matches the first in map order wins.
        auto dot = k.rfind('.');
        if (dot != std::string::npos && k.compare(0, dot, key) == 0 && dot == key.size()) return t;
    }
    return nullptr;
}

void TextureCache::removeTextureForKey(const std::string& key) {
    // An exact key goes first; only without one is the name tried without its extension, and then
    // a single entry is removed.
    if (textures_.erase(key)) return;
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        auto dot = it->first.rfind('.');
        if (dot != std::string::npos && dot == key.size() && it->first.compare(0, dot, key) == 0) {
            textures_.erase(it);
            return;
        }
    }
}

std::size_t TextureCache::bytes() const {
    std::size_t total = 0;
    for (const auto& entry : textures_) {
        // Counted from the size at 4 bytes a pixel, so a texture whose pixels were dropped still
        // counts in full: 256 by 128 is 131072 bytes.
        if (entry.second) total += std::size_t(entry.second->width()) * std::size_t(entry.second->height()) * 4;
    }
    return total;
}

void TextureCache::removeTexturesOfFile(const std::string& fileName) {
    if (fileName.empty()) return;
    const std::string base = std::filesystem::path(fileName).filename().string();
    const std::string stem = std::filesystem::path(base).stem().string();
    auto isThisFile = [&](const std::string& key) {
        const std::string keyBase = std::filesystem::path(key).filename().string();
        return key == fileName || key == stem || keyBase == base;
    };
    std::erase_if(textures_, [&](const auto& entry) { return isThisFile(entry.first); });
    std::erase_if(failed_, [&](const auto& entry) { return isThisFile(entry.first); });
    std::erase_if(failedKeys_, isThisFile);
    std::erase_if(missingSaid_, isThisFile);
}

std::size_t TextureCache::removeUnusedTextures() {
    // one texture may be cached under several keys: it is unused when the cache's entries are
    // all that hold it
    std::map<const Texture*, std::uint32_t> entries;
    for (const auto& [key, t] : textures_) ++entries[t.get()];
    std::size_t released = 0;
    for (const auto& [t, n] : entries) {
        // Counted once per texture: with two keys, a reference count of 2 means unused and 3 means
        // someone else holds it.
        if (t && t->referenceCount() == n) released += std::size_t(t->width()) * std::size_t(t->height()) * 4;
    }
    std::erase_if(textures_, [&](const auto& entry) {
        const Texture* t = entry.second.get();
        // Less-or-equal is needed because erasing one entry lowers the count: after the first of
        // two keys is gone, the count is 1 against 2 recorded entries, and the second must go too.
        return !t || t->referenceCount() <= entries[t];
    });
    return released;
}

void TextureCache::removeAllTextures() {
    background_.clear();  // waits for work in flight, and forgets it
    textures_.clear();
    failed_.clear();
    failedKeys_.clear();
    missingSaid_.clear();
}

TextureCache::FileStamp TextureCache::FileStamp::of(const std::string& path) {
    FileStamp st;
    std::error_code ec;
    // The error_code overloads report failure without throwing, so a file that cannot be read
    // still gets a stamp, with size 0.
    st.size = std::filesystem::file_size(path, ec);
    if (ec) st.size = 0;
    st.modified = std::filesystem::last_write_time(path, ec);
    return st;
}

}  // namespace engine
