/*
 * Looks up SDL2 and Xlib functions by name at run time instead of linking to them, so where a
 * library is absent the callers get null pointers rather than a failed start. The SDL2 search and
 * the lost-display hook use only libraries already in the process, while the window manager check
 * loads Xlib if need be and opens a short connection of its own. The lookups go through one helper
 * that turns a missing library or symbol into null.
 */
#include "shell/sdl2_beneath.h"

#include <dlfcn.h>

// F is deduced from the pointer passed in, so the cast follows that pointer's declaration; nothing
// checks the declaration against the library's real signature.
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
    find(library, "SDL_GetDisplayBounds", calls.displayBounds);
    find(library, "SDL_GetWindowPosition", calls.getPosition);
    find(library, "SDL_GetWindowSize", calls.getSize);
    find(library, "SDL_SetWindowPosition", calls.setPosition);
    find(library, "SDL_SetWindowSize", calls.setSize);
    // Without the compatibility library the handle is null as well, yet the answer is final. The
    // handle stays open, so the pointers stored in calls remain valid.
    return library != nullptr || !calls.getWindow;
}

bool bareXDisplay()
{
    // A window manager after the desktop standard names itself on the root
    // window; Xlib is looked up here, as SDL2 does, rather than linked.
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!x11)
        return false;
    using Display = void;
    void* (*open)(const char*) = nullptr;
    int (*close)(Display*) = nullptr;
    unsigned long (*atom)(Display*, const char*, int) = nullptr;
    unsigned long (*root)(Display*) = nullptr;
    int (*property)(Display*, unsigned long, unsigned long, long, long, int, unsigned long, unsigned long*, int*,
                    unsigned long*, unsigned long*, unsigned char**) = nullptr;
    int (*release)(void*) = nullptr;
    find(x11, "XOpenDisplay", open);
    find(x11, "XCloseDisplay", close);
    find(x11, "XInternAtom", atom);
    find(x11, "XDefaultRootWindow", root);
    find(x11, "XGetWindowProperty", property);
    find(x11, "XFree", release);
    bool bare = false;
    // One missing function rules out the connection, and without a connection bare stays false.
    Display* display = open && close && atom && root && property && release ? open(nullptr) : nullptr;
    if (display) {
        const unsigned long check = atom(display, "_NET_SUPPORTING_WM_CHECK", 1); // only if it exists
        unsigned long type = 0, count = 0, after = 0;
        int format = 0;
        unsigned char* value = nullptr;
        // Xlib also returns 0 (Success) for a property that is not set, so only count > 0 shows
        // that a manager has named itself.
        const bool named = check != 0 && property(display, root(display), check, 0, 1, 0, 0, &type, &format, &count,
                                                   &after, &value) == 0 && count > 0;
        if (value)
            release(value);
        bare = !named;
        close(display);
    }
    dlclose(x11);
    return bare;
}

bool catchLostXDisplay(int (*handler)(void* display))
{
    // Xlib is what SDL loaded, if anything: looked up, not loaded here.
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    using Handler = int (*)(void*);
    Handler (*setHandler)(Handler) = nullptr;
    find(x11, "XSetIOErrorHandler", setHandler);
    if (setHandler)
        setHandler(handler);
    if (x11)
        dlclose(x11); // SDL's own handle keeps the library loaded
    return setHandler != nullptr;
}
