"""readpage: the text of pages of print, from their images.

    import readpage
    doc = readpage.read("page.png")          # a path, bytes, a NumPy array or a PIL image
    print(doc.to_text())                     # as the readpage program prints it
    for word in doc.pages[0].words(): print(word.text, word.box, word.confidence)

Settings are keyword arguments named as the program's options (templates,
word_list, word_context, layout, threshold, sauvola_k, deskew, reread,
split, merge, adapt, pdf_dpi, threads, data_dir, ranker). A failure raises
readpage.Error with a one-line message naming the input.
"""

from __future__ import annotations

import os
from dataclasses import dataclass, field
from typing import Any

from . import _readpage

Error = _readpage.Error
__version__ = _readpage.version()


@dataclass(frozen=True)
class Box:
    left: int
    top: int
    width: int
    height: int


@dataclass(frozen=True)
class Candidate:
    text: str
    confidence: float | None


@dataclass(frozen=True)
class Char:
    text: str
    box: Box
    confidence: float
    candidates: list[Candidate] = field(default_factory=list)


@dataclass(frozen=True)
class Word:
    text: str
    box: Box
    confidence: float
    chars: list[Char] = field(default_factory=list)


@dataclass(frozen=True)
class Line:
    box: Box
    baseline_row: float  # the baseline's row at column 0 of the page
    baseline_slope: float  # rows per column
    x_height: float
    cap_height: float
    words: list[Word] = field(default_factory=list)

    def baseline_at(self, column: float) -> float:
        return self.baseline_row + self.baseline_slope * column


@dataclass(frozen=True)
class Block:
    box: Box
    lines: list[Line] = field(default_factory=list)


@dataclass(frozen=True)
class Page:
    source: str
    index: int
    width: int
    height: int
    skew_degrees: float
    sauvola_k: float
    blocks: list[Block] = field(default_factory=list)

    def words(self) -> list[Word]:
        return [w for b in self.blocks for ln in b.lines for w in ln.words]


def _box(d: dict) -> Box:
    return Box(d["left"], d["top"], d["width"], d["height"])


def _char(d: dict) -> Char:
    return Char(d["text"], _box(d["box"]), d["confidence"],
                [Candidate(c["text"], c["confidence"]) for c in d["candidates"]])


def _word(d: dict) -> Word:
    return Word(d["text"], _box(d["box"]), d["confidence"], [_char(c) for c in d["chars"]])


def _line(d: dict) -> Line:
    return Line(_box(d["box"]), d["baseline_row"], d["baseline_slope"], d["x_height"],
                d["cap_height"], [_word(w) for w in d["words"]])


def _page(d: dict) -> Page:
    blocks = [Block(_box(b["box"]), [_line(ln) for ln in b["lines"]]) for b in d["blocks"]]
    return Page(d["source"], d["index"], d["width"], d["height"], d["skew_degrees"],
                d["sauvola_k"], blocks)


class Document:
    """The pages of one input, with the outputs the program writes."""

    def __init__(self, native: Any):
        self._native = native
        self.pages = [_page(native.page(i)) for i in range(len(native))]

    def __len__(self) -> int:
        return len(self.pages)

    def __getitem__(self, i: int) -> Page:
        return self.pages[i]

    def to_text(self) -> str:
        """The text: lines, a blank line between blocks, a form feed between pages."""
        return self._native.text()

    def to_data(self) -> list[dict]:
        """The word table: a dict per page, block, paragraph, line and word, with
        level page_num block_num par_num line_num word_num left top width height
        conf text (conf 0-100 for words, -1 for the other rows)."""
        return self._native.word_rows()

    def to_hocr(self) -> str:
        return self._native.hocr()

    def to_alto(self) -> str:
        return self._native.alto()

    def to_tsv(self) -> str:
        """The word table as TSV, its heading first."""
        return self._native.word_tsv()

    def to_pdf(self) -> bytes:
        """A searchable PDF of the pages: read with keep_image=True."""
        return self._native.pdf()


def _setting_text(value: Any) -> str:
    if isinstance(value, bool):
        return "true" if value else "false"
    return str(value)


_readers: dict[tuple, Any] = {}


def _reader(settings: dict[str, Any]) -> Any:
    key = tuple(sorted((k, _setting_text(v)) for k, v in settings.items()))
    if key not in _readers:
        _readers.clear()  # one reader kept: the last settings used
        _readers[key] = _readpage.Reader(dict(key))
    return _readers[key]


def _channels(shape: tuple) -> int:
    if len(shape) == 2:
        return 1
    if len(shape) == 3 and shape[2] in (1, 3, 4):
        return shape[2]
    raise Error(f"pixels: an array of shape {shape}; H x W, H x W x 3 or H x W x 4 is read")


def _pil_pixels(image: Any) -> tuple[memoryview, int]:
    mode = image.mode
    if mode not in ("L", "RGB", "RGBA"):
        image = image.convert("RGBA" if "A" in mode or mode == "P" else "RGB")
    channels = {"L": 1, "RGB": 3, "RGBA": 4}[image.mode]
    width, height = image.size
    raw = image.tobytes()
    view = memoryview(raw).cast("B", (height, width, channels) if channels > 1 else (height, width))
    return view, channels


def read(image: Any, **settings: Any) -> Document:
    """Reads every page of an image: a path (str or os.PathLike: an image file
    or a PDF), bytes of an encoded image or PDF, a NumPy array of uint8
    (H x W grey, H x W x 3 RGB, H x W x 4 RGBA) or a PIL image. Settings are the
    library's, by name (keep_image=True for to_pdf())."""
    reader = _reader(settings)
    if isinstance(image, (str, os.PathLike)):
        return Document(reader.read_file(os.fspath(image)))
    if isinstance(image, (bytes, bytearray)):
        return Document(reader.read_encoded(bytes(image)))
    if hasattr(image, "tobytes") and hasattr(image, "mode") and hasattr(image, "size"):
        view, channels = _pil_pixels(image)
        return Document(reader.read_pixels(view, channels))
    if hasattr(image, "shape") and hasattr(image, "dtype"):
        if str(image.dtype) != "uint8":
            raise Error(f"pixels: an array of {image.dtype}; uint8 is read")
        import numpy  # an array is NumPy's: its rows made contiguous when they are not

        image = numpy.ascontiguousarray(image)
        return Document(reader.read_pixels(image, _channels(tuple(image.shape))))
    raise Error(f"cannot read a {type(image).__name__}: a path, bytes, a NumPy array or a "
                "PIL image is read")
