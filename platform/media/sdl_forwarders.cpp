// The SDL functions the platform calls, defined here as forwarders into the libraries that
// SdlLibrary opens at run time: the executables carry no link to SDL2 or its companions, so
// nothing of theirs is mapped at exec. Each forwarder looks its function up the first time it
// runs and keeps the address. A function the platform starts to use is added to this list (the
// link fails otherwise); the compiler checks each signature against SDL's own declaration.
#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/media/sdl_library.h"

namespace {

// Turns a library part and a function name into a typed pointer. Function appears only in the
// return type, so it can't be deduced and each caller must name it, as the macro below does with
// decltype(&NAME). The result is never null: SdlLibrary::Symbol throws IOError when the library
// did not open or lacks the name, so a forwarder can call the pointer unchecked. The lookup also
// opens both libraries if nothing has done so yet, or waits for a background open in progress, so
// the first SDL call can block here.
template <typename Function>
Function Find(platform::SdlLibrary::Part part, const char* name) {
  // Symbol searches from the handle of the chosen library, not from the whole process. That
  // matters because the executable exports forwarders under the same names: a process-wide lookup
  // could return the forwarder itself, which would then call itself without end. The cast from
  // void* to a function pointer is what dlsym on POSIX relies on. Nothing at run time checks the
  // type, so the call is right only while the SDL headers of the build match the library that gets
  // opened.
  return reinterpret_cast<Function>(platform::SdlLibrary::Symbol(part, name));
}

}  // namespace

// Defines NAME with C linkage and passes the call on. For TTF_SizeUTF8 in part Text, it looks up
// "TTF_SizeUTF8" in libSDL2_ttf-2.0.so.0 and returns function(font, text, w, h). The static is set
// once, even when threads race on the first call; if Find throws, it stays unset, so the IOError
// reaches the caller and the next call looks again. PARAMETERS and ARGUMENTS carry their own
// parentheses so their commas don't split the macro's arguments. The compiler won't notice two
// swapped arguments of one type, such as w and h, and a wrong PART that lacks the name fails only
// at the first call.
#define TESSARY_FORWARD(PART, RESULT, NAME, PARAMETERS, ARGUMENTS)                               \
  extern "C" RESULT NAME PARAMETERS {                                                            \
    static const auto function = Find<decltype(&NAME)>(platform::SdlLibrary::Part::PART, #NAME); \
    return function ARGUMENTS;                                                                   \
  }

// Set-up, errors, hints.
TESSARY_FORWARD(Core, int, SDL_InitSubSystem, (Uint32 flags), (flags))
TESSARY_FORWARD(Core, void, SDL_QuitSubSystem, (Uint32 flags), (flags))
TESSARY_FORWARD(Core, Uint32, SDL_WasInit, (Uint32 flags), (flags))
TESSARY_FORWARD(Core, void, SDL_Quit, (void), ())
TESSARY_FORWARD(Core, const char*, SDL_GetError, (void), ())
TESSARY_FORWARD(Core, SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value))
TESSARY_FORWARD(Core, SDL_bool, SDL_ResetHint, (const char* name), (name))
TESSARY_FORWARD(Core, const char*, SDL_GetCurrentAudioDriver, (void), ())
TESSARY_FORWARD(Core, const char*, SDL_GetCurrentVideoDriver, (void), ())

// Windows and events.
TESSARY_FORWARD(Core, SDL_Window*, SDL_CreateWindow,
                (const char* title, int x, int y, int w, int h, Uint32 flags),
                (title, x, y, w, h, flags))
TESSARY_FORWARD(Core, void, SDL_DestroyWindow, (SDL_Window * window), (window))
TESSARY_FORWARD(Core, void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h),
                (window, w, h))
TESSARY_FORWARD(Core, void, SDL_GetWindowSizeInPixels, (SDL_Window * window, int* w, int* h),
                (window, w, h))
TESSARY_FORWARD(Core, int, SDL_PollEvent, (SDL_Event * event), (event))
TESSARY_FORWARD(Core, Uint32, SDL_GetMouseState, (int* x, int* y), (x, y))

// Surfaces and pixels.
TESSARY_FORWARD(Core, SDL_Surface*, SDL_CreateRGBSurfaceWithFormatFrom,
                (void* pixels, int width, int height, int depth, int pitch, Uint32 format),
                (pixels, width, height, depth, pitch, format))
TESSARY_FORWARD(Core, SDL_Surface*, SDL_ConvertSurfaceFormat,
                (SDL_Surface * src, Uint32 pixel_format, Uint32 flags), (src, pixel_format, flags))
TESSARY_FORWARD(Core, void, SDL_FreeSurface, (SDL_Surface * surface), (surface))
TESSARY_FORWARD(Core, int, SDL_LockSurface, (SDL_Surface * surface), (surface))
TESSARY_FORWARD(Core, void, SDL_UnlockSurface, (SDL_Surface * surface), (surface))
TESSARY_FORWARD(Core, int, SDL_ConvertPixels,
                (int width, int height, Uint32 src_format, const void* src, int src_pitch,
                 Uint32 dst_format, void* dst, int dst_pitch),
                (width, height, src_format, src, src_pitch, dst_format, dst, dst_pitch))

// Renderers and textures.
TESSARY_FORWARD(Core, SDL_Renderer*, SDL_CreateRenderer,
                (SDL_Window * window, int index, Uint32 flags), (window, index, flags))
TESSARY_FORWARD(Core, SDL_Renderer*, SDL_CreateSoftwareRenderer, (SDL_Surface * surface), (surface))
TESSARY_FORWARD(Core, void, SDL_DestroyRenderer, (SDL_Renderer * renderer), (renderer))
TESSARY_FORWARD(Core, SDL_Texture*, SDL_CreateTexture,
                (SDL_Renderer * renderer, Uint32 format, int access, int w, int h),
                (renderer, format, access, w, h))
