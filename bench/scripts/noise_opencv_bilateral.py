#!/usr/bin/python3
"""Times OpenCV's bilateral filter (d = 7) on binary PPM pictures: the yardstick for auto noise
reduction. Usage: noise_opencv_bilateral.py [--once] picture.ppm... ; prints the best and the
median of several runs per picture (wall clock and processor time of all threads), with the
threads OpenCV uses; with --once, only the median wall time of three runs in milliseconds."""
import statistics
import sys
import time

import cv2


def main() -> int:
    paths = sys.argv[1:]
    once = bool(paths) and paths[0] == "--once"
    if once:
        paths = paths[1:]
    if not paths:
        print(__doc__, file=sys.stderr)
        return 2
    for path in paths:
        picture = cv2.imread(path, cv2.IMREAD_COLOR)
        if picture is None:
            print(f"cannot read {path}", file=sys.stderr)
            return 1
        # sigmaColor 25 levels, sigmaSpace 2 pixels: a 7 x 7 window like ours.
        cv2.bilateralFilter(picture, 7, 25, 2)
        times = []
        cpu_times = []
        for _ in range(3 if once else 5):
            start = time.perf_counter()
            cpu_start = time.process_time()
            cv2.bilateralFilter(picture, 7, 25, 2)
            cpu_times.append(time.process_time() - cpu_start)
            times.append(time.perf_counter() - start)
        if once:
            print(f"{statistics.median(times) * 1000:.1f}")
            continue
        height, width = picture.shape[:2]
        print(f"opencv bilateralFilter d=7 {width}x{height} threads={cv2.getNumThreads()}: "
              f"wall best {min(times) * 1000:.0f} ms, median {statistics.median(times) * 1000:.0f} ms; "
              f"cpu (all threads) median {statistics.median(cpu_times) * 1000:.0f} ms")
    return 0


if __name__ == "__main__":
    sys.exit(main())
