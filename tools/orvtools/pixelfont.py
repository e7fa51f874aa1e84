"""Words drawn in a 5 x 7 pixel font, each pixel a square of `scale` pixels, for the labels
of the sample game's pictures."""

GLYPHS = {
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


def button_picture(button_size, scale, colours, word_colours, word):
    """pixel(x, y) of a button's four pictures, one under the other (normal, hover, pressed,
    disabled), each in its colour with `word` in its word colour in the middle."""
    button_width, button_height = button_size
    word_width, word_height = size(word, scale)
    inked_at = inked(word, scale, (button_width - word_width) // 2, (button_height - word_height) // 2)

    def pixel(x, y):
        state, row = divmod(y, button_height)
        return (word_colours[state] if inked_at(x, row) else colours[state]) + (255,)
    return pixel
