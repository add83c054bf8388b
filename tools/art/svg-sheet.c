/* Renders SVG files through SDL_image (the same nanosvg path the game uses) into one contact
 * sheet PNG, so the art is checked exactly as the game will draw it.
 * Usage: svg-sheet OUT.png CELL_PX BG_HEX file.svg...
 * Each picture is drawn at CELL_PX per 128 px of its own viewBox, so a 2x2 boss shows twice as
 * big as a cell picture and a 64 px icon half as big. */
#include <SDL.h>
#include <SDL_image.h>
#include <stdio.h>
#include <stdlib.h>

#define SHEET_W 1280
#define GAP 8

int main(int argc, char **argv) {
  if (argc < 5) {
    fprintf(stderr, "usage: %s OUT.png CELL_PX BG_HEX file.svg...\n", argv[0]);
    return 2;
  }
  const char *out = argv[1];
  int cell = atoi(argv[2]);
  unsigned bg = (unsigned)strtoul(argv[3], NULL, 16);
  int count = argc - 4;
  SDL_Surface **pics = calloc((size_t)count, sizeof *pics);
  int failures = 0;
  for (int i = 0; i < count; ++i) {
    const char *path = argv[4 + i];
    SDL_RWops *rw = SDL_RWFromFile(path, "rb");
    SDL_Surface *natural = rw ? IMG_LoadSVG_RW(rw) : NULL;
    if (rw) SDL_RWclose(rw);
    if (!natural) {
      fprintf(stderr, "%s: cannot load: %s\n", path, IMG_GetError());
      ++failures;
      continue;
    }
    int w = natural->w * cell / 128, h = natural->h * cell / 128;
    SDL_FreeSurface(natural);
    rw = SDL_RWFromFile(path, "rb");
    pics[i] = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    if (!pics[i]) {
      fprintf(stderr, "%s: cannot render at %dx%d: %s\n", path, w, h, IMG_GetError());
      ++failures;
    }
  }
  /* First pass lays the pictures out in rows to learn the sheet height. */
  int x = GAP, y = GAP, row_h = 0;
  int *px = calloc((size_t)count, sizeof *px), *py = calloc((size_t)count, sizeof *py);
  for (int i = 0; i < count; ++i) {
    if (!pics[i]) continue;
    if (x + pics[i]->w + GAP > SHEET_W && x > GAP) {
      x = GAP;
      y += row_h + GAP;
      row_h = 0;
    }
    px[i] = x;
    py[i] = y;
    x += pics[i]->w + GAP;
    if (pics[i]->h > row_h) row_h = pics[i]->h;
  }
  int sheet_h = y + row_h + GAP;
  SDL_Surface *sheet = SDL_CreateRGBSurfaceWithFormat(0, SHEET_W, sheet_h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(sheet, NULL, SDL_MapRGBA(sheet->format, (bg >> 16) & 255, (bg >> 8) & 255, bg & 255, 255));
  for (int i = 0; i < count; ++i) {
    if (!pics[i]) continue;
    SDL_Rect dst = {px[i], py[i], pics[i]->w, pics[i]->h};
    SDL_SetSurfaceBlendMode(pics[i], SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(pics[i], NULL, sheet, &dst);
    printf("%4d,%4d %3dx%-3d %s\n", px[i], py[i], pics[i]->w, pics[i]->h, argv[4 + i]);
    SDL_FreeSurface(pics[i]);
  }
  if (IMG_SavePNG(sheet, out) != 0) {
    fprintf(stderr, "%s: cannot save: %s\n", out, IMG_GetError());
    return 1;
  }
  SDL_FreeSurface(sheet);
  free(pics);
  free(px);
  free(py);
  return failures ? 1 : 0;
}
