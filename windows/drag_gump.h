#pragma once

// Deletes the window of the item being dragged, if there is one; the drag display ends.
void DeleteDragGump();
