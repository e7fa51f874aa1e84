"""Words drawn in a 5 x 7 pixel font, each pixel a square of `scale` pixels, for the labels
of the sample game's pictures."""

GLYPHS = {
    " ": [".....", ".....", ".....", ".....", ".....", ".....", "....."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "Y": ["#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."],
}
DIGITS = {
    "0": [".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."],
    "1": ["..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "2": [".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"],
    "3": ["####.", "....#", "....#", ".###.", "....#", "....#", "####."],
    "4": ["...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."],
    "5": ["#####", "#....", "####.", "....#", "....#", "#...#", ".###."],
    "6": [".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."],
    "7": ["#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."],
    "8": [".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."],
    "9": [".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."],
}
# The signs between a date's and a time's digits.
DATE_SIGNS = {
    "/": ["....#", "....#", "...#.", "..#..", ".#...", "#....", "#...."],
    ":": [".....", "..#..", "..#..", ".....", "..#..", "..#..", "....."],
}
GLYPHS.update(DIGITS)
GLYPHS.update(DATE_SIGNS)
WIDTH, HEIGHT = 5, 7


def size(word, scale):
    """(width, height) of `word` drawn at `scale`, one blank column between letters."""
    return ((len(word) * (WIDTH + 1) - 1) * scale, HEIGHT * scale)


def cells(word):
    """The inked cells (column, row) of `word`, one blank column between letters; each is drawn
    as a square of the word's scale."""
    return {(letter * (WIDTH + 1) + at, row) for letter, character in enumerate(word)
            for row, line in enumerate(GLYPHS[character]) for at, mark in enumerate(line) if mark == "#"}
