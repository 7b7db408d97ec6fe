// Drawing through SDL_Renderer: every node's triangles go through SDL_RenderGeometryRaw with the
// node's world transform and its own blend function.
//
// Partial redraw: the main frame's draws (texture content, vertices, colours, blend, sampling,
// clip) go to the frame recorder, which compares them with the last frame's and has the areas
// that differ painted again through this file's painter. The frame's target keeps its pixels
// between frames (the window's back buffer, a window-size canvas copied 1:1 to the window, or the
// design image). Draws into render textures happen at once; a picture whose content changes after
// this frame already used it paints the frame so far at once.
#include "engine/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/FrameRecorder.h"
#include "engine/Log.h"
#include "engine/SdlWindow.h"

#if defined(__linux__)
#include <dlfcn.h>
#include <link.h>

#include <atomic>
#include <string>
#include <string_view>
#endif
#if defined(__linux__) && __has_include(<X11/Xlib.h>)
#define TIARA_X11_COPY_GUARD 1
#include <X11/Xlib.h>
#endif

namespace engine {
namespace {

// Keeps the GL stack loaded for the rest of the run once a renderer has loaded it: windows and
// renderers come and go (every test makes its own), and reloading the driver each time is slow.
void keepGraphicsDriverLoaded() {
#if defined(__linux__)
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            const std::string_view n = info->dlpi_name ? info->dlpi_name : "";
            if (n.find("/dri/") != n.npos || n.find("gallium") != n.npos || n.find("libGL") != n.npos ||
                n.find("libEGL") != n.npos || n.find("glapi") != n.npos || n.find("libLLVM") != n.npos) {
                static_cast<std::vector<std::string>*>(out)->emplace_back(n);
            }
            return 0;
        },
        &names);
    for (const auto& n : names) dlopen(n.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

#if defined(TIARA_X11_COPY_GUARD)
// A copy of the frame to the window that the X server refuses (a rectangle outside the software
// back buffer: the window changed size between the frame's drawing and its present) must not
// end the game, as Xlib's own handler of errors does: the refusal is noted, and the next frame is
// shown whole once the back buffer has the window's size. Every other error goes on to the
// handler that was there before (SDL's, then Xlib's).
namespace x11 {
using ErrorHandler = int (*)(Display*, XErrorEvent*);
constexpr unsigned char kShmPutImage = 3;  // MIT-SHM's request number for a copy of an image
ErrorHandler g_previous = nullptr;
std::atomic<int> g_shmMajor{-1};
std::atomic<bool> g_copyRefused{false};

int onError(Display* display, XErrorEvent* e) {
    if (e->request_code == g_shmMajor.load() && e->minor_code == kShmPutImage && e->error_code == BadValue) {
        g_copyRefused = true;
        return 0;
    }
    return g_previous ? g_previous(display, e) : 0;
}

// Puts onError in front of whatever handler the display has now (SDL sets its own when video
// starts and puts back the one before when it stops).
void guardCopies(void* display) {
    static void* lib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!lib || !display) return;
    using SetHandler = ErrorHandler (*)(ErrorHandler);
    using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
    auto set = reinterpret_cast<SetHandler>(dlsym(lib, "XSetErrorHandler"));
    auto query = reinterpret_cast<QueryExtension>(dlsym(lib, "XQueryExtension"));
    if (!set || !query) return;
    int major = 0, event = 0, error = 0;
    if (!query(static_cast<Display*>(display), "MIT-SHM", &major, &event, &error)) return;
    g_shmMajor = major;
    const ErrorHandler before = set(onError);
    if (before != onError) g_previous = before;
}

// Whether a copy was refused since the last call.
bool takeCopyRefused() { return g_copyRefused.exchange(false); }
}  // namespace x11
#endif

// Our own textures are RGBA bytes in memory order on every platform.
constexpr Uint32 kFormat = SDL_PIXELFORMAT_RGBA32;

std::uint64_t nextContentStamp() { return FrameRecorder::nextContentStamp(); }

// SDL's OpenGL renderer draws into a render target through a framebuffer it keeps for each size
// and leaves the last target of that size attached there: a target destroyed while attached keeps
// its pixels in the driver (a whole-screen picture, 3 MB) until another target of its size is
// drawn into. It is detached first, so that its memory goes with it.
void destroyRenderTarget(SDL_Renderer* renderer, SDL_Texture* target) {
    SDL_RendererInfo info{};
    using AttachTexture = void (*)(unsigned, unsigned, unsigned, unsigned, int);
    static const auto attach = [] {
        void* f = SDL_GL_GetProcAddress("glFramebufferTexture2DEXT");
        return reinterpret_cast<AttachTexture>(f ? f : SDL_GL_GetProcAddress("glFramebufferTexture2D"));
    }();
    const bool gl = SDL_GetRendererInfo(renderer, &info) == 0 && info.name && std::strcmp(info.name, "opengl") == 0;
    SDL_Texture* bound = SDL_GetRenderTarget(renderer);
    if (gl && attach && SDL_SetRenderTarget(renderer, target) == 0) {
        constexpr unsigned kFramebuffer = 0x8D40, kColourAttachment = 0x8CE0, kTexture2D = 0x0DE1;
        attach(kFramebuffer, kColourAttachment, kTexture2D, 0, 0);
        // the next use of that framebuffer attaches its own target again
        SDL_SetRenderTarget(renderer, bound == target ? nullptr : bound);
    }
    SDL_DestroyTexture(target);
}

struct GpuTexture final : Texture::GpuHandle {
    SDL_Texture* tex = nullptr;
    SDL_Renderer* targetOf = nullptr;  // the renderer drawing into it, for a render target
    std::weak_ptr<int> owner;
    int width = 0, height = 0;
    bool nearest = false;
    std::uint64_t stamp = nextContentStamp();
    std::uint64_t usedInFrame = 0;  // the serial of the last frame that recorded a draw of it
    // the sampling the next draws of it use; the queued draws of it keep the one they were issued with
    void useSampling(SDL_Renderer* renderer, bool wantNearest) {
        if (nearest == wantNearest) return;
        SDL_RenderFlush(renderer);
        nearest = wantNearest;
        SDL_SetTextureScaleMode(tex, nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    }
    ~GpuTexture() override {
        // the renderer frees its textures itself when it goes first
        if (!tex || owner.expired()) return;
        if (targetOf) {
            destroyRenderTarget(targetOf, tex);
        } else {
            SDL_DestroyTexture(tex);
        }
    }
};

SDL_BlendFactor toSdl(BlendFactor f) {
    switch (f) {
        case BlendFactor::Zero: return SDL_BLENDFACTOR_ZERO;
        case BlendFactor::One: return SDL_BLENDFACTOR_ONE;
        case BlendFactor::SrcColor: return SDL_BLENDFACTOR_SRC_COLOR;
        case BlendFactor::OneMinusSrcColor: return SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR;
        case BlendFactor::SrcAlpha: return SDL_BLENDFACTOR_SRC_ALPHA;
        case BlendFactor::OneMinusSrcAlpha: return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
        case BlendFactor::DstColor: return SDL_BLENDFACTOR_DST_COLOR;
        case BlendFactor::OneMinusDstColor: return SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR;
        case BlendFactor::DstAlpha: return SDL_BLENDFACTOR_DST_ALPHA;
        case BlendFactor::OneMinusDstAlpha: return SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
    }
    return SDL_BLENDFACTOR_ONE;
}

SDL_BlendMode toSdl(BlendFunc b) {
    // colour and alpha use the same factors, as GL's glBlendFunc does
    return SDL_ComposeCustomBlendMode(toSdl(b.src), toSdl(b.dst), SDL_BLENDOPERATION_ADD, toSdl(b.src),
                                      toSdl(b.dst), SDL_BLENDOPERATION_ADD);
}

// SDL's software rasteriser samples large triangles from the wrong place (a full-screen picture
// comes out in pieces); cut every triangle in halves along its longest edge until no edge is
// longer than this.
constexpr float kSoftwareMaxEdge = 256;

Vertex midpoint(const Vertex& a, const Vertex& b) {
    auto mid8 = [](Uint8 x, Uint8 y) { return Uint8((unsigned(x) + unsigned(y) + 1) / 2); };
    return {{(a.pos.x + b.pos.x) / 2, (a.pos.y + b.pos.y) / 2},
            {(a.uv.x + b.uv.x) / 2, (a.uv.y + b.uv.y) / 2},
            {mid8(a.color.r, b.color.r), mid8(a.color.g, b.color.g), mid8(a.color.b, b.color.b),
             mid8(a.color.a, b.color.a)}};
}

void splitTriangle(std::vector<Vertex>& v, std::vector<int>& out, int i0, int i1, int i2, int depth) {
    auto len2 = [&](int a, int b) {
        const float dx = v[a].pos.x - v[b].pos.x, dy = v[a].pos.y - v[b].pos.y;
        return dx * dx + dy * dy;
    };
    const float e01 = len2(i0, i1), e12 = len2(i1, i2), e20 = len2(i2, i0);
    const float longest = std::max({e01, e12, e20});
    if (depth >= 12 || longest <= kSoftwareMaxEdge * kSoftwareMaxEdge) {
        out.insert(out.end(), {i0, i1, i2});
        return;
    }
    // rotate so that the longest edge is i0-i1
    if (e12 == longest) std::tie(i0, i1, i2) = std::tuple(i1, i2, i0);
    else if (e20 == longest) std::tie(i0, i1, i2) = std::tuple(i2, i0, i1);
    v.push_back(midpoint(v[std::size_t(i0)], v[std::size_t(i1)]));
    const int m = int(v.size()) - 1;
    splitTriangle(v, out, i0, m, i2, depth + 1);
    splitTriangle(v, out, m, i1, i2, depth + 1);
}

void splitLargeTriangles(std::vector<Vertex>& v, const std::vector<int>& indices, std::vector<int>& out) {
    out.clear();
    for (std::size_t k = 0; k + 2 < indices.size(); k += 3) splitTriangle(v, out, indices[k], indices[k + 1], indices[k + 2], 0);
}

SDL_Rect toSdl(const PixelRect& r) { return {r.x, r.y, r.w, r.h}; }

// What a draw in this mode does to the pixels under it, for the frame recorder.
CoverRule coverRule(SDL_BlendMode mode, BlendFunc blend, bool textured, const std::vector<Vertex>& v) {
    if (mode == SDL_BLENDMODE_NONE) return CoverRule::Overwrites;
    const bool over = (blend.src == BlendFactor::One || blend.src == BlendFactor::SrcAlpha) &&
                      blend.dst == BlendFactor::OneMinusSrcAlpha;
    const bool adds = (blend.src == BlendFactor::One || blend.src == BlendFactor::SrcAlpha) && blend.dst == BlendFactor::One;
    if (!textured) {
        // a plain colour at full alpha, blended over, replaces what it covers
        const bool fullAlpha = std::all_of(v.begin(), v.end(), [](const Vertex& x) { return x.color.a == 255; });
        return over && fullAlpha ? CoverRule::Overwrites : CoverRule::Unknown;
    }
    return over ? CoverRule::Over : adds ? CoverRule::Adds : CoverRule::Unknown;
}

// Draws triangles of our vertices (in the bound target's pixels): SDL_RenderGeometry's own path,
// with our vertex layout.
int renderGeometry(SDL_Renderer* renderer, SDL_Texture* tex, const Vertex* v, int nv, const int* idx, int ni) {
    static_assert(sizeof(Color4B) == sizeof(SDL_Color));
    return SDL_RenderGeometryRaw(renderer, tex, &v->pos.x, int(sizeof(Vertex)),
                                 reinterpret_cast<const SDL_Color*>(&v->color), int(sizeof(Vertex)), &v->uv.x,
                                 int(sizeof(Vertex)), nv, idx, ni, int(sizeof(int)));
}

bool intersect(const Rect& a, const Rect& b, Rect& out) {
    const float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    const float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    out = Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
    return x1 > x0 && y1 > y0;
}

}  // namespace

// Paints the frame recorder's draws into the frame's target (and its base copy).
class SdlRenderer::Painter final : public FramePainter {
public:
    explicit Painter(SdlRenderer& r) : r_(r) {}
    void beginPainting() override { r_.setSdlTarget(r_.frameTexture()); }
    void endPainting() override { r_.needBind_ = true; }
    void paintUnder(const PixelRect* area, bool fromBase) override {
        SDL_Renderer* sdl = r_.renderer_;
        if (fromBase) {
            const SDL_Rect a = toSdl(area ? *area : wholeTarget());
            SDL_RenderSetClipRect(sdl, &a);
            SDL_RenderCopy(sdl, r_.base_, &a, &a);
        } else if (area) {
            const SDL_Rect a = toSdl(*area);
            SDL_RenderSetClipRect(sdl, &a);
            SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
            SDL_RenderFillRect(sdl, &a);
        } else {
            SDL_RenderSetClipRect(sdl, nullptr);
            SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
            SDL_RenderClear(sdl);
        }
    }
    void paintDraw(const RecordedDraw& d, const DrawList& list, const PixelRect* area) override {
        SDL_Renderer* sdl = r_.renderer_;
        if (d.isClear) {
            SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(sdl, Uint8(d.colour >> 24), Uint8(d.colour >> 16), Uint8(d.colour >> 8),
                                   Uint8(d.colour));
            if (area) {
                const SDL_Rect a = toSdl(*area);
                SDL_RenderSetClipRect(sdl, &a);
                SDL_RenderFillRect(sdl, &a);
            } else {
                SDL_RenderClear(sdl);
            }
            return;
        }
        PixelRect clip = d.clip;
        if (area) clip = clip.common(*area);
        if (clip.pixels() == 0) return;
        const SDL_Rect c = toSdl(clip);
        SDL_RenderSetClipRect(sdl, &c);
        const auto mode = SDL_BlendMode(d.blendMode);
        auto* gpu = static_cast<GpuTexture*>(d.gpu);
        int rc = 0;
        if (gpu) {
            gpu->useSampling(sdl, d.nearest);
            rc = SDL_SetTextureBlendMode(gpu->tex, mode);
        } else {
            rc = SDL_SetRenderDrawBlendMode(sdl, mode);
        }
        if (rc != 0 && !r_.warnedBlend_) {
            r_.warnedBlend_ = true;
            log::warn(std::string("SdlRenderer: blend function not supported: ") + SDL_GetError());
        }
        renderGeometry(sdl, gpu ? gpu->tex : nullptr, &list.vertices[d.v0], int(d.nv), &list.indices[d.i0],
                       int(d.ni));
    }
    bool paintBase(const DrawList& list, std::size_t draws) override {
        const PixelRect whole = wholeTarget();
        SDL_Renderer* sdl = r_.renderer_;
        if (!r_.base_ || r_.baseW_ != whole.w || r_.baseH_ != whole.h) {
            if (r_.base_) {
                if (r_.bound_ == r_.base_) r_.setSdlTarget(nullptr);
                SDL_DestroyTexture(r_.base_);
            }
            r_.baseW_ = r_.baseH_ = 0;
            r_.base_ = SDL_CreateTexture(sdl, kFormat, SDL_TEXTUREACCESS_TARGET, whole.w, whole.h);
            if (!r_.base_) return false;
            r_.baseW_ = whole.w;
            r_.baseH_ = whole.h;
            // copied one for one: nearest sampling gives back exactly its pixels
            SDL_SetTextureBlendMode(r_.base_, SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(r_.base_, SDL_ScaleModeNearest);
        }
        r_.setSdlTarget(r_.base_);
        SDL_RenderSetClipRect(sdl, nullptr);
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        for (std::size_t i = 0; i < draws; ++i) paintDraw(list.draws[i], list, nullptr);
        return true;
    }

private:
    [[nodiscard]] PixelRect wholeTarget() const { return r_.recorder_->wholeTarget(); }
    SdlRenderer& r_;
};

SdlRenderer::SdlRenderer() : recorder_(std::make_unique<FrameRecorder>()), painter_(std::make_unique<Painter>(*this)) {
    const char* full = std::getenv("TIARA_FULL_REDRAW");
    recorder_->setPartialRedraw(!(full && *full && std::strcmp(full, "0") != 0));
}

std::unique_ptr<SdlRenderer> SdlRenderer::create(SDL_Window* window, int designWidth, int designHeight) {
    if (!window) {
        log::error("SdlRenderer: no window");
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->destination_ = FrameDestination::Window;
    if (!r->setUp(window, false, designWidth, designHeight)) return nullptr;
    // presents wait for the screen's refresh where the driver offers it; the app's own timer
    // paces the steps either way
    r->chooseFrameKeeping();
    r->recorder_->setSubPixelTolerance(kWindowSubPixelTolerance);
    if (r->copySubBuffer_) {
        // the changed areas go to the window as they are; the software rasteriser has no
        // refresh to wait for
        r->vsync_ = false;
        log::info("SdlRenderer: the timer paces the frames");
    } else {
        r->vsync_ = SDL_RenderSetVSync(r->renderer_, 1) == 0;
        log::info(r->vsync_ ? "SdlRenderer: presents wait for the screen (vsync)"
                            : std::string("SdlRenderer: no vsync (") + SDL_GetError() + "); the timer paces the frames");
    }
    return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height) {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SdlWindow::chooseRasteriserThreads();
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log::error(std::string("SdlRenderer: cannot start video: ") + SDL_GetError());
        return nullptr;
    }
    width = std::max(1, width);
    height = std::max(1, height);
    SDL_Window* win = SDL_CreateWindow("Tiara", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                       SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!win) {
        win = SDL_CreateWindow("Tiara", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                               SDL_WINDOW_HIDDEN);
    }
    if (!win) {
        log::error(std::string("SdlRenderer: cannot create a window: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    if (!r->setUp(win, true, width, height)) {
        SDL_DestroyWindow(win);
        return nullptr;
    }
    return r;
}

bool SdlRenderer::setUp(SDL_Window* window, bool ownsWindow, int w, int h) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
        renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!renderer_) renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) {
        log::error(std::string("SdlRenderer: cannot create a renderer: ") + SDL_GetError());
        return false;
    }
    window_ = window;
    ownsWindow_ = ownsWindow;
    alive_ = std::make_shared<int>(0);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    const SDL_BlendMode probe = toSdl(BlendFunc{BlendFactor::DstAlpha, BlendFactor::Zero});
    accelerated_ = (info.flags & SDL_RENDERER_ACCELERATED) && std::strcmp(info.name, "software") != 0;
    if (!accelerated_ || SDL_SetRenderDrawBlendMode(renderer_, probe) != 0) {
        accelerated_ = false;
        log::warn(std::string("SdlRenderer: only the '") + (info.name ? info.name : "?") +
                  "' renderer is available; custom blend functions fall back to plain alpha blending");
    }
    setDesignSize(w, h);
    keepGraphicsDriverLoaded();
    return destination_ == FrameDestination::Window || frame_ != nullptr;
}

SdlRenderer::~SdlRenderer() {
    recorder_->dropAll();
    alive_.reset();  // textures still holding GPU copies must not free them now
    if (frame_) SDL_DestroyTexture(frame_);
    if (canvas_) SDL_DestroyTexture(canvas_);
    if (base_) SDL_DestroyTexture(base_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (ownsWindow_ && window_) SDL_DestroyWindow(window_);
}

void SdlRenderer::setDesignSize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    frameW_ = width;
    frameH_ = height;
    // what the target holds can no longer be compared with
    recorder_->reset();
    levels_.clear();
    levels_.push_back(Level{nullptr, nullptr, width, height, {}});
    needBind_ = true;
    if (destination_ == FrameDestination::DesignImage) {
        if (frame_) {
            int w = 0, h = 0;
            SDL_QueryTexture(frame_, nullptr, nullptr, &w, &h);
            if (w == width && h == height) return;
            if (bound_ == frame_) setSdlTarget(nullptr);
            SDL_DestroyTexture(frame_);
        }
        frame_ = SDL_CreateTexture(renderer_, kFormat, SDL_TEXTUREACCESS_TARGET, width, height);
        if (!frame_) {
            log::error(std::string("SdlRenderer: cannot create the frame target: ") + SDL_GetError());
            return;
        }
        setSdlTarget(frame_);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    } else if (frame_) {
        // the window needs no picture of its own
        if (bound_ == frame_) setSdlTarget(nullptr);
        SDL_DestroyTexture(frame_);
        frame_ = nullptr;
    }
    updateProjection();
}

void SdlRenderer::setFrameDestination(FrameDestination d) {
    if (d == destination_) return;
    destination_ = d;
    frameStale_ = false;
    setDesignSize(frameW_, frameH_);
}

void SdlRenderer::updateProjection() {
    Projection p;
    if (destination_ == FrameDestination::DesignImage || !renderer_) {
        p.w = frameW_;
        p.h = frameH_;
        projection_ = p;
        return;
    }
    int ow = 0, oh = 0;
    if (windowPixels(&ow, &oh) != 0 || ow <= 0 || oh <= 0) {
        ow = frameW_;
        oh = frameH_;
    }
    // whole pixels for the frame's edges, so the bars are clean and clips line up with them
    const Rect fit = fitCentred({float(ow), float(oh)}, {float(frameW_), float(frameH_)});
    const int x0 = int(std::lround(fit.minX())), y0 = int(std::lround(fit.minY()));
    const int x1 = int(std::lround(fit.maxX())), y1 = int(std::lround(fit.maxY()));
    p.x = x0;
    p.y = y0;
    p.w = std::max(1, x1 - x0);
    p.h = std::max(1, y1 - y0);
    p.sx = float(p.w) / float(frameW_);
    p.sy = float(p.h) / float(frameH_);
    p.ox = float(x0);
    p.oy = float(y0);
    projection_ = p;
}

Rect SdlRenderer::frameRectInPixels() const {
    const Projection& a = projection_;
    return {float(a.x), float(a.y), float(a.w), float(a.h)};
}

int SdlRenderer::windowPixels(int* w, int* h) const {
    // SDL gives a bound render texture's size as the output size: ask for the window's own
    if (!SDL_GetRenderTarget(renderer_)) return SDL_GetRendererOutputSize(renderer_, w, h);
    SDL_GetWindowSizeInPixels(window_, w, h);
    return 0;
}

SDL_Rect SdlRenderer::areaOf(const Projection& p) { return {p.x, p.y, p.w, p.h}; }

SDL_Texture* SdlRenderer::frameTexture() const {
    if (destination_ == FrameDestination::Window) return keepsFrameInBackBuffer() ? nullptr : canvas_;
    return frame_;
}

void SdlRenderer::chooseFrameKeeping() {
    presentPath_ = PresentPath::CanvasSwap;
    copySubBuffer_ = currentDisplay_ = currentDrawable_ = nullptr;
    if (!accelerated_) return;
    // the back buffer keeps its pixels while it is never swapped: with the software rasteriser
    // the changed areas go to the window through glXCopySubBufferMESA, which leaves it as it is
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const char* gl = getString ? reinterpret_cast<const char*>(getString(0x1F01 /* GL_RENDERER */)) : nullptr;
    const std::string_view name = gl ? gl : "";
    const bool software = name.find("llvmpipe") != name.npos || name.find("softpipe") != name.npos;
    const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!software) return;
    if (driver == "offscreen") {
        presentPath_ = PresentPath::KeptBackBuffer;  // nothing is shown: presents have nothing to copy
        return;
    }
    if (driver != "x11") return;
    using QueryExtensions = const char* (*)(void*, int);
    using CurrentDisplay = void* (*)();
    auto query = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    auto display = reinterpret_cast<CurrentDisplay>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
    void* copy = SDL_GL_GetProcAddress("glXCopySubBufferMESA");
    void* drawable = SDL_GL_GetProcAddress("glXGetCurrentDrawable");
    if (!query || !display || !copy || !drawable || !display()) return;
    const char* ext = query(display(), 0);
    if (!ext || !std::strstr(ext, "GLX_MESA_copy_sub_buffer")) return;
    copySubBuffer_ = copy;
    currentDisplay_ = reinterpret_cast<void*>(display);
    currentDrawable_ = drawable;
    presentPath_ = PresentPath::CopyChangedAreas;
#if defined(TIARA_X11_COPY_GUARD)
    x11::guardCopies(display());
#endif
    log::info("SdlRenderer: the frame stays in the window's back buffer; presents copy what changed");
}

