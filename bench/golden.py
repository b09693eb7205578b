#!/usr/bin/env python3
"""Records what a vorn binary does over a wide set of runs, so that a
refactor or a speed change can be shown to leave every byte alone.

    bench/golden.py record VORN MANIFEST [--jobs N] [--extra 'WORDS'] [--append 'WORDS']
    bench/golden.py compare OLD NEW [--ignore-failed-output] [--stderr]

A manifest holds one line a run: the input, the option words, the exit
status, and digests of standard output, of the file written and of
standard error. compare leaves standard error out unless --stderr is
given, since warnings and explanations there may change on purpose.
The inputs are the shipped examples, the fuzz corpora, a few small files
made here for the cases generated data rarely hits, and generated files
of 10k dots with comments, assignments, comma forms and cluster breaks.
The option sets cover every option alone and a deterministic sample of
combinations, conflicting ones included (their messages count too), for
the three scene text targets and for glb.
--append adds words to every run without changing its name in the
manifest, so that runs with and without them compare line by line (for
example --append 'j 1' against --append 'j 8', with VORN_CHUNK_BYTES set
small so that even small inputs are cut into many chunks).
"""
import argparse
import concurrent.futures
import hashlib
import os
import random
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

SMALL = {
    "equal_radii.vrn": "0 0 0 1\n1 0 0 1\n2 1 0 1\n2 2 2 1\n",
    "enclosed.vrn": "0 0 0 3\n0.5 0 0 0.2\n4 0 0 1\n4 0.1 0 2\n",
    "common_axes.vrn": "1 2 3 0.5\n4 2 3 0.5\n7 2 3 0.5\n\n9 2 3 0.5\n10 2 3 0.5\n",
    "one_dot.vrn": "1 2 3 4\n",
    "lone_cluster_dot.vrn": "0 0 0 1\n1 1 1 1\n\n5 5 5 1\n\n7 7 7 1\n8 8 8 2\n",
    "counter.vrn": "C = 0\nC = C + 1\nC, 0, 0, 1\nC = C + 1\nC, 1, 0, 1\n\nC, 5, 0, 1\nC = C + 1\nC, 6, 0, 0.5\n",
    "counter_fail.vrn": "C = 0\n0 0 0 1\nC = C + 1\n1 0 0 1\n10 / (2 - C), 0, 0, 1\n2 2 2 1\n",
    "degenerate.vrn": "0 0 0 1\n1 1 1 1\n1 1 1 2\n",
    "bad_line.vrn": "0 0 0 1\n1 1 1\n2 2 2 1\n",
    "bad_radius.vrn": "0 0 0 1\n1 1 1 -1\n",
    "bad_expr.vrn": "A = (1 + \n0 0 0 1\n",
    "crlf.vrn": "; crlf\r\n0 0 0 1\r\n1 0 0 1.5\r\n\r\n3 3 3 1\r\n4 4 4 1\r\n",
    "tiny_huge.vrn": "0.0000001 0 0 0.0000002\n0.0000004 0 0 0.0000001\n\n1e300 0 0 1e299\n2e300 0 0 1e299\n",
    "near_ties.vrn": "".join(
        "%d.%03d %d.%03d 0.%03d 0.%03d\n" % (i, (i * 37) % 1000, i % 7, (i * 91) % 1000, (i * 13) % 1000, 100 + (i * 7) % 400)
        for i in range(400)
    ),
    "empty.vrn": "",
    "comments_only.vrn": "; nothing\n\n; here\n",
}

# (dots, clusters) of the generated files.
GENERATED = [(10000, 40), (10000, 1), (3000, 600)]

SINGLE_WORDS = [
    "", "c", "m", "g", "so", "co", "b", "b bs", "b bv", "b f 10", "b bs f 7", "b bv f 3", "qs", "qc", "qs qc",
    "sv", "sv1", "sv2", "cv", "sc", "d", "vxa", "vxx", "vxy", "vxz", "vxr", "0", "1", "3", "9",
    "n Thing", "tu Gold", "ts Red", "tc Blue", "ts Red tc Blue", "qt",
]
POOL = [
    ["c", "m", "", ""], ["g", "so", "co", "", "", ""], ["b", "b bs", "b bv", "b f 10", "", "", ""],
    ["qs", "qc", "qs qc", "", "", ""], ["sv", "sv1", "sv2", "", "", ""], ["cv", "", ""], ["sc", "", "", ""],
    ["d", "", "", ""], ["vxa", "vxx", "vxz vxr", "", "", "", ""], ["0", "2", "3", "9", "", "", "", ""],
    ["n Thing", "", ""], ["tu Gold", "ts Red", "tc Blue", "ts Red tc Blue", "", ""],
]
TARGETS = ["", "v", "p"]

# glb takes only the options that shape the geometry and its names.
GLB_SINGLE_WORDS = [
    "", "c", "m", "g", "so", "co", "gi", "gs 3", "gs 8", "gs 256", "n Thing", "tu Gold", "ts Red", "tc Blue",
    "ts Red tc Blue", "b", "qs", "d", "3",
]
GLB_POOL = [
    ["c", "m", "", ""], ["g", "so", "co", "", "", ""], ["gi", "", ""], ["gs 3", "gs 5", "gs 12", "", "", ""],
    ["n Thing", "", ""], ["tu Gold", "ts Red", "tc Blue", "ts Red tc Blue", "", ""],
]


