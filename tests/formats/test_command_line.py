"""readpage's command line: --help names every option, the inputs and the
exit statuses; a usage error keeps CLI11's status."""

from conftest import run

OPTIONS = ["--templates", "--threshold", "--sauvola", "--threads", "--no-deskew", "--no-reread",
           "--tsv", "--hocr", "--report", "--debug-image", "--ranker", "--cascade",
           "--cascade-doubt", "--prefilter", "--prefilter-doubt", "--no-prefilter",
           "--no-cascade", "--lexicon", "--no-context", "--no-split", "--no-merge",
           "--tsv-words", "--alto", "--pdf", "--layout", "--dpi", "--skip-text", "--data",
           "--adapt", "--class-match", "--vote-match", "--no-shape-classes", "--no-class-votes", "--version",
           "--help"]


def test_help_names_every_option_the_inputs_and_the_exit_statuses():
    status, out, _ = run("--help")
    assert status == 0
    for option in OPTIONS:
        assert option in out, option
    for words in ["standard input", "@LIST", "folder", "Exit status: 0", "1 a page was refused",
                  "104 to 109"]:
        assert words in out, words


def test_usage_errors_exit_with_cli11s_statuses():
    cases = [((), 106), (("--layout", "columns", "x.png"), 105), (("--dpi", "5", "x.png"), 105),
             (("--threads", "many", "x.png"), 105)]
    for args, status in cases:
        assert run(*args)[0] == status, args


def test_a_class_share_out_of_bounds_is_refused_naming_its_limits():
    for option in ["--class-match", "--vote-match"]:
        for value in ["-0.01", "0.26", "1", "near"]:
            status, _, err = run(option, value, "x.png")
            assert status == 105, (option, value)
            assert option in err and "0.25" in err, (option, value, err)
        status, _, _ = run(option, "0.25", "--help")
        assert status == 0, option
