// The Python module's native part, readpage._readpage: a reader made with
// settings given by name, reading a file, encoded bytes or a pixel buffer
// (anything with Python's buffer protocol: a NumPy array, bytes of pixels),
// and the pages it gives as plain Python values (dicts and lists) with the
// program's own text, hOCR, ALTO and word table. The package readpage
// (__init__.py) turns them into its classes.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <readpage/readpage.h>

#include <map>
#include <string>
#include <vector>

namespace py = pybind11;

namespace {

// Starts from the defaults, so a name left out keeps its default. The map yields names in sorted
// order, not the caller's; an unknown name or value throws readpage::Error out of the Reader
// constructor.
readpage::Settings settings_of(const std::map<std::string, std::string>& named) {
    readpage::Settings s;
    for (const auto& [name, value] : named) readpage::set_setting(s, name, value);
    return s;
}

py::dict box(const readpage::Box& b) {
    return py::dict(py::arg("left") = b.left, py::arg("top") = b.top, py::arg("width") = b.width,
                    py::arg("height") = b.height);
}

// A candidate's confidence is optional: the cast gives a float when it is set and None when it is
// not, which relies on pybind11/stl.h.
py::dict char_dict(const readpage::Char& c) {
    py::list candidates;
    for (const readpage::Candidate& k : c.candidates)
        candidates.append(
            py::dict(py::arg("text") = k.text, py::arg("confidence") = py::cast(k.confidence)));
    return py::dict(py::arg("text") = c.text, py::arg("box") = box(c.box),
                    py::arg("confidence") = c.confidence, py::arg("candidates") = candidates);
}

py::dict word_dict(const readpage::Word& w) {
    py::list chars;
    for (const readpage::Char& c : w.chars) chars.append(char_dict(c));
    return py::dict(py::arg("text") = w.text, py::arg("box") = box(w.box),
                    py::arg("confidence") = w.confidence, py::arg("chars") = chars);
}

py::dict line_dict(const readpage::Line& l) {
    py::list words;
    for (const readpage::Word& w : l.words) words.append(word_dict(w));
    return py::dict(py::arg("box") = box(l.box), py::arg("baseline_row") = l.baseline.row,
                    py::arg("baseline_slope") = l.baseline.slope, py::arg("x_height") = l.x_height,
                    py::arg("cap_height") = l.cap_height, py::arg("words") = words);
}

// Builds the whole tree of dicts and lists afresh on each call, so it must run with the
// interpreter lock held, and changes made to the result in Python never reach the stored page.
py::dict page_dict(const readpage::Page& p) {
    py::list blocks;
    for (const readpage::Block& b : p.blocks) {
        py::list lines;
        for (const readpage::Line& l : b.lines) lines.append(line_dict(l));
        blocks.append(py::dict(py::arg("box") = box(b.box), py::arg("lines") = lines));
    }
    return py::dict(py::arg("source") = p.source, py::arg("index") = p.index,
                    py::arg("width") = p.width, py::arg("height") = p.height,
                    py::arg("skew_degrees") = p.skew_degrees, py::arg("sauvola_k") = p.sauvola_k,
                    py::arg("blocks") = blocks);
}

// Keeps the pages as C++ values behind one Python object, so the text, hOCR, ALTO and PDF writers
// work on them directly instead of on dicts sent back from Python.
struct Pages {
    std::vector<readpage::Page> pages;
};

// One flat dict per row, with the box spread into four keys beside the level and the numbering.
py::list word_rows(const Pages& p) {
    py::list rows;
    for (const readpage::WordRow& r : readpage::word_rows(p.pages))
        rows.append(py::dict(py::arg("level") = r.level, py::arg("page_num") = r.page,
                             py::arg("block_num") = r.block, py::arg("par_num") = r.paragraph,
                             py::arg("line_num") = r.line, py::arg("word_num") = r.word,
                             py::arg("left") = r.box.left, py::arg("top") = r.box.top,
                             py::arg("width") = r.box.width, py::arg("height") = r.box.height,
                             py::arg("conf") = r.confidence, py::arg("text") = r.text));
    return rows;
}

Pages read_pixels(readpage::Reader& reader, const py::buffer& data, int channels) {
    const py::buffer_info info = data.request();
    if (info.itemsize != 1 || (info.ndim != 2 && info.ndim != 3))
        throw readpage::Error("pixels: an array of 8-bit samples, H x W or H x W x " +
                              std::to_string(channels) + ", is read");
    const auto height = static_cast<int>(info.shape[0]), width = static_cast<int>(info.shape[1]);
    // Pixels must lie side by side, though rows may have padding between them. An RGB array 640
    // wide has strides 1920, 3, 1 and passes with channels 3; taking every second column makes the
    // middle stride 6 and is refused. A two-dimensional array has no third stride, so the ndim
    // test comes first.
    const bool packed = info.strides[1] == channels && (info.ndim == 2 || info.strides[2] == 1);
    // A vertically flipped view has a negative row stride, which the unsigned stride of Pixels
    // cannot hold.
    if (!packed || info.strides[0] < 0)
        throw readpage::Error(
            "pixels: the array's rows must be contiguous (numpy.ascontiguousarray)");
    // Borrows the caller's memory, which info keeps exported until this function returns. The
    // enumerators of PixelFormat equal their channel counts, so 3 becomes rgb.
    const readpage::Pixels px{static_cast<const std::uint8_t*>(info.ptr), width, height,
                              static_cast<std::size_t>(info.strides[0]),
                              static_cast<readpage::PixelFormat>(channels)};
    // Declared after info so that it is destroyed first: the lock is held again when info releases
    // the Python buffer, also when the read throws. Nothing below may touch a Python object.
    py::gil_scoped_release unlocked;
    return {{reader.read_pixels(px)}};
}

}  // namespace

