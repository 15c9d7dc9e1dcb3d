// The consumer's own source: it includes the shared program.
#include "../../app.cpp"
