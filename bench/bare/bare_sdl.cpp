// The least a program must do to show the game's first frame: open a window on the renderer
// the game uses (or SDL's offscreen driver with the software renderer, as the game's headless
// screenshots do), find the same Chinese font through fontconfig, draw one line of Chinese text
// and present it. The start-up bench compares the game against this; nothing here is shared
// with the engine, so the engine's costs cannot leak into the floor.
//
//   bench_bare_sdl [--headless] [--frames N]
//
// With TORCHFALL_STARTUP_LOG set it prints the same "startup: ..." lines as the game (see
// src/app/startup_log.h): seconds since the launch time the variable holds (seconds since the
// epoch), or since main() when it holds anything else.

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

double g_origin = -1;

double EpochSeconds() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void Note(const char* event, long frame) {
  if (g_origin < 0) {
    return;
  }
  std::fprintf(stderr, "startup: %s %.6f s frame %ld\n", event, EpochSeconds() - g_origin, frame);
}

std::string FindChineseFont(int& index) {
  std::string path;
  FcConfig* config = FcInitLoadConfigAndFonts();
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=zh-cn"));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      path = reinterpret_cast<const char*>(file);
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  if (const char* log = std::getenv("TORCHFALL_STARTUP_LOG"); log != nullptr) {
    const double launch = std::atof(log);
    g_origin = launch > 1e9 ? launch : EpochSeconds();
  }
  bool headless = false;
  long frames = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--headless") == 0) {
      headless = true;
    } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      frames = std::max(1L, std::atol(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: bench_bare_sdl [--headless] [--frames N]\n");
      return 2;
    }
  }
  if (headless) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0 || TTF_Init() != 0) {
    std::fprintf(stderr, "bench_bare_sdl: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window =
      SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                       headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer =
      window == nullptr ? nullptr
                        : SDL_CreateRenderer(window, -1,
                                             headless ? SDL_RENDERER_SOFTWARE
                                                      : SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  int index = 0;
  const std::string path = FindChineseFont(index);
  TTF_Font* font = path.empty() ? nullptr : TTF_OpenFontIndex(path.c_str(), 96, index);
  if (renderer == nullptr || font == nullptr) {
    std::fprintf(stderr, "bench_bare_sdl: no renderer or no font: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, "火炬陨落", SDL_Color{255, 179, 71, 255});
  SDL_Texture* text = SDL_CreateTextureFromSurface(renderer, surface);
  const SDL_Rect where{(540 - surface->w) / 2, 300, surface->w, surface->h};
  SDL_FreeSurface(surface);
  for (long frame = 1; frame <= frames; ++frame) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
    }
    SDL_SetRenderDrawColor(renderer, 11, 10, 15, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, text, nullptr, &where);
    SDL_RenderPresent(renderer);
    if (frame == 1) {
      Note("first-frame-presented", frame);
    }
  }
  Note("quit-begin", frames);
  SDL_DestroyTexture(text);
  TTF_CloseFont(font);
  TTF_Quit();
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
