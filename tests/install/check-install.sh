#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks the layout a Linux system expects:
# the program in bin/, its sounds, movies and help pages in share/tallorn/, the desktop
# entry, icon and MIME type under share/, the audio module in lib/tallorn/; then that the installed program finds all of its
# data (tests_install, through the executable-folder seam), and that it starts and is
# still running two seconds later. Needs neither root nor the network.
#     check-install.sh <cmake> <build folder> <tests_install> <bindir> <datadir> <libdir>
set -euo pipefail
cmake=$1 build=$2 probe=$3 bindir=$4 datadir=$5 libdir=$6

prefix=$(mktemp -d)
# cmake --install writes its manifest into the build folder: keep the one found there.
manifest=$build/install_manifest.txt
kept=
if [[ -f $manifest ]]; then
  kept=$(mktemp)
  cp "$manifest" "$kept"
fi
pid=
finish() {
  if [[ -n $pid ]]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  if [[ -n $kept ]]; then mv "$kept" "$manifest"; else rm -f "$manifest"; fi
  rm -rf "$prefix"
}
trap finish EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

echo "== installing into $prefix"
"$cmake" --install "$build" --prefix "$prefix" >/dev/null

echo "== the files in place"
program=$prefix/$bindir/tallorn
data=$prefix/$datadir/tallorn
[[ -x $program && -f $program ]] || fail "no program at $bindir/tallorn"
for f in Build1w.wav Build2w.wav Payoutw.wav bird1.wav bird2.wav bird3.wav boom.wav \
         mHeads.mov mTails.mov help/index.html help/Tutorial.html; do
  [[ -s $data/$f ]] || fail "no $datadir/tallorn/$f"
done
for f in applications/tallorn.desktop mime/packages/tallorn.xml icons/hicolor/scalable/apps/tallorn.svg; do
  [[ -s $prefix/$datadir/$f ]] || fail "no $datadir/$f"
done
[[ -s $prefix/$libdir/tallorn/tallorn_audio.so ]] || fail "no $libdir/tallorn/tallorn_audio.so"
[[ ! -e $prefix/Resources ]] || fail "a Resources folder under the prefix, as the old layout had"
(cd "$prefix" && find . -type f | sort)

echo "== the installed program finds its data"
TALLORN_INSTALLED_PROGRAM_FOLDER=$prefix/$bindir TALLORN_INSTALLED_DATA_FOLDER=$data \
  TALLORN_INSTALLED_AUDIO_MODULE=$prefix/$libdir/tallorn/tallorn_audio.so "$probe" \
  || fail "the installed program does not find all of its data"

echo "== the installed program starts"
home=$prefix/home
mkdir -p "$home"
HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache \
  QT_QPA_PLATFORM=offscreen TALLORN_NO_AUDIO=1 "$program" >"$prefix/program.out" 2>&1 &
pid=$!
sleep 2
# A program that has ended stays a zombie until waited for, so read its state, not only its id.
state=$(sed 's/.*) //' "/proc/$pid/stat" 2>/dev/null | cut -d' ' -f1 || true)
if [[ -z $state || $state == Z || $state == X ]]; then
  wait "$pid" && status=0 || status=$?
  pid=
  cat "$prefix/program.out" >&2
  fail "the installed program ended within 2 s (status $status)"
fi
echo "running after 2 s (pid $pid, state $state); ending it"
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=
echo "== installed layout OK"