// The name must match the extension's file name, because the import looks for an init function
// made from it.
PYBIND11_MODULE(_readpage, m) {
    m.doc() = "readpage's reader: pages of print to their text";
    // Static because the translator below captures nothing and can reach it only that way. With
    // RuntimeError as its base, Python code catching RuntimeError catches it too.
    static py::exception<readpage::Error> error(m, "Error", PyExc_RuntimeError);
    py::register_exception_translator([](std::exception_ptr p) {
        try {
            // Any other exception type leaves the lambda, and pybind11 hands it to the translators
            // registered earlier.
            if (p) std::rethrow_exception(p);
        } catch (const readpage::Error& e) {
            error(e.what());
        }
    });
    // An index past the end throws std::out_of_range from at(), which Python sees as IndexError.
    // The PDF is wrapped in py::bytes because a returned std::string would be decoded as UTF-8.
    py::class_<Pages>(m, "Pages")
        .def("__len__", [](const Pages& p) { return p.pages.size(); })
        .def("page", [](const Pages& p, size_t i) { return page_dict(p.pages.at(i)); })
        .def("text", [](const Pages& p) { return readpage::text(p.pages); })
        .def("hocr", [](const Pages& p) { return readpage::hocr(p.pages); })
        .def("alto", [](const Pages& p) { return readpage::alto(p.pages); })
        .def("word_tsv", [](const Pages& p) { return readpage::word_tsv(p.pages); })
        .def("pdf", [](const Pages& p) { return py::bytes(readpage::searchable_pdf(p.pages)); })
        .def("word_rows", &word_rows);
    py::class_<readpage::Reader>(m, "Reader")
        .def(py::init([](const std::map<std::string, std::string>& s) {
            // Reader can be moved but not copied, so the factory returns a temporary.
            return readpage::Reader(settings_of(s));
        }))
        .def("read_file",
             [](readpage::Reader& r, const std::string& path) {
                 // Other Python threads run during the read, but a Reader takes one read at a
                 // time, so each thread needs its own.
                 py::gil_scoped_release unlocked;
                 return Pages{r.read(path)};
             })
        .def("read_encoded",
             [](readpage::Reader& r, const py::bytes& data) {
                 // Copied while the lock is still held, since the conversion uses the Python
                 // object; the read then works on memory that Python does not own.
                 const std::string bytes = data;
                 py::gil_scoped_release unlocked;
                 return Pages{r.read_encoded(
                     {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()})};
             })
        .def("read_pixels", &read_pixels);
    m.def("version", &readpage::version);
}
