#!/usr/bin/env bash
# Feeds damaged pictures to the command-line tool and counts what went wrong. The samples of
# every readable format (fuzz/corpus/read_picture/<format>/) are mutated COUNT times each
# (default 40) with a fixed seed: bytes flipped, the file cut short, bytes inserted, a part
# repeated. Every mutant goes through `orvantix-cli info` and `convert` to PNG with 5 s of time
# and 2 GB of address space; a few per format also run under valgrind for leaks and bad
# memory accesses. Then the metadata: the hostile pictures of scripts/make_hostile_metadata.py
# at full size (XMP of many properties, namespaces, nesting or a 30 MB value in PNG, TIFF, PSD
# and JPEG, profiles repeating a large CLUT or a matrix, a 10 MB LUT, looping EXIF, IPTC over
# many segments) and COUNT mutants of each metadata seed (fuzz/corpus/metadata/) go through
# `info` and `convert` to their own type with 1 s of processor time each. Prints the runs,
# then the crashes (signals), hangs (timeouts, or more than the processor time), out-of-memory
# ends and leaks found; all four should be 0. Exits 1 when any is not.
# ORVANTIX_BUILD names the build folder (default build); SWEEP_SEED changes the mutants;
# SWEEP_LEAK_CHECKS the mutants per format run under valgrind (default 2, 0 for none).
# Files that went wrong are kept in the printed folder.
set -euo pipefail
cd "$(dirname "$0")/.."
exec python3 - "${1:-40}" <<'PYTHON'
import os, random, resource, shutil, signal, subprocess, sys, tempfile

count = int(sys.argv[1])
seed = int(os.environ.get("SWEEP_SEED", "1"))
leak_checks = int(os.environ.get("SWEEP_LEAK_CHECKS", "2"))
cli = os.path.join(os.environ.get("ORVANTIX_BUILD", "build"), "bin", "orvantix-cli")
samples_root = "fuzz/corpus/read_picture"
time_limit = 5
memory_limit = 2 << 30
if not os.access(cli, os.X_OK):
    sys.exit(f"{cli} is missing: build orvantix-cli first (or set ORVANTIX_BUILD)")

def mutate(data, rng):
    data = bytearray(data)
    kind = rng.randrange(4)
    if kind == 0 and data:  # flip bits in 1 to 8 bytes
        for _ in range(rng.randint(1, 8)):
            data[rng.randrange(len(data))] ^= 1 << rng.randrange(8)
    elif kind == 1 and len(data) > 1:  # cut short
        del data[rng.randrange(1, len(data)):]
    elif kind == 2:  # insert 1 to 64 random bytes (sometimes 0xFF, sometimes large values)
        at = rng.randrange(len(data) + 1)
        filler = rng.choice([lambda: rng.randrange(256), lambda: 0xFF, lambda: 0x7F])
        data[at:at] = bytes(filler() for _ in range(rng.randint(1, 64)))
    else:  # repeat a part of the file in place
        start = rng.randrange(len(data)) if data else 0
        end = min(len(data), start + rng.randint(1, 256))
        data[end:end] = data[start:end] * rng.randint(1, 16)
    return bytes(data)

def limit_memory():
    resource.setrlimit(resource.RLIMIT_AS, (memory_limit, memory_limit))

# Metadata has a second of processor time (the clock on the wall also counts the other work
# sharing the machine); past it the process gets SIGXCPU.
metadata_cpu_seconds = 1

def limit_memory_and_processor():
    limit_memory()
    resource.setrlimit(resource.RLIMIT_CPU, (metadata_cpu_seconds, metadata_cpu_seconds + 1))

def run(command, limited=True, timeout=time_limit, preexec=None):
    try:
        done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                              preexec_fn=preexec or (limit_memory if limited else None), timeout=timeout)
        return done.returncode, done.stderr.decode(errors="replace")
    except subprocess.TimeoutExpired:
        return None, ""

