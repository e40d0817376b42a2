#!/bin/bash
# The test variant's LV2 bundle in jalv on a private dummy JACK server, with
# the transport rolled by jack_transport. jalv tells the plug-in the transport
# only when it changes (start, stop, relocation, tempo), so the MIDI clock has
# to run on by itself between changes. The variant's emulated instrument
# answers every clock tick with a note-on on channel 16, key 127, velocity 1
# (a continue with velocity 3, a stop with 4) in the plug-in's MIDI output,
# which jack_midi_dump records. The ticks must come at 24 per beat.
#
# Usage: jalv_clock_test.sh <LV2 bundle folder> <plug-in URI> [seconds] [bpm]
# JALV_PRELOAD: a library for jalv to load first (a sanitizer's runtime).
set -u

bundle=$(cd "$1" && pwd) || exit 1
uri=$2
seconds=${3:-10}
bpm=${4:-150}
rate=48000
period=512
# The bound of every wait for something that will happen: it only stops a
# hang, as the test programs' hangLimitMilliseconds does, so that a loaded
# machine is never failed for being slow.
hangLimit=60

for tool in jackd jalv jack_transport jack_midi_dump jack_connect jack_wait jack_lsp jack_showtime; do
    if ! command -v "$tool" > /dev/null; then
        echo "FAIL: $tool is missing (Debian packages jalv and jackd2)"
        exit 1
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tamro-jalv-clock.XXXXXX")
server="tamro-clock-$$"
export XDG_CONFIG_HOME="$work/config"
export JACK_DEFAULT_SERVER="$server"
export JACK_NO_START_SERVER=1
export JACK_NO_AUDIO_RESERVATION=1
export LV2_PATH
LV2_PATH=$(dirname "$bundle")
mkdir -p "$XDG_CONFIG_HOME"

pids=()

