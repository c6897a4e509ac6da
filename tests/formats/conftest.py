"""Fixtures of the readpage program's tests in Python: the program, and small
pages cut from the bundled demo page (its first line, a word, a letter)."""

import os
import subprocess

import pytest
from PIL import Image

PROGRAM = os.environ.get("READPAGE_PROGRAM", "build/readpage")
SOURCE = os.environ.get("READPAGE_SOURCE_DIR", ".")
DEMO = os.path.join(SOURCE, "data", "demo-page.png")

# Boxes on the demo page (left, top, right, bottom): its first line, the
# word "Reading" and its "R".
LINE = (0, 50, 1135, 140)
WORD = (74, 80, 272, 140)
LETTER = (80, 80, 112, 140)


def run(*args, stdin=None, env=None):
    """The program's exit status, standard output and standard error."""
    r = subprocess.run([PROGRAM, *args], input=stdin, capture_output=True, timeout=300, env=env)
    return r.returncode, r.stdout.decode(), r.stderr.decode()


@pytest.fixture
def crop(tmp_path):
    """A part of the demo page saved as PNG: crop(box, name) -> path."""

    def make(box, name="crop.png"):
        path = tmp_path / name
        Image.open(DEMO).crop(box).save(path)
        return str(path)

    return make


@pytest.fixture
def line_page(crop):
    return crop(LINE, "line.png")
