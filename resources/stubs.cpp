// Services of the resource layer whose own code is not written yet.
