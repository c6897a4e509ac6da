// SDL2, loaded when the first window is asked for rather than with the
// program: a run without a window never maps SDL2 and the display, sound
// and font libraries under it. The functions the backend calls, resolved
// once from the library the system's loader finds.
#pragma once

#ifndef SDL_MAIN_HANDLED
#define SDL_MAIN_HANDLED
#endif
#include <SDL.h>

#include <string>

namespace match {

struct SdlLibrary {
    decltype(&::SDL_UpperBlit) UpperBlit;
    decltype(&::SDL_CreateRGBSurfaceWithFormat) CreateRGBSurfaceWithFormat;
    decltype(&::SDL_CreateWindow) CreateWindow;
    decltype(&::SDL_Delay) Delay;
    decltype(&::SDL_DestroyWindow) DestroyWindow;
    decltype(&::SDL_FreeSurface) FreeSurface;
    decltype(&::SDL_GetCurrentVideoDriver) GetCurrentVideoDriver;
    decltype(&::SDL_GetDesktopDisplayMode) GetDesktopDisplayMode;
    decltype(&::SDL_GetDisplayUsableBounds) GetDisplayUsableBounds;
    decltype(&::SDL_GetError) GetError;
    decltype(&::SDL_GetWindowSurface) GetWindowSurface;
    decltype(&::SDL_InitSubSystem) InitSubSystem;
    decltype(&::SDL_LockSurface) LockSurface;
    decltype(&::SDL_MapRGB) MapRGB;
    decltype(&::SDL_PollEvent) PollEvent;
    decltype(&::SDL_Quit) Quit;
    decltype(&::SDL_QuitSubSystem) QuitSubSystem;
    decltype(&::SDL_SetHint) SetHint;
    decltype(&::SDL_SetWindowTitle) SetWindowTitle;
    decltype(&::SDL_StopTextInput) StopTextInput;
    decltype(&::SDL_UnlockSurface) UnlockSurface;
    decltype(&::SDL_UpdateWindowSurface) UpdateWindowSurface;
    decltype(&::SDL_WaitEventTimeout) WaitEventTimeout;
    decltype(&::SDL_getenv) getenv;
    decltype(&::SDL_strcasecmp) strcasecmp;
};

struct SdlLoading {
    const SdlLibrary* library = nullptr;  // null when it cannot be loaded
    std::string error;                    // then: why, in one line
};

// Loads SDL2 the first time; every later call gives the same answer.
const SdlLoading& load_sdl();

// The loaded library; only after load_sdl() gave one.
inline const SdlLibrary& sdl() {
    return *load_sdl().library;
}

}  // namespace match
