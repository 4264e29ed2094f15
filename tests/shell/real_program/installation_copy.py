"""Copies of the demo installation for the walk's later starts."""

import shutil

CHUNK = 64 * 1024


def copy_keeping_holes(source, target):
    """Copies a file with its runs of zeros left as holes, as the demo's writer leaves them: a plain copy
    fills them, and the facet's map alone then takes 75 MB on disk instead of a few."""
    with open(source, "rb") as reader, open(target, "wb") as writer:
        while True:
            chunk = reader.read(CHUNK)
            if not chunk:
                break
            if chunk.count(0) == len(chunk):
                writer.seek(len(chunk), 1)
            else:
                writer.write(chunk)
        writer.truncate()
    shutil.copystat(source, target)


def copy_installation(source, target):
    shutil.copytree(source, target, copy_function=copy_keeping_holes)