stopAll()
{
    exec 3>&- 2> /dev/null
    local i pid tries

    # Newest first: the clients, then the server they run on.
    for ((i = ${#pids[@]} - 1; i >= 0; --i)); do
        pid=${pids[i]}
        kill -TERM "$pid" 2> /dev/null
        for ((tries = 0; tries < 50; ++tries)); do
            kill -0 "$pid" 2> /dev/null || break
            sleep 0.1
        done
        kill -KILL "$pid" 2> /dev/null
        wait "$pid" 2> /dev/null
    done

    pids=()
}

cleanup()
{
    stopAll
    [ -n "${KEEP_WORK:-}" ] || rm -rf "$work"
}

fail()
{
    echo "FAIL: $*"
    for log in "$work"/*.log; do
        echo "--- $(basename "$log")"
        tail -n 20 "$log"
    done
    exit 1
}

# A port to appear, while the process that makes it runs.
waitForPort()
{
    local end=$((SECONDS + hangLimit))
    while ((SECONDS < end)); do
        timeout -k 2 5 jack_lsp 2> /dev/null | grep -qx "$1" && return 0
        kill -0 "$2" 2> /dev/null || return 1
        sleep 0.1
    done
    return 1
}

# The plug-in's output to the dump. A request the server turned down, busy,
# is made again.
connectTheDump()
{
    local end=$((SECONDS + hangLimit))
    while ((SECONDS < end)); do
        timeout -k 2 $hangLimit jack_connect tamro:out tamro-dump:input 2> /dev/null && return 0
        timeout -k 2 5 jack_lsp -c tamro:out 2> /dev/null | grep -qx "   tamro-dump:input" && return 0
        sleep 0.1
    done
    return 1
}

# The instrument's answer to the clock's stop to reach the dump: it comes
# after the answers to every tick before the stop, and the transport has
# stopped once the plug-in has seen it.
waitForStopAnswer()
{
    local end=$((SECONDS + hangLimit))
    while ((SECONDS < end)); do
        grep -qi '^ *[0-9]*: 9f 7f 04' "$work/dump.log" && return 0
        sleep 0.1
    done
    return 1
}

trap cleanup EXIT
trap 'exit 1' INT TERM

# The whole run is bounded whatever hangs: every client call has a time
# limit, and past the run's limit (two hang limits beyond its playing time,
# within ctest's limit for the test) the watchdog stops the script and, should
# it not end, what the script started. Stopped early, it takes its sleep along.
(
    trap 'kill $nap 2> /dev/null; exit 0' TERM
    sleep $((seconds + 2 * hangLimit)) &
    nap=$!
    wait $nap
    echo "FAIL: timed out"
    kill -TERM $$
    sleep 15 &
    nap=$!
    wait $nap
    for pid in $(ps -o pid= --ppid $$); do
        [ "$pid" != "$BASHPID" ] && kill -KILL "$pid" 2> /dev/null
    done
    kill -KILL $$ 2> /dev/null
) &
pids+=($!)

# The server waits for a client that is slow to answer as long as any wait
# here, not half a second (its default): on a loaded machine it dropped the
# plug-in's or the dump's cycles, and refused a connection or a client that
# took longer.
jackd --no-realtime -t $((hangLimit * 1000)) -n "$server" -d dummy -r $rate -p $period > "$work/jackd.log" 2>&1 &
pids+=($!)
timeout -k 2 $((hangLimit + 5)) jack_wait -s "$server" -w -t $hangLimit > /dev/null 2>&1 || fail "the JACK server did not start"

# jalv's console reads commands from its input: a pipe held open until the end.
# jalv is a host we do not control: it leaves allocations of the system's
# lilv and serd at its exit, and it creates and restores our processor from
# inside that lilv, so a suppression of its leaks would hide ours. It runs
# without leak detection (AddressSanitizer's other checks stay on); the host
# test program, which loads the same plug-in through JUCE's LV2 hosting
# classes, checks our code for leaks.
mkfifo "$work/jalv.in"
LD_PRELOAD="${JALV_PRELOAD:-}" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    jalv -x -n tamro "$uri" < "$work/jalv.in" > "$work/jalv.log" 2>&1 &
pids+=($!)
exec 3> "$work/jalv.in"
waitForPort "tamro:out" $! || fail "jalv did not load the plug-in"

jack_midi_dump -a tamro-dump > "$work/dump.log" 2> "$work/dump-errors.log" &
pids+=($!)
waitForPort "tamro-dump:input" $! || fail "jack_midi_dump did not start"
connectTheDump || fail "jack_connect failed"

# jack_transport takes the timebase, so that jalv also sends the tempo.
mkfifo "$work/transport.in"
jack_transport < "$work/transport.in" > "$work/transport.log" 2>&1 &
pids+=($!)
exec 4> "$work/transport.in"
echo "master" >&4
echo "tempo $bpm" >&4
echo "locate 0" >&4
sleep 2 # the plug-in's start-up

echo "play" >&4
sleep "$seconds"
echo "stop" >&4
waitForStopAnswer || fail "the instrument's answer to the stop did not come"

# The frame the transport stopped at is the number of frames it rolled.
# jack_showtime prints the transport's state over and over until it is
# stopped: its first line is read, then it goes.
frame=""
line=""
exec 5< <(exec timeout -k 2 $hangLimit jack_showtime 2> /dev/null)
showtime=$!
IFS= read -r -t $hangLimit -u 5 line
kill -TERM "$showtime" 2> /dev/null
exec 5<&-
[[ $line =~ frame\ =\ *([0-9]+) ]] && frame=${BASH_REMATCH[1]}
echo "quit" >&4
exec 4>&-
stopAll

[ -n "$frame" ] && [ "$frame" -gt 0 ] || fail "could not read the transport's frame"
if grep -qE "runtime error|Sanitizer" "$work/jalv.log"; then
    grep -A 30 -E "runtime error|Sanitizer" "$work/jalv.log" | head -n 60
    fail "a sanitizer reported an error in jalv"
fi

ticks=$(grep -ci '^ *[0-9]*: 9f 7f 01' "$work/dump.log")
continues=$(grep -ci '^ *[0-9]*: 9f 7f 03' "$work/dump.log")
stops=$(grep -ci '^ *[0-9]*: 9f 7f 04' "$work/dump.log")

awk -v ticks="$ticks" -v frame="$frame" -v rate=$rate -v bpm="$bpm" -v continues="$continues" -v stops="$stops" 'BEGIN {
    beats = frame / rate * bpm / 60
    perBeat = ticks / beats
    printf "rolled %.3f s (%.2f beats at %g bpm): %d clock ticks, %.2f per beat; %d continue, %d stop\n", frame / rate, beats, bpm, ticks, perBeat, continues, stops
    exit (perBeat >= 23 && perBeat <= 25) ? 0 : 1
}' || fail "the clock did not run at 24 ticks per beat"

echo "PASS"
