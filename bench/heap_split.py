#!/usr/bin/env python3
"""Splits a heaptrack recording's heap into the game's own and the libraries' it calls.

Each allocation is put down to whoever asked for it: walking its call stack from
the allocating call outwards, the C and C++ runtime frames (malloc, operator
new, std::vector, ...) are skipped and the first frame in any other module
decides. The game's own heap is what the game's program and the libraries it
uses as parts of itself ask for (Bullet, stb, SQLite, spdlog, fmt, ImGui); the
GL driver (Mesa, llvmpipe, LLVM), SDL, X11 and the sound libraries are each a
group of their own, and so is the dynamic loader (libraries mapped by dlopen).
Then the recording is replayed to find each group's own peak and the whole
heap's peak.

    heaptrack -o /tmp/run build/default/app/bombtrail --frames 60 ...
    python3 bench/heap_split.py /tmp/run.zst [--top N]

With --top N it also lists the N largest call sites of the game's own heap at
its peak, each by its innermost frames in the game.
"""
import collections
import re
import subprocess
import sys

RUNTIME = re.compile(r"/(libc\.so|libstdc\+\+\.so|libgcc_s\.so|libm\.so|libheaptrack_preload\.so|linux-vdso)")
GROUPS = [
    ("GL driver", re.compile(r"/(dri/|libLLVM|libGL|libEGL|libglapi|libgbm|libdrm|libepoxy|libexpat|libz\.so"
                             r"|libzstd|libelf|libsensors|libxml2|libedit|libtinfo|libffi)")),
    ("SDL", re.compile(r"/libSDL2")),
    ("X11 and Wayland", re.compile(r"/(libX|libxcb|libxkb|libwayland|libdecor)")),
    ("sound", re.compile(r"/(libasound|libpulse|libsamplerate|libsndfile|libdbus|libsystemd)")),
    ("dynamic loader", re.compile(r"/ld-linux")),
    ("unnamed code", None),
]
GAME = "game's own"


def read(path):
    opener = ["zstdcat", path] if path.endswith(".zst") else ["zcat", path] if path.endswith(".gz") else ["cat", path]
    with subprocess.Popen(opener, stdout=subprocess.PIPE, text=True, errors="replace") as p:
        yield from p.stdout


def group_of_module(name):
    if not name:
        return "unnamed code"
    if RUNTIME.search(name):
        return None
    for group, pattern in GROUPS:
        if pattern and pattern.search(name):
            return group
    return GAME


def main():
    args = sys.argv[1:]
    top = 0
    if len(args) == 3 and args[1] == "--top":
        top = int(args[2])
        args = args[:1]
    if len(args) != 1:
        sys.exit(__doc__)
    path = args[0]
    strings = [""]
    ip_group = [None]        # 1-based, as the recording counts
    trace_ip = [0]
    trace_parent = [0]
    trace_group = [GAME]
    alloc_size, alloc_group = [], []
    now = collections.Counter()
    peak = collections.Counter()
    total = best_total = 0
    at_total_peak = collections.Counter()
    ip_name = [""]
    event = 0
    game_peak_event = 0
    for line in read(path):
        kind = line[:1]
        if kind == "s":
            strings.append(line.rstrip("\n").split(" ", 2)[2] if line.count(" ") >= 2 else "")
        elif kind == "i":
            parts = line.split()
            ip_group.append(group_of_module(strings[int(parts[2], 16)]))
            module = strings[int(parts[2], 16)].rsplit("/", 1)[-1]
            ip_name.append(strings[int(parts[3], 16)] if len(parts) > 3 else f"{parts[1]} in {module}")
        elif kind == "t":
            ip, parent = (int(x, 16) for x in line.split()[1:3])
            trace_ip.append(ip)
            trace_parent.append(parent)
            # The innermost frame outside the runtimes decides; a stack of runtime frames only is the game's.
            own = ip_group[ip]
            trace_group.append(own if own is not None else trace_group[parent] if parent else GAME)
        elif kind == "a":
            size, trace = (int(x, 16) for x in line.split()[1:3])
            alloc_size.append(size)
            alloc_group.append(trace_group[trace])
        elif kind in "+-":
            index = int(line.split()[1], 16)
            size = alloc_size[index] if kind == "+" else -alloc_size[index]
            group = alloc_group[index]
            now[group] += size
            total += size
            event += 1
            if now[group] > peak[group]:
                peak[group] = now[group]
                if group == GAME:
                    game_peak_event = event
            if total > best_total:
                best_total = total
                at_total_peak = now.copy()
    mb = 1 / (1024 * 1024)
    print(f"{'group':<18} {'own peak':>10} {'at the heap peak':>17}")
    for group in [GAME] + [g for g, _ in GROUPS]:
        print(f"{group:<18} {peak[group] * mb:8.1f} MB {at_total_peak[group] * mb:14.1f} MB")
    print(f"{'whole heap':<18} {best_total * mb:8.1f} MB")
    if top:
        print_top(path, top, game_peak_event, alloc_size, alloc_group, ip_group, ip_name, trace_ip, trace_parent)


def game_frames(trace, ip_group, ip_name, trace_ip, trace_parent, depth=4):
    names = []
    while trace and len(names) < depth:
        ip = trace_ip[trace]
        if ip_group[ip] == GAME:
            names.append(ip_name[ip][:90])
        trace = trace_parent[trace]
    return " < ".join(names)


def print_top(path, top, stop, alloc_size, alloc_group, ip_group, ip_name, trace_ip, trace_parent):
    live = collections.Counter()
    traces = []
    event = 0
    for line in read(path):
        kind = line[:1]
        if kind == "a":
            traces.append(int(line.split()[2], 16))
        elif kind in "+-":
            index = int(line.split()[1], 16)
            event += 1
            if alloc_group[index] == GAME:
                live[index] += 1 if kind == "+" else -1
            if event >= stop:
                break
    by_site = collections.Counter()
    for index, count in live.items():
        site = game_frames(traces[index], ip_group, ip_name, trace_ip, trace_parent)
        by_site[site] += count * alloc_size[index]
    for site, size in by_site.most_common(top):
        print(f"{size / 1048576:7.2f} MB  {site}")


if __name__ == "__main__":
    main()
