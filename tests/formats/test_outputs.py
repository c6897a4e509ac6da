"""The word table, ALTO and the searchable PDF beside the text: their columns
and elements, each word where readpage found it."""

import re
import subprocess
import xml.etree.ElementTree as ET

from conftest import DEMO, run

ALTO = "{http://www.loc.gov/standards/alto/ns-v4#}"


def read_demo(tmp_path, *outputs):
    status, out, err = run("--no-context", *outputs, DEMO)
    assert status == 0, err
    return out


def word_rows(path):
    lines = path.read_text().splitlines()
    assert lines[0].split("\t") == ("level page_num block_num par_num line_num word_num left top "
                                    "width height conf text").split()
    return [line.split("\t") for line in lines[1:]]


def test_the_word_table_has_a_row_per_page_block_paragraph_line_and_word(tmp_path):
    out = read_demo(tmp_path, "--tsv-words", str(tmp_path / "w.tsv"))
    rows = word_rows(tmp_path / "w.tsv")
    levels = [r[0] for r in rows]
    assert levels.count("1") == 1 and levels.count("2") == levels.count("3") == 1
    assert levels.count("4") == 5
    words = [r for r in rows if r[0] == "5"]
    assert [w[11] for w in words] == out.split()
    assert all(r[10] == "-1" and r[11] == "" for r in rows if r[0] != "5")
    assert all(0 <= int(w[10]) <= 100 for w in words)
    assert rows[0][6:10] == ["0", "0", "1135", "431"]


def box_of(e):
    return [int(e.get(k)) for k in ("HPOS", "VPOS", "WIDTH", "HEIGHT")]


def inside(inner, outer):
    return (inner[0] >= outer[0] and inner[1] >= outer[1]
            and inner[0] + inner[2] <= outer[0] + outer[2]
            and inner[1] + inner[3] <= outer[1] + outer[3])


def test_alto_holds_the_pages_blocks_lines_and_strings_inside_their_lines(tmp_path):
    out = read_demo(tmp_path, "--alto", str(tmp_path / "p.xml"))
    root = ET.parse(tmp_path / "p.xml").getroot()
    assert root.tag == ALTO + "alto"
    assert root.find(f"{ALTO}Description/{ALTO}MeasurementUnit").text == "pixel"
    pages = root.findall(f"{ALTO}Layout/{ALTO}Page")
    assert len(pages) == 1
    assert pages[0].get("ID") and pages[0].get("PHYSICAL_IMG_NR") == "1"
    assert (pages[0].get("WIDTH"), pages[0].get("HEIGHT")) == ("1135", "431")
    lines = pages[0].findall(f".//{ALTO}TextBlock/{ALTO}TextLine")
    assert len(lines) == 5
    texts = []
    for line in lines:
        assert re.fullmatch(r"\d+,\d+ \d+,\d+", line.get("BASELINE"))
        strings = line.findall(f"{ALTO}String")
        assert len(line.findall(f"{ALTO}SP")) == len(strings) - 1
        for s in strings:
            assert inside(box_of(s), box_of(line)), s.attrib
            assert 0.0 <= float(s.get("WC")) <= 1.0
        texts.append(" ".join(s.get("CONTENT") for s in strings))
    assert "\n".join(texts) + "\n" == out


def test_the_searchable_pdf_gives_the_words_in_order_on_their_boxes(tmp_path):
    pdf, words = tmp_path / "p.pdf", tmp_path / "w.tsv"
    out = read_demo(tmp_path, "--pdf", str(pdf), "--tsv-words", str(words))
    text = subprocess.run(["pdftotext", str(pdf), "-"], capture_output=True, check=True)
    assert text.stdout.decode().split() == out.split()
    bbox = subprocess.run(["pdftotext", "-bbox", str(pdf), "-"], capture_output=True, check=True)
    found = re.findall(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">',
                       bbox.stdout.decode())
    boxes = [[int(v) for v in r[6:10]] for r in word_rows(words) if r[0] == "5"]
    assert len(found) == len(boxes)
    pixel = 300 / 72  # the demo page is read at 300 dpi
    for (x0, y0, x1, y1), (left, top, width, height) in zip(found, boxes):
        placed = [float(x0) * pixel, float(y0) * pixel, float(x1) * pixel, float(y1) * pixel]
        assert all(abs(a - b) <= 3 for a, b in zip(placed, [left, top, left + width,
                                                             top + height])), (placed, left, top)


def pdf_pages_text(path):
    """Each page's words, as pdftotext extracts them."""
    text = subprocess.run(["pdftotext", str(path), "-"], capture_output=True, check=True)
    return [page.split() for page in text.stdout.decode().split("\f")[:-1]]


def test_every_page_read_is_a_page_of_the_searchable_pdf(tmp_path, line_page):
    from PIL import Image

    searchable, blank, out = tmp_path / "text.pdf", tmp_path / "blank.png", tmp_path / "out.pdf"
    assert run("--no-context", "--pdf", str(searchable), line_page)[0] == 0
    Image.new("L", (400, 100), 255).save(blank)
    status, text, err = run("--no-context", "--skip-text", "--pdf", str(out), str(searchable),
                            str(blank), line_page)
    assert "holds text; passed over" in err and "no text found" in err, err
    line = text.split("\f")[2].split()
    assert line, text
    # The page that held text as it was, the blank scan without text, the
    # page read with its words.
    assert pdf_pages_text(out) == [line, [], line]


def test_a_pdf_read_keeps_its_own_pages_under_the_text(tmp_path):
    from PIL import Image

    colour = Image.open(DEMO).convert("RGB")
    cases = [("straight", colour), ("skewed", colour.rotate(-1.5, fillcolor=(255, 255, 255)))]
    for name, page in cases:
        scan, out, words = tmp_path / f"{name}.pdf", tmp_path / f"{name}-out.pdf", tmp_path / "w.tsv"
        page.save(scan, resolution=300)
        text = read_demo_like(str(scan), "--pdf", str(out), "--tsv-words", str(words))
        # Turned text is extracted letter for letter; its gaps as the
        # extraction sees them (a word may come out in two).
        extracted = [w for p in pdf_pages_text(out) for w in p]
        assert "".join(extracted) == "".join(text.split()), name
        assert name == "skewed" or extracted == text.split()
        # The scan's own image, in colour and at its size, is the page.
        images = subprocess.run(["pdfimages", "-list", str(out)], capture_output=True,
                                check=True).stdout.decode().splitlines()[2:]
        assert [line.split()[3:6] for line in images] == [["1135", "431", "rgb"]], name
        if name == "straight":
            found = re.findall(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" '
                               r'yMax="([\d.]+)">', subprocess.run(
                                   ["pdftotext", "-bbox", str(out), "-"], capture_output=True,
                                   check=True).stdout.decode())
            boxes = [[int(v) for v in r[6:10]] for r in word_rows(words) if r[0] == "5"]
            assert len(found) == len(boxes)
            for (x0, y0, x1, y1), (left, top, width, height) in zip(found, boxes):
                placed = [float(v) * 300 / 72 for v in (x0, y0, x1, y1)]
                assert all(abs(a - b) <= 3 for a, b in
                           zip(placed, [left, top, left + width, top + height])), placed


def read_demo_like(path, *outputs):
    status, out, err = run("--no-context", *outputs, path)
    assert status == 0, err
    return out