TESSARY_FORWARD(Core, SDL_Texture*, SDL_CreateTextureFromSurface,
                (SDL_Renderer * renderer, SDL_Surface* surface), (renderer, surface))
TESSARY_FORWARD(Core, void, SDL_DestroyTexture, (SDL_Texture * texture), (texture))
TESSARY_FORWARD(Core, int, SDL_LockTexture,
                (SDL_Texture * texture, const SDL_Rect* rect, void** pixels, int* pitch),
                (texture, rect, pixels, pitch))
TESSARY_FORWARD(Core, void, SDL_UnlockTexture, (SDL_Texture * texture), (texture))
TESSARY_FORWARD(Core, int, SDL_UpdateTexture,
                (SDL_Texture * texture, const SDL_Rect* rect, const void* pixels, int pitch),
                (texture, rect, pixels, pitch))
TESSARY_FORWARD(Core, int, SDL_SetTextureAlphaMod, (SDL_Texture * texture, Uint8 alpha),
                (texture, alpha))
TESSARY_FORWARD(Core, int, SDL_SetTextureColorMod,
                (SDL_Texture * texture, Uint8 r, Uint8 g, Uint8 b), (texture, r, g, b))
TESSARY_FORWARD(Core, int, SDL_SetTextureBlendMode,
                (SDL_Texture * texture, SDL_BlendMode blendMode), (texture, blendMode))
TESSARY_FORWARD(Core, int, SDL_SetTextureScaleMode,
                (SDL_Texture * texture, SDL_ScaleMode scaleMode), (texture, scaleMode))
TESSARY_FORWARD(Core, int, SDL_SetRenderTarget, (SDL_Renderer * renderer, SDL_Texture* texture),
                (renderer, texture))
TESSARY_FORWARD(Core, int, SDL_SetRenderDrawColor,
                (SDL_Renderer * renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a),
                (renderer, r, g, b, a))
TESSARY_FORWARD(Core, int, SDL_SetRenderDrawBlendMode,
                (SDL_Renderer * renderer, SDL_BlendMode blendMode), (renderer, blendMode))
TESSARY_FORWARD(Core, int, SDL_RenderClear, (SDL_Renderer * renderer), (renderer))
TESSARY_FORWARD(Core, int, SDL_RenderCopy,
                (SDL_Renderer * renderer, SDL_Texture* texture, const SDL_Rect* srcrect,
                 const SDL_Rect* dstrect),
                (renderer, texture, srcrect, dstrect))
TESSARY_FORWARD(Core, int, SDL_RenderCopyF,
                (SDL_Renderer * renderer, SDL_Texture* texture, const SDL_Rect* srcrect,
                 const SDL_FRect* dstrect),
                (renderer, texture, srcrect, dstrect))
TESSARY_FORWARD(Core, int, SDL_RenderFillRectF, (SDL_Renderer * renderer, const SDL_FRect* rect),
                (renderer, rect))
TESSARY_FORWARD(Core, int, SDL_RenderSetClipRect, (SDL_Renderer * renderer, const SDL_Rect* rect),
                (renderer, rect))
TESSARY_FORWARD(Core, void, SDL_RenderGetClipRect, (SDL_Renderer * renderer, SDL_Rect* rect),
                (renderer, rect))
TESSARY_FORWARD(Core, SDL_bool, SDL_RenderIsClipEnabled, (SDL_Renderer * renderer), (renderer))
TESSARY_FORWARD(Core, int, SDL_RenderReadPixels,
                (SDL_Renderer * renderer, const SDL_Rect* rect, Uint32 format, void* pixels,
                 int pitch),
                (renderer, rect, format, pixels, pitch))
TESSARY_FORWARD(Core, int, SDL_RenderFlush, (SDL_Renderer * renderer), (renderer))
TESSARY_FORWARD(Core, void, SDL_RenderPresent, (SDL_Renderer * renderer), (renderer))

// Reading files and memory.
TESSARY_FORWARD(Core, SDL_RWops*, SDL_RWFromFile, (const char* file, const char* mode),
                (file, mode))
TESSARY_FORWARD(Core, SDL_RWops*, SDL_RWFromConstMem, (const void* mem, int size), (mem, size))
TESSARY_FORWARD(Core, size_t, SDL_RWread,
                (SDL_RWops * context, void* ptr, size_t size, size_t maxnum),
                (context, ptr, size, maxnum))
TESSARY_FORWARD(Core, Sint64, SDL_RWseek, (SDL_RWops * context, Sint64 offset, int whence),
                (context, offset, whence))
TESSARY_FORWARD(Core, Sint64, SDL_RWsize, (SDL_RWops * context), (context))
TESSARY_FORWARD(Core, int, SDL_RWclose, (SDL_RWops * context), (context))

// Text.
TESSARY_FORWARD(Text, int, TTF_Init, (void), ())
TESSARY_FORWARD(Text, int, TTF_WasInit, (void), ())
TESSARY_FORWARD(Text, TTF_Font*, TTF_OpenFont, (const char* file, int ptsize), (file, ptsize))
TESSARY_FORWARD(Text, void, TTF_CloseFont, (TTF_Font * font), (font))
TESSARY_FORWARD(Text, int, TTF_FontLineSkip, (const TTF_Font* font), (font))
TESSARY_FORWARD(Text, int, TTF_SizeUTF8, (TTF_Font * font, const char* text, int* w, int* h),
                (font, text, w, h))
TESSARY_FORWARD(Text, SDL_Surface*, TTF_RenderUTF8_Blended,
                (TTF_Font * font, const char* text, SDL_Color fg), (font, text, fg))
