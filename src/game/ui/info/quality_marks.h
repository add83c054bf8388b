#pragma once
// Quality shown by more than colour, for players who cannot tell the colours apart: a row of
// five pips, as many filled as the quality's rank (普通 one, 传说 all five), written beside the
// coloured quality name; and that colour made legible as text on the game's dark panels.

#include <string>

#include "engine/core/math.h"

namespace torchfall {

// "◆◇◇◇◇" for 普通 up to "◆◆◆◆◆" for 传说; a value outside the qualities takes the nearest.
std::string QualityPips(int quality);

// `color` lightened towards white, keeping its hue, just enough to read at a contrast of
// 4.5:1 on `background`; a colour that already does is returned as it is.
engine::Color LegibleTextColor(engine::Color color, engine::Color background);

// The lightest of the dark panels quality text is written on (#2a2233, the views' panels; the
// information panel's body is darker still).
inline constexpr engine::Color kQualityTextBackground{0.165f, 0.133f, 0.2f, 1};

// The quality's colour as the table means it, legible as text on the panels: pure blue (稀有)
// comes out a light blue.
engine::Color QualityTextColor(int quality);

}  // namespace torchfall
