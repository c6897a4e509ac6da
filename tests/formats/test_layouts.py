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


def test_a_lone_letter_reads_at_any_of_a_letters_heights(tmp_path):
    # Letters of the demo's first line, each alone on white: a capital, an
    # ascender and two x-height letters (these two read as no text when a
    # lone letter's height was always taken as a capital's).
    demo = Image.open(DEMO)
    for box, letter in [((82, 87, 112, 125), "R"), ((111, 95, 138, 126), "e"),
                        ((139, 95, 164, 126), "a"), ((166, 86, 193, 126), "d")]:
        glyph = demo.crop(box)
        page = Image.new("L", (glyph.width + 20, glyph.height + 20), 255)
        page.paste(glyph, (10, 10))
        path = tmp_path / "letter.png"
        page.save(path)
        status, out, err = run("--layout", "single-char", str(path))
        assert (status, out) == (0, letter + "\n"), (letter, err)


def test_a_word_read_as_a_word_is_one_word_however_wide_its_gaps(crop, tmp_path):
    # "Reading a": two words on a page; one when the image is said to hold one.
    path = crop((74, 80, 315, 140), "two.png")
    assert run("--no-context", path)[1] == "Reading a\n"
    assert run("--no-context", "--layout", "single-word", path)[1] == "Readinga\n"


def test_sparse_text_is_read_top_to_bottom_without_columns(tmp_path):
    # Three phrases of the first line scattered over a page: as a page, the
    # one at the top right is a column of its own and read last.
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
    assert run(str(path))[1] == "of print\n\ntakes more\n\nReading a page\n"


def test_a_page_turned_or_upside_down_is_set_upright_unless_no_orient(tmp_path):
    import json

    upright = run("--no-context", DEMO)[1]
    for degrees in (90, 180, 270):
        path = tmp_path / f"turned-{degrees}.png"
        Image.open(DEMO).rotate(-degrees, expand=True).save(path)  # clockwise
        report = tmp_path / "report.jsonl"
        status, out, err = run("--no-context", "--report", str(report), str(path))
        assert (status, out) == (0, upright), (degrees, err)
        page = [json.loads(r) for r in report.read_text().splitlines()][1]
        assert page["turned_degrees"] == 360 - degrees
        assert run("--no-context", "--no-orient", str(path))[1] != upright, degrees


def test_a_mirrored_page_is_read_mirrored_back(tmp_path):
    import json

    from PIL import ImageOps

    path, report = tmp_path / "mirrored.png", tmp_path / "report.jsonl"
    ImageOps.mirror(Image.open(DEMO)).save(path)
    status, out, err = run("--report", str(report), str(path))
    assert (status, out) == (0, run(DEMO)[1]), err
    assert [json.loads(r) for r in report.read_text().splitlines()][1]["mirrored"] is True
    assert run("--no-orient", str(path))[1] != out
