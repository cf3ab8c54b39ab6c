# Sourced by the window scripts: drags with the real mouse button held, in even steps.
# mouse_drag WINDOW FROM_X FROM_Y TO_X TO_Y STEPS SECONDS_PER_STEP
mouse_drag() {
  local window=$1 from_x=$2 from_y=$3 to_x=$4 to_y=$5 steps=$6 pause=$7 step
  xdotool mousemove --window "$window" "$from_x" "$from_y"
  sleep 0.2
  xdotool mousedown 1
  for step in $(seq 1 "$steps"); do
    xdotool mousemove --window "$window" $((from_x + (to_x - from_x) * step / steps)) \
      $((from_y + (to_y - from_y) * step / steps))
    sleep "$pause"
  done
  sleep 0.2
  xdotool mouseup 1
}
