/*
 * Tells from the world y angle which side of a card is showing; exactly 90 or 270 counts as the
 * back.
 */
#include "platform/scene/SpriteRenderer.h"

#include "platform/scene/GameObject.h"

bool SpriteRenderer::ShowsFace() const {
  float y = transform().eulerAngles().y;
  return y > 90.0f && y < 270.0f;
}
