#!/usr/bin/env bash
# Writes the model that reading is measured on: QUESTIONS questions (1,000 by
# default) of 32,767 empty answers each, as OUT.rkb (65 MB) and, through
# infero-cli to-text, as OUT.txt (513 MB).
#   bench/many_answers.sh OUT [QUESTIONS] [INFERO_CLI]
set -euo pipefail
out=$1
questions=${2:-1000}
cli=${3:-build-bench/infero-cli}

# A little-endian 16-bit number as bytes.
u16() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8)))"; }

{
  printf 'DXAQINFERO'
  u16 7; printf 'context'
  u16 0                      # decisions
  u16 "$questions"
  question=$( (u16 0; u16 1; printf 'Q'; u16 0; u16 32767) | od -An -tx1 | tr -d ' \n')
  for ((q = 0; q < questions; q++)); do
    printf "$(sed 's/../\\x&/g' <<< "$question")"
    head -c 65534 /dev/zero  # 32,767 empty answers: a length of 0 each
  done
  u16 0                      # rules
} > "$out.rkb"
"$cli" to-text "$out.rkb" > "$out.txt"
