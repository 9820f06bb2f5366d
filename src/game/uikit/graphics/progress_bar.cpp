/*
 * Moves an image's fill amount towards a stored target. Init runs on creation and on field
 * changes, prepares the image and enables the component only for a positive exponent. While it is
 * enabled Update does the moving; otherwise the ratio setter writes the image itself.
 */
#include "game/uikit/graphics/progress_bar.h"

#include "engine/canvas/graphics/canvas_image.h"
#include "engine/core/time.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/texture.h"

namespace skerwind {

DECLARE(ProgressBar) {
  FIELDS(progressImage, exponent);
  declare.Field("ratio", &Self::_ratio);
  OPERATIONS(ResetRatio);
}

Ref<Sprite> ProgressBar::GetOrCreateProcSprite() {
  if (!procSprite) {
    const Ref<PixelTexture> white = PixelTexture::Create(1, 1, Color32(kWhite), "ProgressBarWhite");
    procSprite = Sprite::Create(white, {0, 0, 1, 1}, {0.5f, 0.5f}, 100);
  }
  return procSprite;
}

void ProgressBar::ratio(float value) {
  _ratio = value;
  if (!IsEnabled() && progressImage) progressImage->SetFillAmount(value);
}

void ProgressBar::ResetRatio(float resetRatio) {
  _ratio = resetRatio;
  if (progressImage) progressImage->SetFillAmount(resetRatio);
}

void ProgressBar::Init() {
  if (!progressImage) return;
  if (!progressImage->GetSprite()) {
    progressImage->SetSprite(GetOrCreateProcSprite());
    progressImage->SetType(CanvasImage::Type::Filled);
  }
  // The target goes first, so that a bar that was not easing shows it before easing begins.
  ratio(_ratio);
  SetEnabled(exponent > 0);
}

void ProgressBar::Update() {
  if (!progressImage) return;
  // With an exponent of 3 and a frame of 0.1 s, t is 0.3, so a fill of 0.5 goes to 0.65 on its way
  // to 1. The clamp stops a long frame from overshooting the target.
  const float t = Clamp01(Time::UnscaledDelta() * exponent);
  progressImage->SetFillAmount(Lerp(progressImage->FillAmount(), _ratio, t));
}

}  // namespace skerwind
