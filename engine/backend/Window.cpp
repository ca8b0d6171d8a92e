#include "engine/backend/Window.h"

#include <SDL.h>

#include "engine/backend/Gl.h"

#if defined(__linux__)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#endif

namespace engine {

namespace {
// Each window holds a reference on SDL's video part (SDL counts them), so the
// last window to go shuts the GL driver down and joins its threads before the
// process exits; a driver thread still running at exit trips the leak checker.
bool StartVideo(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    error = std::string("cannot open a display (") + SDL_GetError() + ")";
    if (!driver) error += "; set SDL_VIDEODRIVER=offscreen to run without one";
    return false;
}

// The GL driver and the libraries it brings are loaded with the first context
// and unloaded when the video part shuts down, while their globals still point
// at blocks they allocated: once unmapped, the leak checker can no longer see
// those pointers and reports the blocks. Keeping every library mapped until the
// process ends (it ends soon after its last window) avoids that.
void KeepGlDriverMapped() {
#if defined(__linux__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && *info->dlpi_name)
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string& error) {
    if (!StartVideo(error)) return nullptr;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
#if defined(__EMSCRIPTEN__)
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // Unused, but a depth buffer with stencil beside it is cleared whole (see SceneRenderer::DrawCamera).
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;

    std::unique_ptr<Window> w(new Window());
    w->ownsVideo = true;
    w->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                 options.height, flags);
    if (!w->window) {
        error = std::string("cannot create a window: ") + SDL_GetError();
        return nullptr;
    }
    w->context = SDL_GL_CreateContext(w->window);
    if (!w->context) {
        error = std::string("cannot get an OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(w->window);
        w->window = nullptr;
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window, w->context);
    KeepGlDriverMapped();
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    const char* driver = SDL_GetCurrentVideoDriver();
    w->presents = !(driver && SDL_strcasecmp(driver, "offscreen") == 0);
    return w;
}

Window::~Window() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window, &width, &height); }

void Window::Swap() {
    SDL_GL_SwapWindow(window);
    // The offscreen driver's swap neither flushes nor waits: without this the
    // queued frames pile up in the driver (about a megabyte a frame).
    if (!presents) glFinish();
}

std::string Window::Renderer() const {
    const GLubyte* name = glGetString(GL_RENDERER);
    return name ? reinterpret_cast<const char*>(name) : "unknown";
}

}  // namespace engine
