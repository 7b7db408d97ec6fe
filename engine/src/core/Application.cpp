/*
 * Holds the current application pointer and the GL context attributes for the whole process, both
 * readable before an application exists.
 */
#include "engine/Application.h"

#include "engine/Log.h"

namespace engine {

namespace {
Application* g_app = nullptr;
GLContextAttrs g_attrs;
}  // namespace

Application::Application() {
    if (g_app) log::warn("a second Application was made; the newest one takes the platform hooks");
    g_app = this;
}

Application::~Application() {
    // An older instance being destroyed must not clear the pointer to a newer one.
    if (g_app == this) g_app = nullptr;
}

Application* Application::getInstance() { return g_app; }

void Application::setGLContextAttrs(const GLContextAttrs& a) { g_attrs = a; }

GLContextAttrs Application::glContextAttrs() { return g_attrs; }

}  // namespace engine
