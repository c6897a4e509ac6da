"""The glyph screen's training samples: pages of our own text rendered in
every face of the tuning half's families, at print sizes and resolutions
and as screen text, clean and degraded, then framed by the page reader's
own binarisation, layout and framing (build/training/glyph_frames).

A module of train-glyph-screen. The faces come from bench/pages' FAMILIES
(tuning half only) and must belong to a font package of the training
list (bench/pages FONT_PACKAGES), never
fonts-liberation or fonts-freefont-ttf, and of fonts-urw-base35 only URW
Bookman, C059 and URW Gothic. The texts are the tuning texts of
bench/pages-text (never the measuring ones), words of
/usr/share/dict/american-english, and numbers and code made up here.
Everything is drawn from seeded generators: the same samples every run.
"""
import concurrent.futures
import glob
import io
import os
import random
import re
import runpy
import subprocess
import types


ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TEXTS = os.path.join(ROOT, "bench", "pages-text")
TUNING_TEXTS = ["tune.txt", "train.txt", "screen-tuning.txt", "documents/bees.tex", "documents/bicycle.tex"]
DICT = "/usr/share/dict/american-english"
URW_ALLOWED = ("URWBookman", "C059-", "URWGothic")
NEVER = ("fonts-liberation", "fonts-liberation2", "fonts-freefont-ttf")
CHARS = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"

# A record of glyph_frames: label, kind, 7 place features, 64 x 64 bits.
RECORD = [("label", "<u4"), ("kind", "u1"), ("pad", "u1", 3), ("place", "<f4", 7), ("bits", "u1", 512)]


def bench_pages():
    """bench/pages as a module: its FAMILIES, family_of and FONT_PACKAGES."""
    path = os.path.join(ROOT, "bench", "pages")
    return types.SimpleNamespace(**runpy.run_path(path, run_name="bench_pages"))


def package_of(paths):
    """The Debian package of each font file (dpkg -S), None where unknown."""
    out = {}
    for i in range(0, len(paths), 200):
        r = subprocess.run(["dpkg", "-S"] + paths[i:i + 200], capture_output=True, text=True)
        for line in r.stdout.splitlines():
            pkg, _, path = line.partition(": ")
            out[path.strip()] = pkg.split(":")[0].split(",")[0].strip()
    # Paths reached through a link (the TeX Gyre folder) are asked for by their real path.
    for p in paths:
        if p not in out and os.path.realpath(p) != p:
            r = subprocess.run(["dpkg", "-S", os.path.realpath(p)], capture_output=True, text=True)
            if r.returncode == 0:
                out[p] = r.stdout.split(":")[0].strip()
    return {p: out.get(p) for p in paths}


def covers_latin(path):
    from fontTools.ttLib import TTFont
    try:
        cmap = TTFont(path, lazy=True, fontNumber=0).getBestCmap() or {}
    except Exception:
        return False
    return all(ord(c) in cmap for c in CHARS)


AVOID = ("math", "stencil", "symbol", "emoji", "icons", "dingbat", "nushu")
ODD = ("thin", "hairline", "extralight", "black", "heavy", "extrabold", "ultra", "light", "extended",
       "narrow", "wide", "cond")


def style_of(name):
    """0 regular, 1 bold, 2 italic, 3 bold italic; and whether its weight or
    width is an extreme one."""
    n = name.lower()
    bold = bool(re.search(r"bold|demi|bdita|(^|[-_ ])b[.i]|basb", n))
    italic = bool(re.search(r"italic|oblique|ita\b|bdita|(^|[-_ ])b?i\.|basb?i\.|bkbasb?i", n))
    odd = any(w in n for w in ODD)
    return int(bold) + 2 * int(italic), odd


def face_order(paths):
    """Plain weights first, the four styles in turn, then the others."""
    by = {}
    for p in sorted(paths, key=lambda p: os.path.basename(p).lower()):
        style, odd = style_of(os.path.basename(p))
        by.setdefault((odd, style), []).append(p)
    keyed = [((odd, i, style), p) for (odd, style), ps in by.items() for i, p in enumerate(ps)]
    return [p for _, p in sorted(keyed)]


