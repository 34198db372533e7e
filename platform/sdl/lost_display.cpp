// The end of a program whose X server went away (ended, or the connection broke). Xlib's own
// handler of a broken connection calls exit(), whose clean-up closes the window through the
// dead connection and waits on it for good; this one says why on standard error and ends the
// program at once, as nothing more can be shown or asked. A server that is going away may
// first answer a request with an error (a window it has already destroyed): that too is the
// display lost, not a fault of the program, and ends it the same way.
#include "platform/sdl/sdl_parts.h"

#include <SDL_loadso.h>
#include <cstdio>
#include <csignal>
#include <poll.h>
#include <unistd.h>

namespace pl::core::sdl {

namespace {

    char lostLine[256];
    int lostLength = 0;

    int onLostConnection(void*)
    {
        // Only what is safe at any moment: the connection may break inside any Xlib call.
        if (lostLength > 0 && ::write(STDERR_FILENO, lostLine, static_cast<size_t>(lostLength)) < 0) { }
        ::_exit(1);
    }

    using ErrorHandler = int (*)(void*, void*);
    ErrorHandler earlierErrorHandler = nullptr;
    int (*connectionNumber)(void*) = nullptr;

    int onError(void* display, void* error)
    {
        // The server's hang-up follows its last errors at once; an error from a server that
        // stays is handled as before (SDL's handler, then Xlib's).
        pollfd hangUp { connectionNumber(display), POLLRDHUP, 0 };
        if (::poll(&hangUp, 1, 250) > 0 && (hangUp.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0)
            onLostConnection(nullptr);
        return earlierErrorHandler ? earlierErrorHandler(display, error) : 0;
    }

} // namespace

void endOnLostDisplay()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || SDL_strcmp(driver, "x11") != 0)
        return;
    // SDL reaches Xlib through the library it loaded itself: the same one is asked here.
    void* xlib = SDL_LoadObject("libX11.so.6");
    if (!xlib)
        return;
    using IoErrorHandler = int (*)(void*);
    using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);
    auto set = reinterpret_cast<SetIoErrorHandler>(SDL_LoadFunction(xlib, "XSetIOErrorHandler"));
    if (!set)
        return;
    const char* display = SDL_getenv("DISPLAY");
    lostLength = std::snprintf(
        lostLine, sizeof lostLine, "%s: the display %s was lost: ending\n", programName(), display ? display : "");
    if (lostLength >= static_cast<int>(sizeof lostLine))
        lostLength = static_cast<int>(sizeof lostLine) - 1;
    set(onLostConnection);
    // A write to a connection the server has closed raises SIGPIPE, which would end the program
    // without a word (status 141) before Xlib sees the broken connection. Ignored, the write
    // fails instead and the connection's loss is told and ends the program as above.
    std::signal(SIGPIPE, SIG_IGN);
    using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
    auto setError = reinterpret_cast<SetErrorHandler>(SDL_LoadFunction(xlib, "XSetErrorHandler"));
    connectionNumber = reinterpret_cast<int (*)(void*)>(SDL_LoadFunction(xlib, "XConnectionNumber"));
    if (setError && connectionNumber)
        earlierErrorHandler = setError(onError);
}

} // namespace pl::core::sdl
