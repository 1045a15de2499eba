#include "shell/sdl2_beneath.h"

#include <dlfcn.h>

template <typename F>
static void find(void* library, const char* name, F& f)
{
    f = library ? reinterpret_cast<F>(dlsym(library, name)) : nullptr;
}

bool findSdl2Beneath(Sdl2& calls)
{
    // RTLD_DEFAULT is a null handle: looked up here, not through find.
    calls.getWindow = reinterpret_cast<void* (*)()>(dlsym(RTLD_DEFAULT, "SDL12COMPAT_GetWindow"));
    void* library = calls.getWindow ? dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD) : nullptr;
    find(library, "SDL_GetDisplayUsableBounds", calls.usableBounds);
    find(library, "SDL_SetWindowResizable", calls.setResizable);
    find(library, "SDL_SetWindowMinimumSize", calls.setMinimumSize);
    find(library, "SDL_GetRenderer", calls.getRenderer);
    find(library, "SDL_RenderSetIntegerScale", calls.setIntegerScale);
    return library != nullptr || !calls.getWindow;
}
