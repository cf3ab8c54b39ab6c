#pragma once
// What sets the four variants apart, in one table: whether bombs appear and can end the game,
// whether the game runs against the countdown (which also brings the time tokens), which end
// caption a game that ends other than for lack of moves shows, and which of a set of four
// things (a title, say) belongs to the variant. Ask the table instead of comparing
// Data::idTypeGame with a number. Any number other than 8, 9 and 10 plays as the bomb variant,
// as the board geometry does.

#include <cstdint>

struct VariantRules {
  bool hasBombs;      // bombs count down with every move and end the game at zero
  bool isTimed;       // a countdown ends the game; time tokens add seconds to it
  int endCaption;     // caption of an end by bomb or time; 0 is the no-moves caption
  bool hasTip;        // the first game of the variant opens its tip panel
  int place;          // 0 classic, 1 large board, 2 timed, 3 bombs: the menu's order

  // The variant's own one of four things, given in the menu's order.
  template <class T>
  T Pick(T classic, T large, T timed, T bomb) const {
    const T choices[] = {classic, large, timed, bomb};
    return choices[place];
  }

  static const VariantRules& Of(std::int32_t idTypeGame);
  // The rules of the variant being played (Data::idTypeGame).
  static const VariantRules& Current();
};
