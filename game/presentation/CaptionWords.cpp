/*
 * Looks up the sprite now shown and writes its words; the world ribbon goes before the canvas one,
 * and a sprite without an entry clears the text.
 */
#include "game/presentation/CaptionWords.h"

void CaptionWords::Show() {
  const engine::Sprite* shown = ribbon ? ribbon->sprite : ribbonImage ? ribbonImage->sprite : nullptr;
  std::string text;
  for (const auto& [sprite, words] : wordsByRibbon)
    if (sprite == shown) text = words;
  if (label) label->text = text;
  if (labelText) labelText->text = text;
}
