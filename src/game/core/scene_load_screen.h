#pragma once

namespace torchfall {
// What an asynchronous scene load shows while it runs: the loading panel, which lives with the
// interface (game/ui installs it as an Installation<SceneLoadScreen>). Scenes load the same with
// none installed, only with nothing on screen.

class SceneLoadScreen {
 public:
  virtual ~SceneLoadScreen() = default;
  // Shows the panel and plays its show sequence.
  virtual void Show() = 0;
  // The bar and its label at `progress`, 0 to 1.
  virtual void Refresh(float progress) = 0;
  // Plays the hide sequence; the panel is destroyed `delay` seconds later.
  virtual void Hide(float delay) = 0;
};

}  // namespace torchfall
