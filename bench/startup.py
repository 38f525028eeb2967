#!/usr/bin/env python3
"""The start-up and the end of the real movra program with libraries of 1,000 and
100,000 movies, under Xvfb with a session bus of its own:

- start: seconds from exec until the main window is mapped, and until a screen grab
  shows rows painted in its library outline (WindowProbe);
- peak memory of the process (VmHWM) after the start;
- stop: seconds from SIGTERM until the process ended, with the library index
  written again.

Each size runs three times; LibraryIndexBench's load and save of the same sizes
(loading with the refresh, in one process without windows) can be printed beside
them. The library folders are written here with plistlib: groups of movies (their
files exist), smart playlists (two of them subdivided), a static playlist, 1 % of
the movies in the Temporary storage and a remembered selection.

    bench/startup.py [--build build] [--sizes 1000,100000] [--runs 3] [--index-bench]
"""

import argparse
import os
import plistlib
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

GROUPS = 100


def movie(folder, number):
    path = os.path.join(folder, "Movies", "Group %d" % (number % GROUPS), "Movie %d.mov" % number)
    return {
        "Path": path,
        "User Settings": {
            "Unique ID": "MOVIE-%d" % number,
            "Name": "Movie %d" % number,
            "Rating": number % 6,
            "Counter": number % 9,
            "Duration": 60.0 + number % 3600,
            "Tags": {"genre": {"Tag": "Genre", "Value": "Comedy" if number % 3 == 0 else "Drama"}},
        },
    }


def smart(name, criteria):
    return {"Type": "Container", "Name": name, "Unique ID": "SMART-" + name, "Smart": True, "Criteria": criteria,
            "Children": []}


def write_library(home, size):
    """Writes the settings and the library folder; answers the index path."""
    folder = os.path.join(home, "Videos", "Movra")
    settings_folder = os.path.join(folder, "Movra.library")
    os.makedirs(settings_folder)
    temporary_count = max(1, size // 100)
    groups = [{"Type": "Container", "Name": "Group %d" % g, "Unique ID": "GROUP-%d" % g, "Children": []}
              for g in range(GROUPS)]
    temporary = []
    for number in range(size):
        record = movie(folder, number)
        os.makedirs(os.path.dirname(record["Path"]), exist_ok=True)
        open(record["Path"], "wb").close()
        (temporary if number < temporary_count else groups[number % GROUPS]["Children"]).append(record)
    every = {"Rating": {"Enabled": True, "Action": 2, "Value": 100}}
    playlists = [
        smart("By Letter", dict(every, **{"Subdivide By First Letter": True})),
        smart("By Genre", dict(every, **{"Subdivider Tag": "Genre"})),
        smart("Rated", {"Rating": {"Enabled": True, "Action": 3, "Value": 3}}),
        smart("Short", {"Time": {"Enabled": True, "Action": 4, "Value": 10, "Unit": 1}}),
        {"Type": "Container", "Name": "Picks", "Unique ID": "PICKS",
         "Static Proxies": ["MOVIE-%d" % n for n in range(temporary_count, min(size, temporary_count + 50))],
         "Children": []},
    ]
    movies_section = {"Type": "Container", "Name": "Movies", "Unique ID": "SECTION-MOVIES",
                      "Library Section": "Movies", "Children": groups}
    index = [
        {"Type": "Container", "Name": "Library", "Unique ID": "STORAGE-LIBRARY", "Top Level": "Library",
         "Children": [movies_section]},
        {"Type": "Container", "Name": "Temporary", "Unique ID": "STORAGE-TEMPORARY", "Top Level": "Temporary",
         "Children": temporary},
        {"Type": "Container", "Name": "Smart Groups", "Unique ID": "STORAGE-SMART", "Top Level": "Smart Groups",
         "Children": playlists},
    ]
    index_path = os.path.join(settings_folder, "Movra.libraryindex")
    with open(index_path, "wb") as file:
        plistlib.dump(index, file, fmt=plistlib.FMT_BINARY)
    return folder, index_path


def write_settings(home, folder):
    config = os.path.join(home, ".config")
    os.makedirs(config, exist_ok=True)
    with open(os.path.join(config, "com.orbitfold.Movra.plist"), "wb") as file:
        plistlib.dump({"Library Path": folder, "Library Selection": "GROUP-7",
                       "Do Not Forget Playlist On Quit": True}, file, fmt=plistlib.FMT_BINARY)


def start_xvfb():
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1440x900x24", "-nolisten", "tcp"],
                            pass_fds=[write], stderr=subprocess.DEVNULL)
    os.close(write)
    display = b""
    while not display.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            raise RuntimeError("Xvfb did not start")
        display += chunk
    os.close(read)
    return xvfb, ":" + display.decode().strip()


