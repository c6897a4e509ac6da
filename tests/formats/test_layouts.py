"""--layout: an image cropped to one line, one word or one character is read
as one; scattered words (sparse) are each a block of their own."""

from PIL import Image

from conftest import DEMO, LETTER, LINE, WORD, run


def test_cropped_images_read_as_what_they_hold(crop):
    cases = [
        ("single-line", LINE, "Reading a page of print takes more than a\n"),
        ("single-word", WORD, "Reading\n"),
        ("single-char", LETTER, "R\n"),
    ]
    for layout, box, text in cases:
        status, out, err = run("--layout", layout, crop(box))
        assert (status, out) == (0, text), (layout, err)


def test_a_word_read_as_a_word_is_one_word_however_wide_its_gaps(crop, tmp_path):
    # "Reading a": two words on a page; one when the image is said to hold one.
    path = crop((74, 80, 315, 140), "two.png")
    assert run("--no-context", path)[1] == "Reading a\n"
    assert run("--no-context", "--layout", "single-word", path)[1] == "Readinga\n"


def test_sparse_text_is_read_top_to_bottom_without_columns(tmp_path):
    # Three phrases of the first line scattered over a page: as a page too
    # they are read top to bottom, since no column gap runs beside them.
    demo = Image.open(DEMO)
    page = Image.new("L", (1500, 900), 255)
    page.paste(demo.crop((74, 80, 445, 140)), (1000, 50))
    page.paste(demo.crop((445, 80, 630, 140)), (60, 400))
    page.paste(demo.crop((630, 80, 900, 140)), (700, 780))
    path = tmp_path / "scattered.png"
    page.save(path)
    status, out, err = run("--layout", "sparse", str(path))
    assert status == 0, err
    assert out == "Reading a page\n\nof print\n\ntakes more\n"
    assert run(str(path))[1] == "Reading a page\n\nof print\n\ntakes more\n"
