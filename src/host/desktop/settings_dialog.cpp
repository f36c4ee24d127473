// A small window of our own rather than a system message box, so that
// Escape closes it as well as the close box does; drawn with SDL's 2D
// renderer and our bitmap font.
#include "host/desktop/settings_dialog.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "host/desktop/sdl_video.h"
#include "util/glyphs.h"

#ifndef VORLUNE_DONATE_URL
#error "VORLUNE_DONATE_URL is set by the build"
#endif

namespace {
// The dialog's fixed size and the button's rectangle in window pixels, which spans x 60 to 159 and
// y 28 to 61.
constexpr int kWidth = 220, kHeight = 90;
constexpr SDL_Rect kButton = {60, 28, 100, 34};
constexpr char kLabel[] = "Donate";
constexpr int kCell = 2;  // texels per glyph grid cell

void DrawLabel(SDL_Renderer* renderer, int x, int y) {
    // x advances by one glyph plus a blank column of cells for every character, even one without a
    // glyph. An unknown character therefore leaves a gap rather than shifting the rest.
    for (const char* c = kLabel; *c != '\0'; ++c, x += (kGlyphColumns + 1) * kCell) {
        const char* const* rows = GlyphRows(*c);
        if (rows == nullptr) continue;
        for (int r = 0; r < kGlyphRows; ++r)
            for (int k = 0; k < kGlyphColumns; ++k)
                if (rows[r][k] == '#') {
                    const SDL_Rect cell = {x + k * kCell, y + r * kCell, kCell, kCell};
                    SDL_RenderFillRect(renderer, &cell);
                }
    }
}

void Draw(SDL_Renderer* renderer, bool hover) {
    SDL_SetRenderDrawColor(renderer, 236, 236, 236, 255);
    SDL_RenderClear(renderer);
    // The button is filled light blue while the pointer is over it and plain grey otherwise.
    SDL_SetRenderDrawColor(renderer, hover ? 214 : 225, hover ? 230 : 225, hover ? 250 : 225, 255);
    SDL_RenderFillRect(renderer, &kButton);
    SDL_SetRenderDrawColor(renderer, 0, 84, 153, 255);  // the default button's frame
    SDL_RenderDrawRect(renderer, &kButton);
    // A second rectangle one pixel inside the first makes the frame two pixels thick.
    const SDL_Rect inner = {kButton.x + 1, kButton.y + 1, kButton.w - 2, kButton.h - 2};
    SDL_RenderDrawRect(renderer, &inner);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    // The label's inked width: six glyphs, each followed by one blank column of kCell pixels, less
    // the blank column after the last glyph, so centring ignores trailing space.
    const int labelwidth = int(std::strlen(kLabel)) * (kGlyphColumns + 1) * kCell - kCell;
    DrawLabel(renderer, kButton.x + (kButton.w - labelwidth) / 2, kButton.y + (kButton.h - kGlyphRows * kCell) / 2);
    SDL_RenderPresent(renderer);
}

// The bounds are half-open: (159, 40) is inside the button and (160, 40) is not.
bool InButton(int x, int y) { return x >= kButton.x && x < kButton.x + kButton.w && y >= kButton.y && y < kButton.y + kButton.h; }
}  // namespace

int RunSettingsDialog() {
    if (!StartVideo()) {
        std::fprintf(stderr, "vorlune: cannot show the settings: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("Settings", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight, 0);
    // If window creation fails, renderer creation is skipped and the same error path reports
    // SDL_GetError.
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (renderer == nullptr) {
        std::fprintf(stderr, "vorlune: cannot show the settings: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    bool donate = false, hover = false;
    // The loop redraws before every wait, so any event, even an ignored one, repaints the window
    // with the current hover state.
    for (bool open = true; open;) {
        Draw(renderer, hover);
        SDL_Event event;
        // SDL_WaitEvent returns 0 on an error; the loop then ends as if the dialog were closed,
        // and nothing is opened.
        if (!SDL_WaitEvent(&event)) break;
        switch (event.type) {
            case SDL_QUIT:
                open = false;  // the close box
                break;
            case SDL_KEYDOWN:
                if (event.key.keysym.sym == SDLK_ESCAPE) open = false;
                if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER ||
                    event.key.keysym.sym == SDLK_SPACE)
                    donate = true, open = false;  // Donate is the default button
                break;
            case SDL_MOUSEMOTION:
                hover = InButton(event.motion.x, event.motion.y);
                break;
            // The click counts on release, not press: pressing outside and releasing inside the
            // button still donates.
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT && InButton(event.button.x, event.button.y))
                    donate = true, open = false;
                break;
            default:
                break;
        }
    }
    // The window is destroyed before the browser is asked to open, and the exit code is 0 whether
    // or not opening succeeds.
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    // A fixed address from the build; SDL runs the desktop's opener directly,
    // without a shell.
    if (donate && SDL_OpenURL(VORLUNE_DONATE_URL) != 0)
        std::fprintf(stderr, "vorlune: cannot open %s: %s\n", VORLUNE_DONATE_URL, SDL_GetError());
    SDL_Quit();
    return 0;
}
