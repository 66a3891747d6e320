#!/bin/sh
# Regenerates the game's small sound clips with sox (22.05 kHz mono Ogg Vorbis). The generated
# files are committed and nothing installs sox: install it by hand to change them.
set -eu
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
n=0

# seg DURATION SYNTH-ARGS...: one note into a numbered temporary file, printed for the caller.
seg() {
    n=$((n + 1))
    d=$1
    shift
    sox -n -r 22050 -c 1 "$tmp/$n.wav" synth "$d" "$@" fade 0.005 "$d" 0.02
    echo "$tmp/$n.wav"
}
# clip NAME EFFECTS -- SEGMENT-FILES...: the notes in turn, then the effects.
clip() {
    name=$1
    shift
    effects=""
    while [ "$1" != "--" ]; do effects="$effects $1"; shift; done
    shift
    # shellcheck disable=SC2086
    sox "$@" -C 3 "$name.ogg" $effects
}

# Splash: a short rising two-note chime.
clip GameSplash vol 0.6 -- $(seg 0.25 sine 660) $(seg 0.45 sine 990)

# Menu loop: a calm four-chord arpeggio, 4 s, silent at both ends so it loops without a click.
clip MenusMusic vol 0.35 -- $(seg 1 sine 261.63 sine 329.63) $(seg 1 sine 293.66 sine 392) \
    $(seg 1 sine 329.63 sine 440) $(seg 1 sine 293.66 sine 392)

# Gameplay loop: a faster square-wave bass line, 4 s.
clip GamePlayMusic vol 0.2 -- $(seg 0.5 square 110) $(seg 0.5 square 165) $(seg 0.5 square 130.81) \
    $(seg 0.5 square 146.83) $(seg 0.5 square 110) $(seg 0.5 square 165) $(seg 0.5 square 196) \
    $(seg 0.5 square 146.83)

# Effects.
clip LevelComplete vol 0.6 -- $(seg 0.15 sine 523.25) $(seg 0.15 sine 659.25) $(seg 0.4 sine 783.99)
clip LevelFailed vol 0.6 -- $(seg 0.25 sine 392) $(seg 0.25 sine 329.63) $(seg 0.5 sine 261.63)
clip ButtonPress vol 0.5 -- $(seg 0.06 sine 1200)
clip CountDown vol 0.6 -- $(seg 0.2 sine 880)
clip VirtualItemPurchase vol 0.5 -- $(seg 0.1 sine 1318.5) $(seg 0.25 sine 1760)
