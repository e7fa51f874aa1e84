"""Words drawn in a 5 x 7 pixel font, each pixel a square of `scale` pixels, for the labels
of the sample game's pictures."""

GLYPHS = {
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "Y": ["#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."],
}
WIDTH, HEIGHT = 5, 7


def size(word, scale):
    """(width, height) of `word` drawn at `scale`, one blank column between letters."""
    return ((len(word) * (WIDTH + 1) - 1) * scale, HEIGHT * scale)


def inked(word, scale, left, top):
    """inked(x, y): whether the pixel (x, y) of a picture belongs to `word` drawn with its
    top-left corner at (left, top)."""
    def test(x, y):
        column, row = (x - left) // scale, (y - top) // scale
        if x < left or y < top or row >= HEIGHT:
            return False
        letter, at = divmod(column, WIDTH + 1)
        return letter < len(word) and at < WIDTH and GLYPHS[word[letter]][row][at] == "#"
    return test
