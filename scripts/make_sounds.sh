#!/usr/bin/env bash
# Makes the table's sound files with espeak-ng and sox:
#   <out>/music/majiang.wav  background loop      <out>/music/tishi.wav  countdown tick
#   <out>/plimsk/sysNNN.wav  effects              <out>/plimsk/v....wav   spoken lines
# Usage: make_sounds.sh OUTPUT-FOLDER [VOICE-CODES...]
# Voice file names are "v" + voice codes + gender digit + voice digit + line;
# each VOICE-CODES argument is the two voice codes of a profile run together
# (none given: profiles without voice codes).
set -euo pipefail

out=${1:?usage: make_sounds.sh OUTPUT-FOLDER [VOICE-CODES...]}
shift
codes=("$@")
[ ${#codes[@]} -gt 0 ] || codes=("")

for tool in espeak-ng sox; do
  command -v "$tool" >/dev/null || {
    echo "make_sounds.sh: $tool is missing: install it (bash scripts/setup.sh does)" >&2
    exit 1
  }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out/music" "$out/plimsk"

rate=22050
# Every file: 22.05 kHz, mono, 16 bit.
fmt=(-r "$rate" -c 1 -b 16)
synth() { sox -q -n "${fmt[@]}" "$@"; }

# --- Background loop: a calm pentatonic arpeggio over a soft bass, 8 s. ---
# Notes are plucked and die away inside their own half second, and the reverb
# is taken from the second of two copies, so the end runs into the start
# without a seam.
notes=(E4 G4 C5 G4  A4 C5 E5 C5  F4 A4 C5 A4  G4 B4 D5 B4)
bass=(C3 A2 F2 G2)
parts=()
for i in "${!notes[@]}"; do
  synth "$work/n$i.wav" synth 0.5 pluck "${notes[$i]}" fade 0.005 0.5 0.35 gain -6
  parts+=("$work/n$i.wav")
done
sox -q "${parts[@]}" "$work/melody.wav"
parts=()
for i in "${!bass[@]}"; do
  synth "$work/b$i.wav" synth 2 sine "${bass[$i]}" fade 0.2 2 0.6 gain -14
  parts+=("$work/b$i.wav")
done
sox -q "${parts[@]}" "$work/bass.wav"
sox -q -m "$work/melody.wav" "$work/bass.wav" "$work/once.wav"
sox -q "$work/once.wav" "$work/once.wav" "$work/twice.wav"
sox -q "$work/twice.wav" "${fmt[@]}" "$out/music/majiang.wav" reverb 35 50 60 trim 8 8 norm -8 2>/dev/null

# --- Countdown tick. ---
synth "$out/music/tishi.wav" synth 0.07 sine 1250 fade 0.002 0.07 0.06 pad 0 0.08 norm -4

# --- Effects. ---
plimsk=$out/plimsk
synth "$plimsk/sys010.wav" synth 0.7 pinknoise tremolo 28 95 highpass 900 fade 0.01 0.7 0.3 norm -6    # deal: a riffle
synth "$plimsk/sys020.wav" synth 0.06 sine 1400:2300 fade 0 0.06 0.05 norm -6                         # card raised
synth "$plimsk/sys030.wav" synth 0.06 sine 2300:1400 fade 0 0.06 0.05 norm -6                         # card lowered
synth "$plimsk/sys040.wav" synth 1.3 brownnoise lowpass 380 fade 0.003 1.3 1.2 norm -1                 # hard bomb
synth "$plimsk/sys050.wav" synth 0.9 brownnoise lowpass 650 fade 0.003 0.9 0.8 norm -3                 # soft bomb
synth "$work/whistle.wav" synth 0.45 sine 500:2400 fade 0.02 0.45 0.05 gain -6
synth "$work/boom.wav" synth 1.0 brownnoise lowpass 450 fade 0.003 1.0 0.9
sox -q "$work/whistle.wav" "$work/boom.wav" "$plimsk/sys060.wav" norm -1                              # rocket: whistle, blast
synth "$plimsk/sys070.wav" synth 0.09 whitenoise lowpass 2600 highpass 200 fade 0 0.09 0.08 norm -4    # a play lands
synth "$work/p1.wav" synth 0.12 sine 520 fade 0.005 0.12 0.06
synth "$work/p2.wav" synth 0.18 sine 390 fade 0.005 0.18 0.12
sox -q "$work/p1.wav" "$work/p2.wav" "$plimsk/sys080.wav" norm -6                                     # pass
synth "$plimsk/sys110.wav" synth 0.5 sine 880 sine 1320 fade 0.005 0.5 0.45 norm -6                   # hint: a chime
parts=()
for note in C5 E5 G5 C6; do
  synth "$work/w$note.wav" synth 0.16 pluck "$note" fade 0.003 0.16 0.08
  parts+=("$work/w$note.wav")
done
synth "$work/wend.wav" synth 0.6 pluck C6 pluck G5 fade 0.003 0.6 0.5
sox -q "${parts[@]}" "$work/wend.wav" "$plimsk/sys121.wav" norm -3                                    # a won game
parts=()
for note in G4 E4 C4; do
  synth "$work/l$note.wav" synth 0.32 triangle "$note" fade 0.01 0.32 0.2
  parts+=("$work/l$note.wav")
done
sox -q "${parts[@]}" "$plimsk/sys150.wav" lowpass 1800 norm -5                                        # a lost game
parts=()
for note in G4 C5 E5; do
  synth "$work/f$note.wav" synth 0.14 square "$note" fade 0.005 0.14 0.04
  parts+=("$work/f$note.wav")
done
synth "$work/fend.wav" synth 0.7 square G5 square C5 fade 0.005 0.7 0.5
sox -q "${parts[@]}" "$work/fend.wav" "$plimsk/sys160.wav" lowpass 2500 norm -6                       # fanfare

# --- Spoken lines in a male and a female voice (Mandarin, written in pinyin
# so that no dictionary of characters is needed). ---
declare -A lines=(
  [01]="shi2 fen1"               # 十分: a bid of 10 points
  [02]="er4 shi2 fen1"           # 二十分: a bid of 20 points
  [03]="wo3 shi4 di4 zhu3"       # 我是地主: I am the landlord
  [04]="ying4 zha4 dan4"         # 硬炸弹: hard bomb
  [05]="ruan3 zha4 dan4"         # 软炸弹: soft bomb
  [07]="huo3 jian4"              # 火箭: rocket
  [09]="you2 xi4 jie2 shu4"      # 游戏结束: the game is over
)
for line in "${!lines[@]}"; do
  espeak-ng -v cmn-latn-pinyin -s 150 -p 38 -a 180 -w "$work/male$line.raw.wav" "${lines[$line]}" 2>/dev/null
  espeak-ng -v cmn-latn-pinyin+f4 -s 155 -p 72 -a 180 -w "$work/female$line.raw.wav" "${lines[$line]}" 2>/dev/null
  for voice in male female; do
    sox -q "$work/$voice$line.raw.wav" "${fmt[@]}" "$work/$voice$line.wav" pad 0.03 0.08 norm -2
  done
  # Gender digit 0/1 from the profile; voice digit 3 (male) or 2 (female)
  # once points bidding has set it, 0 before: then the gender decides.
  for code in "${codes[@]}"; do
    for gender in 0 1; do
      for digit in 0 2 3; do
        voice=female
        if [ "$digit" = 3 ] || { [ "$digit" = 0 ] && [ "$gender" = 1 ]; }; then
          voice=male
        fi
        cp "$work/$voice$line.wav" "$plimsk/v$code$gender$digit$line.wav"
      done
    done
  done
done
