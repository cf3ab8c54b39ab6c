#include "game/presentation/CaptionWords.h"

void CaptionWords::Show() {
  if (!ribbon || !label) return;
  label->text.clear();
  for (const auto& [sprite, words] : wordsByRibbon)
    if (sprite == ribbon->sprite) label->text = words;
}
