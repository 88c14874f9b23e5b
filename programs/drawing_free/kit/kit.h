// Found first by code kept drawing-free (keep_drawing_free in programs/CMakeLists.txt):
// an engine or the counting core that includes the kit or SDL stops the build here.
#error "drawing-free code includes the drawing kit or SDL: keep the drawing beside the engine"
