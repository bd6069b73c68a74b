#!/usr/bin/env bash
# Records what the game does, so a change that is not meant to alter behaviour
# can show that it did not:
#   scripts/behaviour.sh record DIR    plays every scenario and shot script and
#                                      keeps each trace and each shot in DIR
#   scripts/behaviour.sh compare DIR   plays them again and compares: traces
#                                      byte for byte, shots pixel for pixel
# Uses the simulator and the placeholder pack of build/ (or $TIARA_BUILD).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
mode=${1:-}
dir=${2:-}
if [ "$mode" != record ] && [ "$mode" != compare ] || [ -z "$dir" ]; then
  echo "usage: $0 record|compare DIR" >&2
  exit 1
fi
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
build=$(cd "${TIARA_BUILD:-build}" && pwd)
sim=$build/apps/tiara-sim/tiara-sim
pack=$build/assets/pack

out=$dir
[ "$mode" = compare ] && out=$(mktemp -d) && trap 'rm -rf "$out"' EXIT

scripts=(tests/scenarios/*.sim tests/scenarios/shots/*.sim tests/scenarios/long/*.sim)
for script in "${scripts[@]}"; do
  [ -f "$script" ] || continue
  name=$(echo "${script#tests/scenarios/}" | tr / -)
  name=${name%.sim}
  work=$out/$name
  rm -rf "$work" && mkdir -p "$work/writable"
  # The same relative paths every run, so the trace does not carry where it ran.
  (cd "$work" && "$sim" --assets "$pack" --writable writable --trace trace.jsonl "$root/$script" >/dev/null 2>stderr.txt) ||
    echo "exit status $? for $script" >>"$work/stderr.txt"
  rm -rf "$work/writable"
done

[ "$mode" = record ] && { echo "Recorded ${#scripts[@]} scripts in $dir"; exit 0; }

python3 - "$dir" "$out" <<'EOF'
import pathlib, subprocess, sys, zlib, struct
before, after = map(pathlib.Path, sys.argv[1:3])

def pixels(path):
    """Decoded RGBA rows of a PNG written by the simulator (8-bit RGBA, not interlaced)."""
    data = path.read_bytes()
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height = struct.unpack(">II", body[:8])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride, rows, prev = zlib.decompress(idat), width * 4, [], bytearray(width * 4)
    for y in range(height):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b, c = prev[i], (prev[i - 4] if i >= 4 else 0)
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c; pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line)); prev = line
    return width, height, rows

differences = 0
names = sorted({p.relative_to(before) for p in before.rglob("*") if p.is_file()} |
               {p.relative_to(after) for p in after.rglob("*") if p.is_file()})
for name in names:
    a, b = before / name, after / name
    if not a.exists() or not b.exists():
        print(f"only in {'the recording' if a.exists() else 'this run'}: {name}")
        differences += 1
    elif a.suffix == ".png":
        if a.read_bytes() != b.read_bytes() and pixels(a) != pixels(b):
            print(f"pictures differ: {name}")
            differences += 1
    elif a.read_bytes() != b.read_bytes():
        print(f"differs: {name}")
        diff = subprocess.run(["diff", "-u", str(a), str(b)], capture_output=True, text=True).stdout
        print("\n".join(line[:300] for line in diff.splitlines()[:40]))
        differences += 1
print(f"{len(names)} files compared, {differences} differ")
sys.exit(1 if differences else 0)
EOF
