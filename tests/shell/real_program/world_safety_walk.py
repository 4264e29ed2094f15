"""What stays on the world view after entering it: no stray box over the land."""

# The property window's home marker took the lower right corner of the 640 x 480 view, 47 x 60, drawn
# with the options window's "Display" tab: a flat fill inside a dark one-pixel edge.
MARKER_AREA = (640 - 47, 480 - 60, 47, 60)
MARKER_FILL = (180, 164, 90)


class WorldSafetyWalk:
    def no_stray_box_at_the_lower_right(self, view):
        """The world entered and its first windows put away, the lower right corner shows the land,
        not a box that reads like an options tab."""
        pixels = view.region(*MARKER_AREA)
        filled = sum(1 for p in pixels if p == MARKER_FILL) / len(pixels)
        self.check(filled < 0.05, "no box reading \"Display\" sits at the lower right of the world")
