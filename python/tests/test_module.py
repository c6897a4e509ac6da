"""The Python module: a page read from a path, bytes, a NumPy array (grey,
RGB, RGBA) or a PIL image gives the program's text; the page as plain
objects, the word table, hOCR; failures as readpage.Error."""

import os
import subprocess

import numpy as np
import pytest
from PIL import Image

import readpage

SOURCE = os.environ.get("READPAGE_SOURCE_DIR", ".")
PROGRAM = os.environ.get("READPAGE_PROGRAM", "build/readpage")
DEMO = os.path.join(SOURCE, "data", "demo-page.png")


@pytest.fixture(scope="module")
def line(tmp_path_factory):
    path = tmp_path_factory.mktemp("pages") / "line.png"
    Image.open(DEMO).crop((0, 50, 1135, 140)).save(path)
    return str(path)


@pytest.fixture(scope="module")
def program_text(line):
    return subprocess.run([PROGRAM, line], capture_output=True, check=True).stdout.decode()


def test_every_kind_of_image_reads_as_the_program_reads_the_file(line, program_text):
    grey = np.asarray(Image.open(line).convert("L"))
    rgb = np.stack([grey] * 3, axis=2)
    # Ink painted opaque on a transparent background reads as on white paper.
    rgba = np.dstack([np.zeros_like(grey)] * 3 + [255 - grey])
    with open(line, "rb") as f:
        encoded = f.read()
    cases = {"path": line, "bytes": encoded, "grey": grey, "rgb": rgb, "rgba": rgba,
             "strided": np.asfortranarray(grey), "pil": Image.open(line)}
    for kind, image in cases.items():
        assert readpage.read(image).to_text() == program_text, kind


def test_the_page_is_plain_objects_with_boxes_confidences_and_candidates(line):
    doc = readpage.read(line)
    assert len(doc) == 1
    page = doc.pages[0]
    assert (page.width, page.height) == (1135, 90)
    words = page.words()
    assert " ".join(w.text for w in words) + "\n" == doc.to_text()
    first = page.blocks[0].lines[0]
    assert first.x_height < first.cap_height
    assert first.box.top <= first.baseline_at(first.box.left) <= first.box.top + first.box.height
    for w in words:
        assert "".join(c.text for c in w.chars) == w.text
        assert w.confidence == min(c.confidence for c in w.chars)
        for c in w.chars:
            assert 0.0 <= c.confidence <= 1.0 and c.box.width > 0
            assert all(len(k.text) == 1 for k in c.candidates)


def test_the_word_table_and_hocr(line):
    doc = readpage.read(line)
    rows = doc.to_data()
    columns = ("level page_num block_num par_num line_num word_num left top width height conf "
               "text").split()
    assert all(list(r) == columns for r in rows)
    words = [r for r in rows if r["level"] == 5]
    assert [r["text"] for r in words] == doc.to_text().split()
    assert all(r["conf"] == -1 for r in rows if r["level"] != 5)
    assert doc.to_tsv().splitlines()[0].split("\t") == columns
    hocr = doc.to_hocr()
    assert hocr.count("class=\"ocrx_word\"") == len(words)


def test_a_searchable_pdf_of_pages_read_keeping_their_images_is_the_programs(line, tmp_path):
    doc = readpage.read(line, keep_image=True)
    written = tmp_path / "line.pdf"
    subprocess.run([PROGRAM, "--pdf", str(written), line], capture_output=True, check=True)
    assert doc.to_pdf() == written.read_bytes()
    with pytest.raises(readpage.Error, match="keep_image"):
        readpage.read(line).to_pdf()


def test_settings_are_keywords_and_failures_are_errors(tmp_path, line):
    assert readpage.read(line, word_context=False, threads=1).to_text()
    cases = [
        (lambda: readpage.read(str(tmp_path / "missing.png")), "cannot open image"),
        (lambda: readpage.read(line, layout="columns"), "setting layout: columns"),
        (lambda: readpage.read(line, no_such=1), "setting no_such"),
        (lambda: readpage.read(np.zeros((4, 4, 2), np.uint8)), "H x W x 3"),
        (lambda: readpage.read(np.zeros((4, 4), np.float32)), "uint8"),
        (lambda: readpage.read(3.5), "cannot read a float"),
    ]
    for call, says in cases:
        with pytest.raises(readpage.Error, match=says):
            call()