void SdlRenderer::setPresentPath(PresentPath path) {
    if (path == PresentPath::CopyChangedAreas && !copySubBuffer_) path = PresentPath::KeptBackBuffer;
    if (path == presentPath_) return;
    presentPath_ = path;
    recorder_->forgetLastFrame();
    recorder_->markAllUnpresented();
    canvasW_ = canvasH_ = 0;
}

void SdlRenderer::setKeepsFrameInBackBuffer(bool on) {
    if (on == keepsFrameInBackBuffer()) return;
    if (!on) copySubBuffer_ = currentDisplay_ = currentDrawable_ = nullptr;
    setPresentPath(on ? PresentPath::KeptBackBuffer : PresentPath::CanvasSwap);
}

bool SdlRenderer::ensureWindowTarget() {
    if (!keepsFrameInBackBuffer()) return ensureCanvas();
    int ow = 0, oh = 0;
    if (windowPixels(&ow, &oh) != 0 || ow <= 0 || oh <= 0) return false;
    if (presentPath_ == PresentPath::CopyChangedAreas) {
        bool refused = false;
#if defined(TIARA_X11_COPY_GUARD)
        refused = x11::takeCopyRefused();
        if (refused) log::info("SdlRenderer: the window changed size while a frame was shown; showing it whole");
#endif
        if (refused || ow != backBufferW_ || oh != backBufferH_) renewBackBuffer(ow, oh);
    }
    if (ow != canvasW_ || oh != canvasH_) {
        // a new size: the back buffer's pixels are new too
        recorder_->forgetLastFrame();
        canvasW_ = ow;
        canvasH_ = oh;
    }
    return true;
}

