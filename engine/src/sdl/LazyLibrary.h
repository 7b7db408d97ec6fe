#pragma once

// A shared library loaded on its first use instead of with the program: the dynamic loader then
// neither maps nor relocates it (and what it brings) before the game's window comes up. The
// functions a program uses are defined with TIARA_LAZY_CALL, same signature as in the library's
// header (the compiler checks them against it), and pass each call on; where the library cannot
// be loaded they fail as the library reports a failure, with SDL's error text saying why.
#include <SDL.h>
#include <dlfcn.h>

#include <mutex>
#include <string>

namespace engine {

class LazyLibrary {
public:
    /// `soname` is tried first, then `devName` (the unversioned link of a development install);
    /// `what` names the library in error texts.
    constexpr LazyLibrary(const char* soname, const char* devName, const char* what)
        : soname_(soname), devName_(devName), what_(what) {}

    /// The library's function of that name, loading the library on the first call; nullptr
    /// when the library or the function is missing.
    void* symbol(const char* name) const {
        void* h = handle();
        return h ? dlsym(h, name) : nullptr;
    }
    /// Whether the library has been loaded (it is never unloaded).
    [[nodiscard]] bool loaded() const {
        std::lock_guard lock(mutex_);
        return tried_ && handle_;
    }
    /// Sets SDL's error text for a call that cannot be passed on.
    void noteMissing(const char* name) const {
        SDL_SetError("%s", (std::string(what_) + " is not available (no " + name + " in " + soname_ + ")").c_str());
    }

private:
    void* handle() const {
        std::lock_guard lock(mutex_);
        if (!tried_) {
            tried_ = true;
            handle_ = dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
            if (!handle_) handle_ = dlopen(devName_, RTLD_NOW | RTLD_LOCAL);
        }
        return handle_;
    }

    const char* soname_;
    const char* devName_;
    const char* what_;
    mutable std::mutex mutex_;
    mutable bool tried_ = false;
    mutable void* handle_ = nullptr;
};

}  // namespace engine

// returns `failure` when the library or the function is missing
#define TIARA_LAZY_CALL(library, ret, name, params, args, failure)                           \
    extern "C" ret SDLCALL name params {                                                     \
        static const auto real = reinterpret_cast<ret(SDLCALL*) params>(library.symbol(#name)); \
        if (!real) {                                                                         \
            library.noteMissing(#name);                                                      \
            return failure;                                                                  \
        }                                                                                    \
        return real args;                                                                    \
    }
#define TIARA_LAZY_VOID_CALL(library, name, params, args)                                    \
    extern "C" void SDLCALL name params {                                                    \
        static const auto real = reinterpret_cast<void(SDLCALL*) params>(library.symbol(#name)); \
        if (real) real args;                                                                 \
    }
