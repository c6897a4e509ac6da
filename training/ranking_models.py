"""Which ranking model files serve a support file: a model names its
template set by the FNV-1a 64 digest of the whole support file (its third
line, "templates COUNT fnv1a64:HEX"), as the programs check it."""


def support_digest(path):
    """FNV-1a 64 of the whole file, in the model files' hexadecimal form."""
    h = 0xcbf29ce484222325
    with open(path, "rb") as f:
        for byte in f.read():
            h = ((h ^ byte) * 0x100000001b3) & 0xffffffffffffffff
    return "%016x" % h


def model_digest(path):
    """The digest the model names; None when its third line names none."""
    with open(path, encoding="utf-8") as f:
        lines = [f.readline() for _ in range(3)]
    words = lines[2].split()
    if len(words) != 3 or words[0] != "templates" or not words[2].startswith("fnv1a64:"):
        return None
    return words[2][len("fnv1a64:"):]


def trained_for(model, support):
    """Whether the model was trained for this support file."""
    return model_digest(model) == support_digest(support)
