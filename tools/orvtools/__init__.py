"""Writers of the engine's content formats, used for fixtures and the sample game.

They are written from the format descriptions, independently of the engine's readers.
"""
