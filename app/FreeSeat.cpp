/*
 * Overrides the sprite only while the name's object is inactive; it never puts a face back.
 */
#include "FreeSeat.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Image.h"
#include "platform/scene/Text.h"

void FreeSeat::Update() {
  if (!picture || !username) return;
  if (!username->gameObject()->activeSelf() && picture->sprite != kPicture) picture->sprite = kPicture;
}
