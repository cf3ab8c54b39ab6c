#pragma once
// What the page's test hook (`?test` in the address) asks the running game: the same state
// report as vantor-sim's `state`, and where on the page a finger must go to press a tray piece
// and to drop the lifted piece with its anchor square on a board cell. Points are CSS pixels
// from the canvas's top left corner.

#include <optional>
#include <string>

namespace webhook {

// The state report as one line of JSON.
std::string StateJson();
// The middle of the piece in a tray slot and whether it rests there (a finger pressing it there
// meets it), or nothing when the slot is empty.
std::optional<std::string> PressPointJson(int slot);
// The middle of board cell (row, column).
std::optional<std::string> CellPointJson(int row, int column);
// The middle of a named button ("PANEL/BUTTON") a tap would reach now, or nothing.
std::optional<std::string> ButtonPointJson(const std::string& name);
// The middle of the text box that has the focus, or nothing.
std::optional<std::string> FocusedFieldPointJson();
// Where the finger puts the lifted piece's anchor on (row, column), or nothing until a pressed
// piece has ended its lift.
std::optional<std::string> DropPointJson(int row, int column);

}  // namespace webhook
