"""readpage's inputs: standard input, folders, lists of paths, PDFs (rendered
at their scan's resolution or at --dpi, their pages counted as pages, those
that hold text passed over on request)."""

import json
import os

from PIL import Image

from conftest import DEMO, LINE, run

FIRST_LINE = "Reading a page of print takes more than a\n"


def test_standard_input_is_read_as_a_file(line_page):
    with open(line_page, "rb") as f:
        status, out, err = run("--no-context", "-", stdin=f.read())
    assert status == 0, err
    assert out == run("--no-context", line_page)[1] == FIRST_LINE


def test_a_folder_is_read_in_name_order_and_a_list_as_listed(tmp_path, line_page):
    folder = tmp_path / "pages"
    folder.mkdir()
    Image.open(DEMO).crop(LINE).save(folder / "b.png")
    Image.open(DEMO).crop((0, 140, 1135, 190)).save(folder / "a.png")
    (folder / "notes.txt").write_text("not a page\n")
    status, out, err = run("--no-context", str(folder))
    assert status == 0, err
    first, second = out.split("\f")
    assert second == FIRST_LINE and first.startswith("good set")
    listing = tmp_path / "list.txt"
    listing.write_text(f"{folder / 'b.png'}\n\n{folder / 'a.png'}\n")
    status, listed, err = run("--no-context", f"@{listing}")
    assert status == 0, err
    assert listed == second + "\f" + first


def pdf_of(tmp_path, pages, dpi, name="scan.pdf"):
    path = tmp_path / name
    pages[0].save(path, save_all=True, append_images=pages[1:], resolution=dpi)
    return str(path)


def test_a_pdf_page_is_rendered_at_its_scans_resolution_or_at_dpi(tmp_path):
    line = Image.open(DEMO).crop(LINE)
    cases = [([], 150, line.size), (["--dpi", "300"], 150, (2 * line.size[0], 2 * line.size[1]))]
    for options, dpi, size in cases:
        report = tmp_path / "report.jsonl"
        pdf = pdf_of(tmp_path, [line], dpi)
        status, out, err = run("--no-context", "--report", str(report), *options, pdf)
        assert status == 0, err
        page = [json.loads(r) for r in report.read_text().splitlines()][1]
        assert abs(page["cols"] - size[0]) <= 2 and abs(page["rows"] - size[1]) <= 2, options
        assert len(out.split()) == len(FIRST_LINE.split()), options


def test_a_pdfs_pages_count_as_pages(tmp_path):
    line = Image.open(DEMO).crop(LINE)
    pdf = pdf_of(tmp_path, [line, line], 300)
    words = tmp_path / "words.tsv"
    status, out, err = run("--no-context", "--tsv-words", str(words), pdf)
    assert status == 0, err
    assert out == FIRST_LINE + "\f" + FIRST_LINE
    pages = {row.split("\t")[1] for row in words.read_text().splitlines()[1:]}
    assert pages == {"1", "2"}


def test_a_pdf_that_holds_text_is_read_unless_skip_text(tmp_path, line_page):
    searchable = tmp_path / "searchable.pdf"
    assert run("--no-context", "--pdf", str(searchable), line_page)[0] == 0
    status, out, err = run("--no-context", str(searchable))
    assert (status, out) == (0, FIRST_LINE), err
    status, out, err = run("--no-context", "--skip-text", str(searchable))
    assert (status, out) == (0, "")
    assert "holds text; passed over" in err and err.count("\n") == 1
    # A scan's page holds an image and no text: it is read.
    scan = pdf_of(tmp_path, [Image.open(line_page)], 300)
    status, out, err = run("--no-context", "--skip-text", scan)
    assert (status, out) == (0, FIRST_LINE), err


def test_unreadable_inputs_are_refused_with_one_line(tmp_path):
    (tmp_path / "broken.pdf").write_bytes(b"%PDF-1.4\nnot a PDF at all\n")
    cases = [
        (str(tmp_path / "broken.pdf"), "cannot read PDF " + str(tmp_path / "broken.pdf")),
        ("@" + str(tmp_path / "missing.txt"), "cannot read list " + str(tmp_path / "missing.txt")),
    ]
    for arg, says in cases:
        status, out, err = run("--no-context", arg)
        assert status == 1 and says in err and err.count("\n") == 1, err


def loaded_libraries(*args):
    """The dynamic loader's own trace of the shared objects a run opened and
    closed (a library loaded while the program holds its standard error
    shows at its close)."""
    status, _, err = run(*args, env={**os.environ, "LD_DEBUG": "files"})
    assert status == 0, err
    return err.lower()


def test_the_pdf_libraries_are_loaded_only_by_runs_that_read_or_write_a_pdf(tmp_path, line_page):
    pdf = pdf_of(tmp_path, [Image.open(DEMO).crop(LINE)], 150)
    cases = [
        ([line_page], False),
        ([pdf], True),
        (["--pdf", str(tmp_path / "out.pdf"), line_page], True),
    ]
    for args, loads in cases:
        opened = loaded_libraries("--no-context", *args)
        assert ("libreadpage-pdf.so" in opened) == loads, args
        assert ("poppler" in opened) == loads, args