def tuning_faces(per_family=16):
    """{family: [font paths]}: the tuning half's faces with the Latin letters
    and digits, from allowed packages, the plain styles first."""
    pages = bench_pages()
    allowed = set(pages.FONT_PACKAGES) - set(NEVER)
    files = sorted({f for f in glob.glob("/usr/share/fonts/**/*", recursive=True) + glob.glob(pages.GYRE + "/*")
                    if f.lower().endswith((".ttf", ".otf"))})
    candidates = [f for f in files if pages.family_of(f)[0] == "tuning"
                  and not any(a in os.path.basename(f).lower() for a in AVOID)]
    pkg = package_of(candidates)
    faces = {}
    for f in candidates:
        p = pkg.get(f)
        if p not in allowed:
            continue
        if p == "fonts-urw-base35" and not os.path.basename(f).startswith(URW_ALLOWED):
            continue
        if os.path.basename(f).startswith("Noto") and not re.match(r"Noto(Sans|Serif|SansMono|Mono|SerifDisplay)-",
                                                                    os.path.basename(f)):
            continue  # the faces of other scripts
        if not covers_latin(f):
            continue
        faces.setdefault(pages.family_of(f)[1], []).append(f)
    out = {}
    for fam, fs in sorted(faces.items()):
        # One file of a design (a .ttf and an .otf of one face, a hinted twin).
        seen, kept = set(), []
        for f in face_order(fs):
            key = re.sub(r"(\.otf|\.ttf|-autohinted|_autohinted)", "", os.path.basename(f).lower())
            if key not in seen:
                seen.add(key)
                kept.append(f)
        out[fam] = kept[:per_family]
    return out


# ---------------------------------------------------------------------------
# Text of our own.

def tuning_words():
    words = []
    for name in TUNING_TEXTS:
        with open(os.path.join(TEXTS, name), encoding="utf-8") as f:
            t = f.read()
        if name.endswith(".tex"):
            t = re.sub(r"(?m)%.*$", "", t)
            t = re.sub(r"\\[a-zA-Z@]+\*?", " ", t)
            t = re.sub(r"[{}\[\]~\\$&_^#]", " ", t)
        if name.startswith("screen"):
            t = re.sub(r"(?m)^(#.*|===.*|\w+:)", " ", t)
        for w in t.split():
            w = w.replace("’", "'").replace("“", '"').replace("”", '"').replace("—", "-").replace("–", "-")
            if w.isascii() and any(c.isalnum() for c in w):
                words.append(w)
    return words


def dict_words():
    with open(DICT, encoding="utf-8") as f:
        return [w.strip() for w in f if re.fullmatch(r"[A-Za-z]{2,14}", w.strip())]


CODE_WORDS = ["def", "return", "for", "while", "if", "else", "int", "char", "void", "const", "auto", "std",
              "vector", "size_t", "self", "None", "True", "False", "import", "from", "class", "struct",
              "printf", "len", "range", "value", "index", "count", "buffer", "result", "item", "node",
              "main", "argv", "argc", "path", "file", "name", "data", "key", "list", "map", "new"]


