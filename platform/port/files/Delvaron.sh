#!/bin/bash
# PORTMASTER: delvaron.zip, Delvaron.sh
# DELVARON for ARM Linux handhelds, started from the firmware's ports menu.

XDG_DATA_HOME=${XDG_DATA_HOME:-$HOME/.local/share}

if [ -d "/opt/system/Tools/PortMaster/" ]; then
  controlfolder="/opt/system/Tools/PortMaster"
elif [ -d "/opt/tools/PortMaster/" ]; then
  controlfolder="/opt/tools/PortMaster"
elif [ -d "$XDG_DATA_HOME/PortMaster/" ]; then
  controlfolder="$XDG_DATA_HOME/PortMaster"
else
  controlfolder="/roms/ports/PortMaster"
fi

source "$controlfolder/control.txt"
[ -f "${controlfolder}/mod_${CFW_NAME}.txt" ] && source "${controlfolder}/mod_${CFW_NAME}.txt"
get_controls

# The port's own folder, beside this script's real file: menus start the script
# through links, from folders of their own. The game keeps data/ and its
# progress, puzzles.dat, there.
script=$(readlink -f "${BASH_SOURCE[0]}")
GAMEDIR="$(dirname "$script")/delvaron"
[ -d "$GAMEDIR" ] || GAMEDIR="/$directory/ports/delvaron"
cd "$GAMEDIR" || exit 1
GAMEDIR=$(pwd -P)

> "$GAMEDIR/log.txt" && exec > >(tee "$GAMEDIR/log.txt") 2>&1

# The firmware's SDL2 (it knows the device's screen and pad) under the bundled
# SDL 1.2 compatibility library and the game's other libraries.
export LD_LIBRARY_PATH="$GAMEDIR/libs.${DEVICE_ARCH}${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
export SDL_GAMECONTROLLERCONFIG="$sdl_controllerconfig"
# The pad through SDL's game controller layer, buttons by position; the
# picture at the largest whole scale that fits, centred, with crisp pixels.
export SDL12COMPAT_USE_GAME_CONTROLLERS=1
export SDL12COMPAT_SCALE_METHOD=nearest
export SDL12COMPAT_OPENGL_SCALING=0

# The framework's pad helper ends the game on the exit hotkey with SIGTERM,
# on which the game finishes a save that is due and leaves.
$GPTOKEYB "delvaron.${DEVICE_ARCH}" &
helper=$!
# Older frameworks have no platform helper and no pm_finish.
[ "$(type -t pm_platform_helper)" = function ] && pm_platform_helper "$GAMEDIR/delvaron.${DEVICE_ARCH}" > /dev/null 2>&1
./delvaron."${DEVICE_ARCH}" --fullscreen
status=$?

if [ "$(type -t pm_finish)" = function ]; then
  pm_finish
else
  kill "$helper" 2> /dev/null
fi
exit $status