# A clean refusal (any exit status) is fine; an end by a signal is not. Killed outright, or
# aborted by an allocation failure nothing caught, counts as out of memory.
def verdict(status, errors):
    if status is None or status == -signal.SIGXCPU:
        return "hang"
    if status >= 0:
        return None
    return "out of memory" if status == -9 or "bad_alloc" in errors else "crash"

kept = tempfile.mkdtemp(prefix="orvantix-sweep-")
work = tempfile.mkdtemp(prefix="orvantix-sweep-work-")
counts = {"runs": 0, "crash": 0, "hang": 0, "out of memory": 0, "leak": 0, "leak checks": 0}
valgrind = shutil.which("valgrind")
for format_name in sorted(os.listdir(samples_root)):
    folder = os.path.join(samples_root, format_name)
    samples = sorted(os.path.join(folder, name) for name in os.listdir(folder))
    rng = random.Random(f"{seed}-{format_name}")
    for index in range(count):
        sample = samples[index % len(samples)]
        with open(sample, "rb") as source:
            mutant = mutate(source.read(), rng)
        path = os.path.join(work, f"{format_name}-{index}")
        with open(path, "wb") as out:
            out.write(mutant)
        output = os.path.join(work, "out.png")
        commands = [[cli, "info", path], [cli, "convert", path, output]]
        found = []
        for command in commands:
            counts["runs"] += 1
            problem = verdict(*run(command))
            if problem:
                counts[problem] += 1
                found.append(f"{problem} in {command[1]}")
        if valgrind and index < leak_checks:
            for command in commands:
                counts["leak checks"] += 1
                status, errors = run([valgrind, "-q", "--leak-check=full", "--errors-for-leak-kinds=definite",
                                      "--error-exitcode=99"] + command, limited=False, timeout=120)
                if status == 99 or status is None or (status is not None and status < 0):
                    counts["leak"] += 1
                    found.append(f"valgrind error in {command[1]}")
        if found:
            kept_path = os.path.join(kept, os.path.basename(path))
            shutil.copyfile(path, kept_path)
            print(f"{kept_path}: {', '.join(found)}")
        if os.path.exists(output):
            os.remove(output)

# The metadata: every hostile picture at full size once, and COUNT mutants of each seed.
hostile = os.path.join(work, "hostile")
subprocess.run([sys.executable, "scripts/make_hostile_metadata.py", hostile], check=True)
metadata_inputs = [(os.path.join(hostile, name), None) for name in sorted(os.listdir(hostile))]
seeds_root = "fuzz/corpus/metadata"
rng = random.Random(f"{seed}-metadata")
for name in sorted(os.listdir(seeds_root)):
    metadata_inputs += [(os.path.join(seeds_root, name), index) for index in range(count)]
for source, index in metadata_inputs:
    name = os.path.basename(source)
    path = source
    if index is not None:
        with open(source, "rb") as original:
            mutant = mutate(original.read(), rng)
        path = os.path.join(work, f"metadata-{index}-{name}")
        with open(path, "wb") as out:
            out.write(mutant)
    output = os.path.join(work, "out" + os.path.splitext(name)[1])
    found = []
    for command in ([cli, "info", path], [cli, "convert", path, output]):
        counts["runs"] += 1
        problem = verdict(*run(command, preexec=limit_memory_and_processor))
        if problem:
            counts[problem] += 1
            found.append(f"{problem} in {command[1]}")
    if found:
        kept_path = os.path.join(kept, os.path.basename(path))
        shutil.copyfile(path, kept_path)
        print(f"{kept_path}: {', '.join(found)}")
    if index is not None:
        os.remove(path)
    if os.path.exists(output):
        os.remove(output)
shutil.rmtree(work)
print(f"runs {counts['runs']} (+{counts['leak checks']} under valgrind), "
      f"crashes {counts['crash']}, hangs {counts['hang']}, out of memory {counts['out of memory']}, "
      f"leaks {counts['leak']}")
if not any(counts[k] for k in ("crash", "hang", "out of memory", "leak")):
    os.rmdir(kept)
    sys.exit(0)
print(f"files kept in {kept}")
sys.exit(1)
PYTHON