class Texts:
    def __init__(self, seed):
        self.rng = random.Random(seed)
        self.prose = tuning_words()
        self.words = dict_words()

    def number(self):
        r = self.rng
        k = r.randrange(8)
        if k == 0:
            return str(r.randrange(10 ** r.randint(1, 7)))
        if k == 1:
            return f"{r.randrange(1000)}.{r.randrange(100):02d}"
        if k == 2:
            return f"{r.randint(1, 28)}/{r.randint(1, 12)}/{r.randint(1950, 2039)}"
        if k == 3:
            return f"{r.randint(0, 23):02d}:{r.randrange(60):02d}"
        if k == 4:
            return f"{r.randrange(1, 999)},{r.randrange(1000):03d}"
        if k == 5:
            return f"({r.randrange(100, 999)}) {r.randrange(100, 999)}-{r.randrange(1000, 9999)}"
        if k == 6:
            return f"${r.randrange(1, 500)}.{r.randrange(100):02d}"
        return f"{r.randrange(100)}%"

    def code(self):
        r = self.rng
        name = "_".join(r.choice(CODE_WORDS) for _ in range(r.randint(1, 2)))
        if r.random() < 0.3:
            name = name.split("_")[0] + "".join(w.capitalize() for w in name.split("_")[1:]) + str(r.randrange(10))
        forms = [f"{name} = {r.randrange(100)};", f"{name}({r.choice(CODE_WORDS)}, {r.randrange(10)})",
                 f"if ({name} > {r.randrange(50)})", f"return {name}[{r.randrange(8)}];",
                 f"{r.choice(CODE_WORDS)}.{name}", f"#{r.randrange(16 ** 6):06x}", f"0x{r.randrange(65536):04X}"]
        return r.choice(forms)

    def word(self, mode):
        r = self.rng
        if mode == "prose":
            return r.choice(self.prose)
        if mode == "dict":
            w = r.choice(self.words)
            c = r.random()
            return w.upper() if c < 0.12 else w.capitalize() if c < 0.3 else w
        if mode == "numbers":
            return self.number() if r.random() < 0.7 else r.choice(self.words)
        if mode == "code":
            return self.code()
        # Letters and digits in no order: every character as often.
        return "".join(r.choice(CHARS) for _ in range(r.randint(1, 7)))

    def line(self, chars):
        r = self.rng
        mode = r.choices(["prose", "dict", "numbers", "code", "mixed"], [3, 3, 1.5, 1, 2.5])[0]
        out, n = [], 0
        while n < chars:
            w = self.word(mode)
            out.append(w)
            n += len(w) + 1
        return " ".join(" ".join(out).split()[:max(1, len(out))])


# ---------------------------------------------------------------------------
# Pages.

def page_job(face, k, seed):
    """What page k of a face looks like: its size, resolution and conditions."""
    r = random.Random(seed)
    screen = r.random() < 0.22
    if screen:
        px = r.randint(11, 16)
        job = dict(screen=True, px=px, dark=r.random() < 0.35, scale=1.0)
        conds = r.choice([[], [], ["jpeg"], ["noise"], ["blur"]])
    else:
        pt, dpi = r.uniform(8, 14), r.choice([150, 200, 240, 300])
        job = dict(screen=False, px=pt * dpi / 72, dpi=dpi, dark=False)
        pool = ["blur", "noise", "light", "jpeg", "thin", "thick", "perspective"]
        n = r.choices([0, 1, 2, 3], [3, 4, 2.5, 0.5])[0]
        conds = r.sample(pool, n)
        if dpi < 200:
            conds = [c for c in conds if c != "thin"]
    job.update(face=face, conditions=conds, seed=seed, k=k)
    return job


