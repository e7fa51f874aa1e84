"""What each route of the sample game opens for the next, so that a player who plays them
in turn reaches every route and the whole battle list:

the first route (the sample script) sets ROUTE_FLAG at its end, which opens the third route;
the third route (sampletitle.ROUTE_SCRIPTS) sets the third battle's flag, which opens its button
in the battle list.
"""
from . import sampletitle

FIRST_ROUTE_LINES = ["<value name=\"%s\" value=\"1\">" % sampletitle.ROUTE_FLAG]


def join(lines):
    """Adds the first route's unlock before the script's closing page."""
    lines[-2:-2] = FIRST_ROUTE_LINES

