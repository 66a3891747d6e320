/*
 * Opens a resizable SDL window with an OpenGL 3.3 core context, then pumps its events and swaps
 * its buffers. The constructor never throws on an SDL failure: it stores the SDL error and returns
 * early with a null window or context, so callers must check Ok() before drawing.
 */
#include "engine/render/window.h"

#include <SDL2/SDL.h>

namespace engine::render {

Window::Window(const std::string& title, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = SDL_GetError();
        return;
    }
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    auto* w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w) {
        error_ = SDL_GetError();
        return;
    }
    window_ = w;
    context_ = SDL_GL_CreateContext(w);
    if (!context_) {
        error_ = SDL_GetError();
        return;
    }
    // A refused swap interval only leaves vsync_ false; the window stays usable.
    vsync_ = SDL_GL_SetSwapInterval(1) == 0;
}

Window::~Window() {
    // The context goes before the window it was created for.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    return h;
}

bool Window::PollEvents(const std::function<void(const SDL_Event&)>& handler) {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // A close request doesn't end the loop, so the handler still sees this event and the rest
        // of the queue.
        if (e.type == SDL_QUIT) open = false;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
        if (handler) handler(e);
    }
    return open;
}

void Window::Swap() {
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

}  // namespace engine::render