def render_page(job, texts, out_png, out_txt):
    from PIL import Image, ImageDraw, ImageFilter, ImageFont
    r = random.Random(job["seed"] * 7 + 3)
    px = job["px"]
    size = max(6, int(round(px)))
    font = ImageFont.truetype(job["face"], size)
    # Screen text is drawn as a screen draws it: anti-aliased, whole pixels.
    ascent, descent = font.getmetrics()
    pitch = int(round((ascent + descent) * r.uniform(1.15, 1.6)))
    lines = [texts.line(r.randint(25, 60)) for _ in range(r.randint(10, 22))]
    widths = [font.getlength(l) for l in lines]
    margin = int(2 * size)
    W = int(max(widths)) + 2 * margin
    H = pitch * len(lines) + 2 * margin
    paper, ink = (255, 0)
    if job["screen"] and job["dark"]:
        paper, ink = r.randint(20, 60), r.randint(200, 245)
    elif job["screen"]:
        paper, ink = r.randint(235, 255), r.randint(0, 70)
    img = Image.new("L", (W, H), paper)
    d = ImageDraw.Draw(img)
    rows = []
    for i, line in enumerate(lines):
        base = margin + ascent + i * pitch
        d.text((margin, base), line, font=font, fill=ink, anchor="ls")
        rows.append(base)
    conds = job["conditions"]
    if "thick" in conds:
        img = img.filter(ImageFilter.MinFilter(3))
    if "thin" in conds:
        img = img.filter(ImageFilter.MaxFilter(3))
    if "perspective" in conds:
        j = lambda: r.uniform(-0.012, 0.012)
        coeffs = find_coeffs(W, H, [(j() * W, j() * H), (W + j() * W, j() * H), (W + j() * W, H + j() * H),
                                    (j() * W, H + j() * H)])
        img = img.transform((W, H), Image.Transform.PERSPECTIVE, coeffs, Image.Resampling.BICUBIC,
                            fillcolor=paper)
    import numpy as np
    a = np.asarray(img, dtype=np.float32)
    if "blur" in conds:
        img = Image.fromarray(a.clip(0, 255).astype(np.uint8)).filter(
            ImageFilter.GaussianBlur(r.uniform(0.4, 1.3) * px / 40 + 0.2))
        a = np.asarray(img, dtype=np.float32)
    if "light" in conds:
        g = np.linspace(1.0, r.uniform(0.35, 0.7), W if r.random() < 0.5 else H, dtype=np.float32)
        a = a * (g[None, :] if g.size == W else g[:, None])
    if "noise" in conds:
        a = a + np.random.default_rng(job["seed"]).normal(0, r.uniform(8, 30), a.shape)
    img = Image.fromarray(a.clip(0, 255).astype(np.uint8))
    if "jpeg" in conds:
        buf = io.BytesIO()
        img.save(buf, "JPEG", quality=r.randint(30, 75))
        img = Image.open(io.BytesIO(buf.getvalue())).convert("L")
    img.save(out_png)
    with open(out_txt, "w") as f:
        for base, line in zip(rows, lines):
            f.write(f"{base}\t{line}\n")


def find_coeffs(W, H, to):
    """The perspective transform's coefficients mapping the page's corners to `to`."""
    import numpy as np
    src = [(0, 0), (W, 0), (W, H), (0, H)]
    m = []
    for (x, y), (u, v) in zip(to, src):
        m.append([x, y, 1, 0, 0, 0, -u * x, -u * y])
        m.append([0, 0, 0, x, y, 1, -v * x, -v * y])
    b = np.array([c for p in src for c in p], dtype=np.float64)
    return np.linalg.solve(np.array(m, dtype=np.float64), b).tolist()


def make_face_samples(args):
    build, work, family, face, pages, seed = args
    os.makedirs(work, exist_ok=True)
    stem = os.path.join(work, re.sub(r"[^A-Za-z0-9]+", "_", os.path.basename(face)))
    out = stem + ".samples"
    if os.path.exists(out):
        return out
    texts = Texts(seed)
    parts = []
    for k in range(pages):
        job = page_job(face, k, seed * 1000 + k)
        png, txt, rec = f"{stem}-{k}.png", f"{stem}-{k}.txt", f"{stem}-{k}.rec"
        render_page(job, texts, png, txt)
        subprocess.run([os.path.join(build, "training", "glyph_frames"), png, txt, rec, "--seed", str(seed + k),
                        "--pairs", "0.12", "--cuts", "0.08"], check=True, capture_output=True)
        with open(rec, "rb") as f:
            parts.append(f.read())
        for p in (png, txt, rec):
            os.remove(p)
    with open(out + ".part", "wb") as f:
        f.write(b"".join(parts))
    os.replace(out + ".part", out)
    return out


def make_samples(build, work, faces, pages_per_face, jobs):
    """Every face's samples, each in its own file; returns [(family, face, path)]."""
    os.makedirs(work, exist_ok=True)
    tasks = []
    for fi, (family, fs) in enumerate(sorted(faces.items())):
        for k, face in enumerate(fs):
            tasks.append((build, work, family, face, pages_per_face, 1 + fi * 100 + k))
    with concurrent.futures.ProcessPoolExecutor(max_workers=jobs) as pool:
        paths = list(pool.map(make_face_samples, tasks))
    return [(t[2], t[3], p) for t, p in zip(tasks, paths)]


def read_samples(path):
    import numpy as np
    return np.fromfile(path, dtype=np.dtype(RECORD))
