#pragma once
// A picture (or a plain colour when there is none), tinted by `color`, filled horizontally from
// the left to `fillAmount`, drawn with an optional material (a blur behind it, for one).
#include <memory>

#include "platform/ui/graphic.h"
#include "platform/ui/material.h"
#include "platform/ui/sprite.h"

namespace platform {

class Image : public Graphic {
 public:
  void Describe(Describer& d) override;

  // A scene sprite ("$name"), or the runtime sprite that SetSprite(shared_ptr) keeps alive.
  Sprite* GetSprite() const { return _sprite; }
  // A sprite the scene owns (or nullptr); drops a runtime sprite held before.
  void SetSprite(Sprite* value);
  // A sprite made at run time; the image keeps it alive while it shows it.
  void SetSprite(std::shared_ptr<Sprite> value);
  float FillAmount() const { return _fillAmount; }
  // Clamped to 0..1.
  void SetFillAmount(float value);
  const std::shared_ptr<Material>& GetMaterial() const { return _material; }
  void SetMaterial(std::shared_ptr<Material> value);

 private:
  Sprite* _sprite = nullptr;
  float _fillAmount = 1;
  std::shared_ptr<Material> _material;
  std::shared_ptr<Sprite> _ownedSprite;
};

}  // namespace platform
