/*
 * Opens the SDL2 shared library at run time and fills a table of function pointers from it. The
 * first call of load_sdl() runs load(), which opens the library and passes each symbol name
 * through resolve(). The outcome, either a pointer to the complete table or an error text, is kept
 * in a static and handed to every caller.
 */
#include "platform/sdl/sdl_library.h"

#include <dlfcn.h>

#include "platform/sdl/foreign_allocations.h"

namespace match {
namespace {

constexpr const char* kSdlName = "libSDL2-2.0.so.0";

// F is deduced from the table field, so the untyped address takes that field's exact signature.
// The error text is written only while empty, which keeps the first missing name.
template <class F>
bool resolve(void* handle, const char* name, F& out, std::string& error) {
    out = reinterpret_cast<F>(dlsym(handle, name));
    if (out == nullptr && error.empty())
        error = std::string("the window library ") + kSdlName + " has no " + name;
    return out != nullptr;
}

SdlLoading load() {
    [[maybe_unused]] const ForeignAllocations foreign;  // dlopen keeps its own for good
    SdlLoading out;
    // RTLD_NOW binds the library's undefined functions here, so an unresolved one fails the load
    // rather than a later call. The handle is not closed on success, as the table points into the
    // library.
    void* handle = dlopen(kSdlName, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        // dlerror clears its message when read, so it is called once and kept.
        const char* why = dlerror();
        out.error = std::string("cannot load the window library ") + kSdlName +
                    (why != nullptr ? std::string(": ") + why : std::string());
        return out;
    }
    // Static because the returned pointer must outlive this call.
    static SdlLibrary lib{};
    std::string& e = out.error;
    bool all = true;  // every one tried, the first missing named
    // resolve stands left of && so that it still runs once all is false.
    all = resolve(handle, "SDL_UpperBlit", lib.UpperBlit, e) && all;
    all =
        resolve(handle, "SDL_CreateRGBSurfaceWithFormat", lib.CreateRGBSurfaceWithFormat, e) && all;
    all = resolve(handle, "SDL_CreateWindow", lib.CreateWindow, e) && all;
    all = resolve(handle, "SDL_Delay", lib.Delay, e) && all;
    all = resolve(handle, "SDL_DestroyWindow", lib.DestroyWindow, e) && all;
    all = resolve(handle, "SDL_FreeSurface", lib.FreeSurface, e) && all;
    all = resolve(handle, "SDL_GetCurrentVideoDriver", lib.GetCurrentVideoDriver, e) && all;
    all = resolve(handle, "SDL_GetDesktopDisplayMode", lib.GetDesktopDisplayMode, e) && all;
    all = resolve(handle, "SDL_GetDisplayUsableBounds", lib.GetDisplayUsableBounds, e) && all;
    all = resolve(handle, "SDL_GetError", lib.GetError, e) && all;
    all = resolve(handle, "SDL_GetWindowSurface", lib.GetWindowSurface, e) && all;
    all = resolve(handle, "SDL_InitSubSystem", lib.InitSubSystem, e) && all;
    all = resolve(handle, "SDL_LockSurface", lib.LockSurface, e) && all;
    all = resolve(handle, "SDL_MapRGB", lib.MapRGB, e) && all;
    all = resolve(handle, "SDL_PollEvent", lib.PollEvent, e) && all;
    all = resolve(handle, "SDL_Quit", lib.Quit, e) && all;
    all = resolve(handle, "SDL_QuitSubSystem", lib.QuitSubSystem, e) && all;
    all = resolve(handle, "SDL_SetHint", lib.SetHint, e) && all;
    all = resolve(handle, "SDL_SetWindowTitle", lib.SetWindowTitle, e) && all;
    all = resolve(handle, "SDL_StopTextInput", lib.StopTextInput, e) && all;
    all = resolve(handle, "SDL_UnlockSurface", lib.UnlockSurface, e) && all;
    all = resolve(handle, "SDL_UpdateWindowSurface", lib.UpdateWindowSurface, e) && all;
    all = resolve(handle, "SDL_WaitEventTimeout", lib.WaitEventTimeout, e) && all;
    all = resolve(handle, "SDL_getenv", lib.getenv, e) && all;
    all = resolve(handle, "SDL_strcasecmp", lib.strcasecmp, e) && all;
    // A non-null library therefore means that no pointer in the table is null.
    if (all) out.library = &lib;
    return out;
}

}  // namespace

const SdlLoading& load_sdl() {
    // Initialised once, even with concurrent first callers; a failure is kept too and not retried.
    static const SdlLoading loading = load();
    return loading;
}

}  // namespace match