long SdlRenderer::framePixels() const {
    if (destination_ == FrameDestination::Window) return long(canvasW_) * long(canvasH_);
    return long(frameW_) * long(frameH_);
}

bool SdlRenderer::ensureCanvas() {
    int ow = 0, oh = 0;
    if (windowPixels(&ow, &oh) != 0 || ow <= 0 || oh <= 0) return false;
    if (canvas_ && canvasW_ == ow && canvasH_ == oh) return true;
    if (canvas_) {
        if (bound_ == canvas_) setSdlTarget(nullptr);
        SDL_DestroyTexture(canvas_);
    }
    recorder_->forgetLastFrame();
    canvasW_ = canvasH_ = 0;
    canvas_ = SDL_CreateTexture(renderer_, kFormat, SDL_TEXTUREACCESS_TARGET, ow, oh);
    if (!canvas_) {
        log::warn(std::string("SdlRenderer: no canvas for the window (") + SDL_GetError() +
                  "); every frame is drawn whole");
        return false;
    }
    canvasW_ = ow;
    canvasH_ = oh;
    return true;
}

void SdlRenderer::setPartialRedraw(bool on) { recorder_->setPartialRedraw(on); }
bool SdlRenderer::partialRedraw() const { return recorder_->partialRedraw(); }
void SdlRenderer::setSubPixelTolerance(float pixels) { recorder_->setSubPixelTolerance(pixels); }
float SdlRenderer::subPixelTolerance() const { return recorder_->subPixelTolerance(); }
void SdlRenderer::forgetLastFrame() { recorder_->forgetLastFrame(); }
long SdlRenderer::repaintedPixels() const { return recorder_->repaintedPixels(); }