def start_bus(environment):
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"], stdout=subprocess.PIPE,
                           env=environment)
    return bus, bus.stdout.readline().decode().strip()


def peak_megabytes(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


def run_once(build, home, index_path, environment):
    probe = subprocess.Popen([os.path.join(build, "bin", "WindowProbe"), "Movra", "600"], stdout=subprocess.PIPE,
                             env=environment, text=True)
    started = time.monotonic()
    log = open(os.path.join(home, "movra.log"), "w")
    movra = subprocess.Popen([os.path.join(build, "bin", "movra")], env=environment, stderr=log)
    output, _ = probe.communicate(timeout=700)
    times = dict((name, float(value)) for name, value in re.findall(r"(\w+) ([0-9.]+)", output))
    if "painted" not in times:
        movra.kill()
        raise RuntimeError("the window did not show its outline")
    time.sleep(0.5)
    peak = peak_megabytes(movra.pid)
    before = os.stat(index_path).st_mtime_ns
    stopping = time.monotonic()
    movra.send_signal(signal.SIGTERM)
    status = movra.wait(timeout=600)
    stopped = time.monotonic()
    written = os.stat(index_path).st_mtime_ns > before
    log.close()
    if not written:
        with open(log.name) as lines:
            sys.stderr.write("".join(line for line in lines if line.startswith("cannot")))
    return {"mapped": times["mapped"] - started, "painted": times["painted"] - started, "peak": peak,
            "stop": stopped - stopping, "status": status, "written": written}


def index_bench(build, sizes):
    filters = "|".join("BM_LoadAndSaveLibrary/%d/" % size for size in sizes)
    result = subprocess.run([os.path.join(build, "bin", "LibraryIndexBench"), "--benchmark_filter=" + filters],
                            capture_output=True, text=True, env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    return [line for line in result.stdout.splitlines() if line.startswith("BM_")]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build"))
    parser.add_argument("--sizes", default="1000,100000")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--index-bench", action="store_true", help="also run LibraryIndexBench for the sizes")
    arguments = parser.parse_args()
    build = os.path.abspath(arguments.build)
    sizes = [int(size) for size in arguments.sizes.split(",")]
    xvfb, display = start_xvfb()
    try:
        print("%8s %4s %10s %11s %9s %8s %7s %6s" % ("movies", "run", "mapped s", "painted s", "peak MB", "stop s",
                                                     "status", "saved"))
        for size in sizes:
            root = tempfile.mkdtemp(prefix="movra-startup-")
            try:
                home = os.path.join(root, "home")
                folder, index_path = write_library(home, size)
                for run in range(1, arguments.runs + 1):
                    write_settings(home, folder)
                    environment = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                                       XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                                       XDG_CACHE_HOME=os.path.join(home, ".cache"),
                                       XDG_RUNTIME_DIR=os.path.join(root, "run"), DISPLAY=display,
                                       QT_QPA_PLATFORM="xcb")
                    os.makedirs(environment["XDG_RUNTIME_DIR"], mode=0o700, exist_ok=True)
                    bus, address = start_bus(environment)
                    environment["DBUS_SESSION_BUS_ADDRESS"] = address
                    try:
                        result = run_once(build, home, index_path, environment)
                    finally:
                        bus.terminate()
                        bus.wait()
                    print("%8d %4d %10.2f %11.2f %9.0f %8.2f %7d %6s" % (
                        size, run, result["mapped"], result["painted"], result["peak"], result["stop"],
                        result["status"], "yes" if result["written"] else "NO"))
                    sys.stdout.flush()
            finally:
                shutil.rmtree(root, ignore_errors=True)
        if arguments.index_bench:
            print("\nLibraryIndexBench (load with the refresh, save; one process, no windows):")
            for line in index_bench(build, sizes):
                print("  " + line)
    finally:
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    main()
