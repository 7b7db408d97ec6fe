#pragma once

namespace engine {

/// Display context attributes a game asks for.
struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8;
    int depthBits = 24, stencilBits = 8;
    bool multisampling = false;
};

/// The game's application object; exactly one exists. The platform layer calls its hooks.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// Start-up: build the first scene. False aborts the run.
    virtual bool applicationDidFinishLaunching() = 0;
    /// The app went to the background (window minimised or hidden, the Android activity paused);
    /// a window that merely lost the keyboard focus is not in the background.
    virtual void applicationDidEnterBackground() = 0;
    /// The app is coming back to the foreground.
    virtual void applicationWillEnterForeground() = 0;
    /// Context attributes for the display, asked before the window exists.
    virtual void initGLContextAttrs() {}
    /// The window is on the display and its renderer comes next: work for the first screen that
    /// needs no renderer (decoding its pictures in the background) started here runs meanwhile.
    virtual void applicationDidOpenWindow() {}

    /// The one application, or nullptr.
    static Application* getInstance();
    /// Attributes set by initGLContextAttrs().
    static void setGLContextAttrs(const GLContextAttrs& a);
    static GLContextAttrs glContextAttrs();
};

}  // namespace engine