void SdlRenderer::beginFrame() {
    if (destination_ == FrameDestination::DesignImage && !frame_) return;
    // a target left open by a faulty screen must not swallow the next frame
    if (levels_.size() > 1) {
        log::warn("SdlRenderer: a render target was left open; closing it");
        levels_.resize(1);
    }
    levels_[0].clips.clear();
    drawCalls_ = 0;
    frameStale_ = false;
    const Projection before = projection_;
    updateProjection();
    if (before.x != projection_.x || before.y != projection_.y || before.w != projection_.w ||
        before.h != projection_.h)
        recorder_->forgetLastFrame();
    bindCurrent();
    if (accelerated_ && (destination_ == FrameDestination::DesignImage || ensureWindowTarget())) {
        const bool window = destination_ == FrameDestination::Window;
        recorder_->beginFrame(window ? canvasW_ : frameW_, window ? canvasH_ : frameH_);
        return;
    }
    recorder_->beginUnrecordedFrame();
    ensureBound();
    // the whole target, bars included (a clear ignores the clip)
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::endFrame() {
    finishFrame();
    flush();
}

void SdlRenderer::targetContentChanges(const Level& level) {
    auto* g = level.target ? dynamic_cast<GpuTexture*>(level.target->gpu()) : nullptr;
    if (!g) return;
    beforeContentChange(g);
    g->stamp = nextContentStamp();
}

void SdlRenderer::beforeContentChange(Texture::GpuHandle* handle) {
    auto* g = dynamic_cast<GpuTexture*>(handle);
    if (g && recorder_->isRecording() && !recorder_->spilled() && g->usedInFrame == recorder_->frameSerial())
        recorder_->spill(*painter_);
}

void SdlRenderer::finishFrame() { recorder_->finish(*painter_); }

bool SdlRenderer::pixelClip(SDL_Rect& out) const {
    const Level& l = levels_.back();
    // in the window, nothing may spill from the frame into the bars
    const bool inWindow = !l.target && !l.sink && destination_ == FrameDestination::Window;
    if (l.clips.empty()) {
        if (!inWindow) return false;
        out = areaOf(projection_);
        return true;
    }
    const Rect& c = l.clips.back();
    int x0, x1, y0, y1;
    if (l.target) {
        x0 = int(std::floor(c.minX() + 0.5f));
        x1 = int(std::floor(c.maxX() + 0.5f));
        y0 = int(std::floor(c.minY() + 0.5f));
        y1 = int(std::floor(c.maxY() + 0.5f));
    } else {
        const Vec2 lo = toTarget({c.minX(), c.maxY()}), hi = toTarget({c.maxX(), c.minY()});
        x0 = int(std::floor(lo.x + 0.5f));
        x1 = int(std::floor(hi.x + 0.5f));
        y0 = int(std::floor(lo.y + 0.5f));
        y1 = int(std::floor(hi.y + 0.5f));
    }
    if (inWindow) {
        const SDL_Rect a = areaOf(projection_);
        x0 = std::max(x0, a.x);
        y0 = std::max(y0, a.y);
        x1 = std::min(x1, a.x + a.w);
        y1 = std::min(y1, a.y + a.h);
    }
    out = {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
    return true;
}

void SdlRenderer::flush() {
    if (renderer_) SDL_RenderFlush(renderer_);
}

void SdlRenderer::present() {
    if (!renderer_) return;
    finishFrame();
    recorder_->closeFrame();
    if (destination_ == FrameDestination::Window && keepsFrameInBackBuffer()) {
        setSdlTarget(nullptr);
        SDL_RenderFlush(renderer_);
        if (presentPath_ == PresentPath::CopyChangedAreas) presentChangedAreas();
        recorder_->markPresented();
    } else if (destination_ == FrameDestination::Window) {
        setSdlTarget(nullptr);
        if (canvas_) {
            // the canvas is the window's pixels, one for one
            SDL_RenderSetClipRect(renderer_, nullptr);
            SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(canvas_, SDL_ScaleModeNearest);
            SDL_RenderCopy(renderer_, canvas_, nullptr, nullptr);
        }
        SDL_RenderPresent(renderer_);
    } else {
        if (!frame_) return;
        setSdlTarget(nullptr);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }
    // the next frame starts from black even if nobody calls beginFrame
    frameStale_ = true;
    bindCurrent();
}

void SdlRenderer::renewBackBuffer(int w, int h) {
    // copies of parts of the back buffer leave it as it is, at the size it had when it was last
    // swapped: a swap makes the software rasteriser give it the window's size before the frame is
    // drawn into it. It shows the last frame once more, where it was; before the first frame,
    // black rather than whatever the new buffer held.
    setSdlTarget(nullptr);
    if (backBufferW_ == 0) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    SDL_RenderPresent(renderer_);
    backBufferW_ = w;
    backBufferH_ = h;
    recorder_->forgetLastFrame();
    recorder_->markAllUnpresented();
}

void SdlRenderer::presentChangedAreas() {
    using Copy = void (*)(void*, unsigned long, int, int, int, int);
    using Current = void* (*)();
    using CurrentDrawable = unsigned long (*)();
    void* dpy = reinterpret_cast<Current>(currentDisplay_)();
    const unsigned long drawable = reinterpret_cast<CurrentDrawable>(currentDrawable_)();
    auto copy = reinterpret_cast<Copy>(copySubBuffer_);
    int ow = 0, oh = 0;
    windowPixels(&ow, &oh);
    if (!dpy || !drawable) return;
    if (ow != backBufferW_ || oh != backBufferH_) {
        // the frame was drawn for another size than the window has now: no part of it is copied
        // (the rectangles would not fit the buffer), the whole goes and the next frame is drawn anew
        renewBackBuffer(ow, oh);
        return;
    }
    // GL counts rows from the bottom
    if (recorder_->unpresentedAll()) copy(dpy, drawable, 0, 0, ow, oh);
    else
        for (const PixelRect& r : recorder_->unpresented()) copy(dpy, drawable, r.x, oh - r.y - r.h, r.w, r.h);
}

Image SdlRenderer::readFrame() {
    finishFrame();
    if (destination_ == FrameDestination::Window) return readSdlTarget(frameTexture(), areaOf(projection_));
    return readSdlTarget(frame_, {0, 0, frameW_, frameH_});
}

Vec2 SdlRenderer::toTarget(Vec2 p) const {
    // render targets keep GL's bottom-up rows and their own pixels; the frame is shown as it is,
    // so it is stored top-down, through the projection
    const Level& l = levels_.back();
    if (l.target) return {p.x, p.y};
    const Projection& pr = projection_;
    return {pr.ox + p.x * pr.sx, pr.oy + (float(frameH_) - p.y) * pr.sy};
}

SDL_Texture* SdlRenderer::gpuTexture(Texture* t) {
    if (!t || !renderer_) return nullptr;
    auto* h = dynamic_cast<GpuTexture*>(t->gpu());
    const bool ours = h && !h->owner.expired() && h->owner.lock() == alive_;
    const int w = t->width(), hgt = t->height();
    if (w <= 0 || hgt <= 0) return nullptr;
    if (t->isRenderTarget()) {
        if (ours && h->tex && h->width == w && h->height == hgt) return h->tex;
        if (ours) beforeContentChange(h);
        auto g = std::make_unique<GpuTexture>();
        g->tex = SDL_CreateTexture(renderer_, kFormat, SDL_TEXTUREACCESS_TARGET, w, hgt);
        if (!g->tex) {
            log::error(std::string("SdlRenderer: cannot create a render target: ") + SDL_GetError());
            return nullptr;
        }
        g->owner = alive_;
        g->targetOf = renderer_;
        g->width = w;
        g->height = hgt;
        // a new picture starts transparent
        setSdlTarget(g->tex);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        needBind_ = true;
        SDL_Texture* tex = g->tex;
        t->setGpu(std::move(g));
        t->clearDirty();
        return tex;
    }
    if (ours && h->tex && h->width == w && h->height == hgt && !t->isDirty()) return h->tex;
    // a new renderer needs the pixels of a picture that dropped its CPU copy once more
    if (t->hasDroppedPixels() && !t->restorePixels()) return nullptr;
    const Image& img = t->image();
    if (img.empty() || img.rgba.size() < std::size_t(img.width) * std::size_t(img.height) * 4) return nullptr;
    if (ours) beforeContentChange(h);
    if (ours && h->tex && h->width == img.width && h->height == img.height) {
        SDL_UpdateTexture(h->tex, nullptr, img.rgba.data(), img.width * 4);
        h->stamp = nextContentStamp();
        t->clearDirty();
        t->dropPixelsAfterUpload();
        return h->tex;
    }
    auto g = std::make_unique<GpuTexture>();
    g->tex = SDL_CreateTexture(renderer_, kFormat, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
    if (!g->tex) {
        log::error(std::string("SdlRenderer: cannot upload a texture: ") + SDL_GetError());
        return nullptr;
    }
    g->owner = alive_;
    g->width = img.width;
    g->height = img.height;
    if (img.premultiplied) {
        SDL_UpdateTexture(g->tex, nullptr, img.rgba.data(), img.width * 4);
    } else {
        Image pm = img;
        pm.premultiply();
        SDL_UpdateTexture(g->tex, nullptr, pm.rgba.data(), img.width * 4);
    }
    SDL_SetTextureScaleMode(g->tex, SDL_ScaleModeLinear);
    SDL_Texture* tex = g->tex;
    t->setGpu(std::move(g));
    t->clearDirty();
    // the GPU has the picture now; the CPU copy goes unless something reads it
    t->dropPixelsAfterUpload();
    return tex;
}

void SdlRenderer::upload(Texture* texture) { gpuTexture(texture); }

void SdlRenderer::drawTriangles(Texture* texture, const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                                BlendFunc blend) {
    drawSampledTriangles(texture, vertices, indices, blend, Sampling::Texture);
}

void SdlRenderer::drawSampledTriangles(Texture* texture, const std::vector<Vertex>& vertices,
                                       const std::vector<int>& indices, BlendFunc blend, Sampling sampling) {
    if (!renderer_ || vertices.empty() || indices.size() < 3) return;
    const Level& level = levels_.back();
    if (!level.clips.empty() && level.clips.back().empty()) return;  // clipped away entirely
    SDL_Texture* tex = nullptr;
    if (texture) {
        tex = gpuTexture(texture);
        if (!tex) return;
        if (texture == level.target) return;  // a picture cannot be drawn into itself
    }
    const bool nearest = texture && (sampling == Sampling::Nearest ||
                                     (sampling == Sampling::Texture && texture->isNearestFiltering()));
    static std::vector<Vertex> sv;
    sv.resize(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        sv[i] = {toTarget(v.pos), v.uv, v.color};
    }
    if (tex && accelerated_ && texture->uniformColour()) {
        // a picture of one colour throughout (a sheet of paper) shows just that colour: filled
        // with it, the rasteriser samples nothing. Exact where the picture or the vertices are white.
        const Color4B c = *texture->uniformColour();
        const bool whitePicture = c == Color4B{255, 255, 255, 255};
        const bool whiteVertices = std::all_of(vertices.begin(), vertices.end(), [](const Vertex& v) {
            return v.color == Color4B{255, 255, 255, 255};
        });
        if (whitePicture || whiteVertices) {
            if (!whitePicture)
                for (Vertex& v : sv) v.color = c;
            tex = nullptr;
        }
    }
    static std::vector<int> split;
    const std::vector<int>* tris = &indices;
    if (!accelerated_) {
        splitLargeTriangles(sv, indices, split);
        tris = &split;
    }
    SDL_BlendMode mode = toSdl(blend);
    // an opaque picture (or colour) drawn with the usual blend covers what is under it: writing
    // it straight gives the same pixels, and the rasteriser need not read the target
    if (blend == BlendFunc::ALPHA_PREMULTIPLIED && (!texture || (texture->isOpaque() && !texture->isRenderTarget())) &&
        std::all_of(vertices.begin(), vertices.end(), [](const Vertex& v) { return v.color.a == 255; })) {
        mode = SDL_BLENDMODE_NONE;
    }
    if (!accelerated_) {
        // the software renderer knows only the fixed modes
        mode = blend == BlendFunc::DISABLE ? SDL_BLENDMODE_NONE
               : blend.dst == BlendFactor::One ? SDL_BLENDMODE_ADD
                                               : SDL_BLENDMODE_BLEND;
    }
    const bool mainFrame = levels_.size() == 1;
    if (mainFrame && recorder_->takesDraws()) {
        const CoverRule rule = coverRule(mode, blend, tex != nullptr, sv);
        RecordedDraw d;
        d.blendMode = std::uint32_t(mode);
        d.nearest = nearest;
        if (tex) {
            auto* g = static_cast<GpuTexture*>(texture->gpu());
            d.gpu = g;
            d.stamp = g->stamp;
            g->usedInFrame = recorder_->frameSerial();
        }
        SDL_Rect clip;
        d.clip = pixelClip(clip) ? PixelRect{clip.x, clip.y, clip.w, clip.h} : recorder_->wholeTarget();
        recorder_->record(d, sv.data(), sv.size(), tris->data(), tris->size(), texture, *painter_, rule,
                          tex ? texture->alphaCover() : nullptr);
        ++drawCalls_;
        return;
    }
    if (mainFrame) recorder_->drawnOutsideFrame();  // drawn outside a frame: unrecorded
    targetContentChanges(level);
    ensureBound();
    if (tex) static_cast<GpuTexture*>(texture->gpu())->useSampling(renderer_, nearest);
    int rc = 0;
    if (tex) {
        rc = SDL_SetTextureBlendMode(tex, mode);
    } else {
        rc = SDL_SetRenderDrawBlendMode(renderer_, mode);
    }
    if (rc != 0 && !warnedBlend_) {
        warnedBlend_ = true;
        log::warn(std::string("SdlRenderer: blend function not supported: ") + SDL_GetError());
    }
    renderGeometry(renderer_, tex, sv.data(), int(sv.size()), tris->data(), int(tris->size()));
    ++drawCalls_;
}

void SdlRenderer::pushClip(const Rect& worldRect) {
    Level& l = levels_.back();
    Rect r = worldRect;
    if (!l.clips.empty()) intersect(l.clips.back(), worldRect, r);
    if (r.size.width < 0 || r.size.height < 0) r.size = {};
    l.clips.push_back(r);
    applyClip();
}

void SdlRenderer::popClip() {
    Level& l = levels_.back();
    if (!l.clips.empty()) l.clips.pop_back();
    applyClip();
}

void SdlRenderer::applyClip() { needBind_ = true; }

void SdlRenderer::setSdlTarget(SDL_Texture* t) {
    if (t != bound_ || SDL_GetRenderTarget(renderer_) != t) SDL_SetRenderTarget(renderer_, t);
    bound_ = t;
    needBind_ = true;  // switching targets drops the clip
}

void SdlRenderer::ensureBound() {
    if (!needBind_ || !renderer_ || levels_.empty()) return;
    needBind_ = false;
    const Level& l = levels_.back();
    SDL_Texture* want = l.sink ? bound_ : l.target ? gpuTexture(l.target) : frameTexture();
    if (want != bound_ || SDL_GetRenderTarget(renderer_) != want) {
        SDL_SetRenderTarget(renderer_, want);
        bound_ = want;
    }
    needBind_ = false;
    if (frameStale_ && !l.target && !l.sink) {
        frameStale_ = false;
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    setClipNow();
}

void SdlRenderer::setClipNow() {
    if (!renderer_ || levels_.empty()) return;
    const Level& l = levels_.back();
    if (!l.clips.empty() && l.clips.back().empty()) return;  // drawTriangles skips everything
    SDL_Rect r;
    SDL_RenderSetClipRect(renderer_, pixelClip(r) ? &r : nullptr);
}

void SdlRenderer::bindCurrent() {
    // the switch happens when something is drawn: begin/end pairs without drawing cost nothing
    needBind_ = true;
}

void SdlRenderer::beginTarget(Texture* target) {
    if (!target || !renderer_) {
        // keep begin/end balanced even for a bad target: draw into nothing
        levels_.push_back(Level{nullptr, nullptr, 0, 0, {Rect()}, true});
        return;
    }
    if (!gpuTexture(target)) {
        levels_.push_back(Level{nullptr, nullptr, 0, 0, {Rect()}, true});
        return;
    }
    levels_.push_back(Level{target, target, target->width(), target->height(), {}});
    bindCurrent();
}

void SdlRenderer::clearTarget(Color4F c) {
    if (!renderer_) return;
    const Level& l = levels_.back();
    if (l.sink) return;  // a failed target
    auto ch = [](float v) { return Uint8(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    const float a = std::clamp(c.a, 0.f, 1.f);
    if (levels_.size() == 1 && recorder_->takesDraws()) {
        recorder_->recordClear(
            Uint32(ch(c.r * a)) << 24 | Uint32(ch(c.g * a)) << 16 | Uint32(ch(c.b * a)) << 8 | ch(a), *painter_);
        return;
    }
    if (levels_.size() == 1) recorder_->drawnOutsideFrame();
    targetContentChanges(l);
    ensureBound();
    // render targets hold premultiplied colour
    SDL_SetRenderDrawColor(renderer_, ch(c.r * a), ch(c.g * a), ch(c.b * a), ch(a));
    SDL_RenderClear(renderer_);
}

void SdlRenderer::endTarget() {
    if (levels_.size() <= 1) {
        log::warn("SdlRenderer: endTarget without beginTarget");
        return;
    }
    levels_.pop_back();
    bindCurrent();
}

Rect SdlRenderer::currentTargetRect() const {
    if (levels_.empty()) return {};
    const Level& l = levels_.back();
    const Rect whole(0, 0, float(l.width), float(l.height));
    // what lies outside the clip cannot show either
    if (l.clips.empty()) return whole;
    Rect visible;
    intersect(whole, l.clips.back(), visible);
    return visible;
}

Image SdlRenderer::readSdlTarget(SDL_Texture* tex, const SDL_Rect& area) {
    Image img;
    const int w = area.w, h = area.h;
    if (!renderer_ || w <= 0 || h <= 0) return img;
    if (!tex && destination_ != FrameDestination::Window) return img;
    img.width = w;
    img.height = h;
    img.premultiplied = true;
    img.rgba.assign(std::size_t(w) * std::size_t(h) * 4, 0);
    setSdlTarget(tex);
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (SDL_RenderReadPixels(renderer_, &area, kFormat, img.rgba.data(), w * 4) != 0) {
        log::warn(std::string("SdlRenderer: cannot read pixels back: ") + SDL_GetError());
        std::fill(img.rgba.begin(), img.rgba.end(), 0);
    }
    return img;
}

Image SdlRenderer::readTarget(Texture* target) {
    if (!target) return {};
    if (!target->isRenderTarget()) {
        if (target->hasDroppedPixels()) target->restorePixels();
        Image img = target->image();
        img.premultiply();
        return img;
    }
    SDL_Texture* tex = gpuTexture(target);
    if (!tex) return NullRenderer().readTarget(target);
    Image img = readSdlTarget(tex, {0, 0, target->width(), target->height()});
    // targets keep GL's bottom-up rows; hand them out top-down
    img.flipVertically();
    return img;
}

}  // namespace engine