def option_sets(extra):
    sets = []
    for t in TARGETS:
        for w in SINGLE_WORDS:
            sets.append(" ".join(x for x in (t, w) if x))
    rng = random.Random(20261221)
    for t in TARGETS:
        for _ in range(110):
            words = [t] + [rng.choice(group) for group in POOL]
            sets.append(" ".join(x for x in words if x))
    for w in GLB_SINGLE_WORDS:
        sets.append(" ".join(x for x in ("glb", w) if x))
    rng = random.Random(20270102)
    for _ in range(40):
        words = ["glb"] + [rng.choice(group) for group in GLB_POOL]
        sets.append(" ".join(x for x in words if x))
    sets += extra
    seen, unique = set(), []
    for s in sets:
        if s not in seen:
            seen.add(s)
            unique.append(s)
    return unique


def make_inputs(folder):
    # Every input is copied under a name of its own into in/, and each run
    # works in a folder of its own with relative names, because the header
    # quotes both file names.
    inputs = []
    folder = os.path.join(folder, "in")
    os.mkdir(folder)
    for name in ("helix.vrn", "ring.vrn"):
        shutil.copy(os.path.join(ROOT, "examples", name), os.path.join(folder, name))
        inputs.append(os.path.join(folder, name))
    for name, text in SMALL.items():
        path = os.path.join(folder, name)
        with open(path, "w", newline="") as f:
            f.write(text)
        inputs.append(path)
    maker = os.path.join(os.path.dirname(folder), "make_dots")
    subprocess.run(["c++", "-std=c++20", "-O2", os.path.join(ROOT, "bench", "make_dots.cpp"), "-o", maker],
                   check=True)
    for dots, clusters in GENERATED:
        path = os.path.join(folder, "gen_%d_%d.vrn" % (dots, clusters))
        with open(path, "wb") as f:
            subprocess.run([maker, str(dots), str(clusters)], stdout=f, check=True)
        inputs.append(path)
    corpus = os.path.join(ROOT, "fuzz", "corpus", "fuzz_convert")
    if os.path.isdir(corpus):
        for name in sorted(os.listdir(corpus)):
            path = os.path.join(folder, "corpus_" + name)
            shutil.copy(os.path.join(corpus, name), path)
            inputs.append(path)
    return inputs


def digest(data):
    return hashlib.sha256(data).hexdigest()[:24]


def run_one(vorn, input_path, words, scratch, appended):
    work = tempfile.mkdtemp(prefix="run", dir=scratch)
    name = "out.glb" if "glb" in words.split() else "out.inc"
    out = os.path.join(work, name)
    argv = [vorn, "i", os.path.join("..", "in", os.path.basename(input_path)), "o", name] + words.split()
    argv += appended.split()
    if "qt" not in words.split():
        argv.append("qt")
    env = dict(os.environ)
    env.pop("TERM", None)
    proc = subprocess.run(argv, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          env=env, timeout=120, cwd=work)
    try:
        with open(out, "rb") as f:
            written = digest(f.read())
    except FileNotFoundError:
        written = "none"
    shutil.rmtree(work)
    return proc.returncode, digest(proc.stdout), written, digest(proc.stderr)


def label(path):
    return os.path.basename(path)


def record(args):
    vorn = os.path.abspath(args.vorn)
    with tempfile.TemporaryDirectory(prefix="vorn-golden-") as folder:
        inputs = make_inputs(folder)
        sets = option_sets(args.extra)
        singles = set(" ".join(x for x in (t, w) if x) for t in TARGETS for w in SINGLE_WORDS)
        singles |= set(" ".join(x for x in ("glb", w) if x) for w in GLB_SINGLE_WORDS)
        jobs = []
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            for path in inputs:
                # The corpora are many small files: every option alone is enough there.
                chosen = sets if "corpus_" not in label(path) else [s for s in sets if s in singles]
                for words in chosen:
                    jobs.append((label(path), words, pool.submit(run_one, vorn, path, words, folder, args.append)))
            lines = []
            for name, words, future in jobs:
                status, out, written, err = future.result()
                lines.append("%s\t%s\t%d\t%s\t%s\t%s\n" % (name, words or "-", status, out, written, err))
    with open(args.manifest, "w") as f:
        f.writelines(lines)
    print("%d runs recorded in %s" % (len(lines), args.manifest))


def compare(args):
    def load(path):
        with open(path) as f:
            return [line.rstrip("\n").split("\t") for line in f]

    old, new = load(args.old), load(args.new)
    if len(old) != len(new):
        print("different run counts: %d and %d" % (len(old), len(new)))
        return 1
    differ = 0
    for a, b in zip(old, new):
        if not args.stderr:
            a, b = a[:5], b[:5]
        if args.ignore_failed_output and a[2] != "0":
            a, b = a[:4] + a[5:], b[:4] + b[5:]
        if a != b:
            differ += 1
            if differ <= 20:
                print("differs: %s [%s]\n  old %s\n  new %s" % (a[0], a[1], " ".join(a[2:]), " ".join(b[2:])))
    print("%d runs, %d differ" % (len(old), differ))
    return 1 if differ else 0


def main():
    parser = argparse.ArgumentParser()
    sub = parser.add_subparsers(dest="command", required=True)
    r = sub.add_parser("record")
    r.add_argument("vorn")
    r.add_argument("manifest")
    r.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    r.add_argument("--extra", action="append", default=[])
    r.add_argument("--append", default="", help="words added to every run, not to its name")
    c = sub.add_parser("compare")
    c.add_argument("old")
    c.add_argument("new")
    c.add_argument("--ignore-failed-output", action="store_true",
                   help="compare only status and standard output of failed runs")
    c.add_argument("--stderr", action="store_true", help="compare standard error too")
    args = parser.parse_args()
    if args.command == "record":
        record(args)
        return 0
    return compare(args)


if __name__ == "__main__":
    sys.exit(main())
